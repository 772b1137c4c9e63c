#include "platform/Physics.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/GameObject.h"

namespace lettrail {

namespace {

constexpr float k = Physics::kWorldUnitsPerUiUnit;
// Positions written back by the physics come out of a float multiply and divide; a difference
// below this (UI units) is our own rounding, not a move by the game.
constexpr float kMovedEpsilon = 1e-3f;

b2Vec2 toWorld(Vec2 ui) {
    return {ui.x * k, ui.y * k};
}
Vec2 toUi(const b2Vec2& w) {
    return {w.x / k, w.y / k};
}

const GameObject* spaceOf(const GameObject& object) {
    for (const GameObject* o = object.parent(); o; o = o->parent()) {
        if (o->isPhysicsSpace()) return o;
    }
    return nullptr;
}

// Canvas coordinates to the UI units of a frame and back.
Vec2 intoFrame(const GameObject* space, Vec2 canvas) {
    if (!space) return canvas;
    const Vec2 origin = space->worldPosition();
    const Vec2 scale = space->worldScale();
    const Vec2 d = canvas - origin;
    return {scale.x != 0 ? d.x / scale.x : d.x, scale.y != 0 ? d.y / scale.y : d.y};
}
Vec2 outOfFrame(const GameObject* space, Vec2 local) {
    if (!space) return local;
    return space->worldPosition() + scaled(local, space->worldScale());
}

bool differs(Vec2 a, Vec2 b, float epsilon) {
    return std::fabs(a.x - b.x) > epsilon || std::fabs(a.y - b.y) > epsilon;
}

}  // namespace

struct Physics::Body {
    ObjectHandle object;
    b2Body* body = nullptr;
    b2Fixture* fixture = nullptr;
    Vec2 lastUiPosition;     // in the frame's UI units
    Vec2 fixtureSize{0, 0};  // world units, full width and height
};

class Physics::Listener final : public b2ContactListener {
public:
    explicit Listener(std::vector<Contact>& out) : out_(out) {}
    void BeginContact(b2Contact* contact) override {
        auto* a = reinterpret_cast<Body*>(contact->GetFixtureA()->GetBody()->GetUserData().pointer);
        auto* b = reinterpret_cast<Body*>(contact->GetFixtureB()->GetBody()->GetUserData().pointer);
        if (!a || !b) return;
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        Vec2 point = contact->GetManifold()->pointCount > 0
                         ? toUi(manifold.points[0])
                         : toUi(0.5f * (contact->GetFixtureA()->GetBody()->GetPosition() +
                                        contact->GetFixtureB()->GetBody()->GetPosition()));
        // Receivers place effects on the canvas; the point leaves the frame of the first body.
        if (const GameObject* o = a->object.get()) point = outOfFrame(spaceOf(*o), point);
        out_.push_back(Contact{a->object, b->object, point});
    }

private:
    std::vector<Contact>& out_;
};

Physics::Physics()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -kGravity))),
      listener_(std::make_unique<Listener>(contacts_)) {
    world_->SetContactListener(listener_.get());
    world_->SetAllowSleeping(false);
}

Physics::~Physics() {
    clear();
}

void Physics::clear() {
    for (auto& b : bodies_) {
        world_->DestroyBody(b->body);
        // An object that outlives its body gets a new one if a step meets it again.
        if (GameObject* o = b->object.get()) o->setBodyPending(true);
    }
    bodies_.clear();
    contacts_.clear();
}

void Physics::dropBody(std::size_t index) {
    world_->DestroyBody(bodies_[index]->body);
    bodies_.erase(bodies_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Physics::discover(GameObject& root) {
    // Only the branches marked as holding a new body are searched (GameObject::bodyPending): a
    // step on a board whose bodies are all known walks nothing.
    if (!root.bodiesPendingBelow()) return;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->clearBodiesPendingBelow();
        for (std::size_t i = 0; i < o->childCount(); ++i) {
            if (o->child(i)->bodiesPendingBelow()) stack.push_back(o->child(i));
        }
        const BodyPart* part = o->body();
        if (!o->bodyPending()) continue;
        o->setBodyPending(false);
        if (!part) continue;

        auto body = std::make_unique<Body>();
        body->object = o->handle();
        b2BodyDef def;
        def.type = part->type == BodyType::Static    ? b2_staticBody
                   : part->type == BodyType::Dynamic ? b2_dynamicBody
                                                     : b2_kinematicBody;
        def.position = toWorld(framePositionOf(*o));
        def.fixedRotation = part->freezeRotation;
        def.gravityScale = part->gravityScale;
        def.linearVelocity = toWorld(part->initialVelocity);
        def.userData.pointer = reinterpret_cast<uintptr_t>(body.get());
        body->body = world_->CreateBody(&def);
        body->lastUiPosition = framePositionOf(*o);
        rebuildFixture(*body, *o);
        bodies_.push_back(std::move(body));
    }
}

void Physics::rebuildFixture(Body& body, GameObject& object) {
    const BodyPart* part = object.body();
    // A collider that does not follow its object's own scale takes only what the parents give.
    const GameObject* parent = object.parent();
    const Vec2 scale = part->colliderFollowsScale            ? frameScaleOf(object)
                       : !parent || parent->isPhysicsSpace() ? Vec2{1, 1}
                                                             : frameScaleOf(*parent);
    Vec2 size{std::fabs(part->colliderSize.x * scale.x) * k,
              std::fabs(part->colliderSize.y * scale.y) * k};
    if (!differs(size, body.fixtureSize, 1e-6f) && (body.fixture || size.x <= 0 || size.y <= 0)) {
        return;
    }
    if (body.fixture) {
        body.body->DestroyFixture(body.fixture);
        body.fixture = nullptr;
    }
    body.fixtureSize = size;
    // Box2D cannot hold a box of no size; a box growing from scale 0 has no collider yet.
    constexpr float kMinHalf = 0.001f;
    // Box2D keeps shapes apart by their skin less the slop it lets them sink: pulling each edge
    // in by that much puts resting edges exactly on each other.
    const float skin = b2_polygonRadius - b2_linearSlop / 2;
    float hx = size.x / 2 - skin;
    float hy = size.y / 2 - skin;
    if (size.x / 2 < kMinHalf || size.y / 2 < kMinHalf) return;
    b2PolygonShape shape;
    shape.SetAsBox(hx > kMinHalf ? hx : kMinHalf, hy > kMinHalf ? hy : kMinHalf);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.0f;
    def.friction = 0.4f;
    def.restitution = 0.0f;
    body.fixture = body.body->CreateFixture(&def);
}

void Physics::sync(Body& body, GameObject& object) {
    const bool enabled = object.activeInHierarchy();
    if (body.body->IsEnabled() != enabled) body.body->SetEnabled(enabled);
    rebuildFixture(body, object);
    const Vec2 at = framePositionOf(object);
    if (body.body->GetType() != b2_dynamicBody || differs(at, body.lastUiPosition, kMovedEpsilon)) {
        body.body->SetTransform(toWorld(at), body.body->GetAngle());
        body.lastUiPosition = at;
    }
}

void Physics::step(GameObject& root, double seconds) {
    for (std::size_t i = bodies_.size(); i-- > 0;) {
        if (!bodies_[i]->object.get() || !bodies_[i]->object->body()) dropBody(i);
    }
    discover(root);
    for (auto& b : bodies_)
        sync(*b, *b->object.get());

    contacts_.clear();
    world_->Step(static_cast<float>(seconds), 8, 10);

    for (auto& b : bodies_) {
        if (b->body->GetType() != b2_dynamicBody || !b->body->IsEnabled()) continue;
        GameObject* o = b->object.get();
        const GameObject* space = spaceOf(*o);
        o->setWorldPosition(outOfFrame(space, toUi(b->body->GetPosition())));
        b->lastUiPosition = framePositionOf(*o);
    }

    // Receivers may destroy objects or start new ones: deliver from a copy.
    std::vector<Contact> contacts;
    contacts.swap(contacts_);
    for (const Contact& c : contacts) {
        for (int side = 0; side < 2; ++side) {
            GameObject* self = (side == 0 ? c.a : c.b).get();
            GameObject* other = (side == 0 ? c.b : c.a).get();
            if (!self || !other || !self->body() || !self->body()->onCollisionBegin) continue;
            auto receiver = self->body()->onCollisionBegin;
            receiver(*other, c.pointUi);
        }
    }
}

Vec2 Physics::framePositionOf(const GameObject& object) {
    return intoFrame(spaceOf(object), object.worldPosition());
}

Vec2 Physics::frameScaleOf(const GameObject& object) {
    const Vec2 scale = object.worldScale();
    const GameObject* space = spaceOf(object);
    if (!space) return scale;
    const Vec2 s = space->worldScale();
    return {s.x != 0 ? scale.x / s.x : scale.x, s.y != 0 ? scale.y / s.y : scale.y};
}

Vec2 Physics::worldUnitsOf(const GameObject& object) {
    const Vec2 p = framePositionOf(object);
    return {p.x * k, p.y * k};
}

Vec2 Physics::velocity(const GameObject& object) const {
    for (const auto& b : bodies_) {
        if (b->object.get() == &object) return toUi(b->body->GetLinearVelocity());
    }
    return {0, 0};
}

}  // namespace lettrail
