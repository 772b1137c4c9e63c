/*
 * Runs a tree of nodes in which a parent owns its children and each child points back up. Walks up
 * the parent chain give path, activity, scale and position; adding and reparenting go through
 * insertChild and detachChild, which keep the back pointer and the layout in step. Postponed work,
 * removal and body creation, is a flag on the object plus a second flag on its ancestors, so a
 * search from the root can skip unmarked branches. destroy() only marks, and collectDestroyed()
 * must run later to free anything.
 */
#include "platform/GameObject.h"

#include <algorithm>

namespace lettrail {

// The anchor is shared with the handles, so it can outlive the object and tell them it is gone.
GameObject::GameObject(std::string name)
    : name_(std::move(name)),
      anchor_(std::make_shared<ObjectHandle::Anchor>(ObjectHandle::Anchor{this})) {}

GameObject::~GameObject() {
    // Behaviours may still look at the children and parts while they stop their work.
    behaviours_.clear();
    children_.clear();
    // Cleared last, so handles still lead here while the behaviours and children above are torn
    // down.
    anchor_->object = nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->active_) return false;
    }
    return true;
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    // Layouts place only active children.
    if (parent_ && parent_->layout_) parent_->rebuildLayout();
}

GameObject* GameObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

std::size_t GameObject::siblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return i;
    }
    return 0;
}

// There is no backtracking: if the first child named "a" has no "b", "a/b" fails even when a
// second "a" has one.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Leading, trailing and doubled slashes give empty steps, which are skipped, so "a//b"
        // finds the same object as "a/b".
        if (step.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& c : at->children_) {
            if (c->name_ == step) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
    if (!parent_) return "";
    std::string above = parent_->path();
    return above.empty() ? name_ : above + "/" + name_;
}

GameObject& GameObject::addChild(std::unique_ptr<GameObject> child) {
    return insertChild(children_.size(), std::move(child));
}

GameObject& GameObject::insertChild(std::size_t index, std::unique_ptr<GameObject> child) {
    // Taken before the pointer is moved into the list, since `child` is null afterwards.
    GameObject& ref = *child;
    ref.parent_ = this;
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    // Whatever joins a destroyed parent is removed along with it, so it has to read as destroyed
    // too.
    if (destroyed_ && !ref.destroyed_) ref.markDestroyed();
    // A branch brought in with work pending brings its marks along, up to the root.
    if (ref.destroyed_ || ref.destroyedBelow_) {
        destroyedBelow_ = true;
        markAncestors(&GameObject::destroyedBelow_);
    }
    if (ref.bodiesPendingBelow_) {
        bodiesPendingBelow_ = true;
        markAncestors(&GameObject::bodiesPendingBelow_);
    }
    rebuildLayout();
    return ref;
}

std::unique_ptr<GameObject> GameObject::detachChild(GameObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    // Marks on the former ancestors stay set; a stale one costs a needless search at most.
    owned->parent_ = nullptr;
    rebuildLayout();
    return owned;
}

void GameObject::setParent(GameObject& newParent, bool keepWorld) {
    if (!parent_ || parent_ == &newParent) return;
    // Refuse to hang an object below itself: the tree would lose its root.
    for (const GameObject* o = &newParent; o; o = o->parent_) {
        if (o == this) return;
    }
    // Read before detaching, because both values depend on the old parent chain.
    Vec2 world = worldPosition();
    Vec2 scale = worldScale();
    std::unique_ptr<GameObject> self = parent_->detachChild(*this);
    GameObject& me = newParent.addChild(std::move(self));
    if (keepWorld) {
        Vec2 parentScale = newParent.worldScale();
        // Dividing by the new parent's scale undoes it: world scale 2 under a parent at 4 becomes
        // local 0.5. A zero parent scale cannot be undone, so the world value is stored as it is.
        me.localScale_ = {parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                          parentScale.y != 0 ? scale.y / parentScale.y : scale.y};
        // Runs after addChild, so the kept position replaces the one the new parent's layout has
        // just given, until that layout is rebuilt.
        me.setWorldPosition(world);
    }
}

Vec2 GameObject::worldScale() const {
    Vec2 scale = localScale_;
    for (const GameObject* o = parent_; o; o = o->parent_)
        scale = scaled(scale, o->localScale_);
    return scale;
}

Vec2 GameObject::worldPosition() const {
    if (!parent_) return localPosition_;
    return parent_->worldPosition() + scaled(localPosition_, parent_->worldScale());
}

// The inverse of worldPosition: with the parent at x 10 and world scale 2, world x 16 is stored as
// local 3. On an axis with zero scale the plain offset is kept, which avoids a division by zero.
void GameObject::setWorldPosition(Vec2 position) {
    if (!parent_) {
        localPosition_ = position;
        return;
    }
    Vec2 offset = position - parent_->worldPosition();
    Vec2 scale = parent_->worldScale();
    localPosition_ = {scale.x != 0 ? offset.x / scale.x : offset.x,
                      scale.y != 0 ? offset.y / scale.y : offset.y};
}

Vec2 GameObject::worldSize() const {
    if (!rect_) return {0, 0};
    return scaled({rect_->width, rect_->height}, worldScale());
}

void GameObject::destroy() {
    if (destroyed_) return;
    markDestroyed();
    markAncestors(&GameObject::destroyedBelow_);
}

void GameObject::markAncestors(bool GameObject::*mark) {
    for (GameObject* o = parent_; o && !(o->*mark); o = o->parent_)
        o->*mark = true;
}

BodyPart& GameObject::addBody(BodyPart part) {
    body_.emplace(std::move(part));
    setBodyPending(true);
    return *body_;
}

void GameObject::setBodyPending(bool pending) {
    bodyPending_ = pending;
    // Clearing the flag leaves the branch marks alone, as other objects in the branch may still be
    // pending.
    if (!pending) return;
    bodiesPendingBelow_ = true;
    markAncestors(&GameObject::bodiesPendingBelow_);
}

void GameObject::markDestroyed() {
    destroyed_ = true;
    for (auto& c : children_)
        c->markDestroyed();
}

void GameObject::collectDestroyed() {
    if (!destroyedBelow_) return;
    // Cleared first: an object destroyed while this runs (by a destructor) marks it again and
    // is removed at the next end of frame.
    destroyedBelow_ = false;
    std::size_t before = children_.size();
    // Move the doomed children out first: their destructors may run game code that looks at
    // this object's children, which must not be half-erased at that moment.
    std::vector<std::unique_ptr<GameObject>> doomed;
    for (auto& c : children_) {
        if (c->destroyed_) doomed.push_back(std::move(c));
    }
    children_.erase(std::remove(children_.begin(), children_.end(), nullptr), children_.end());
    // Only survivors are searched; a doomed child takes its whole subtree with it.
    for (auto& c : children_)
        c->collectDestroyed();
    if (children_.size() != before) rebuildLayout();
    // Freed only now, when the child list and the layout are already settled for any destructor
    // that looks at them.
    doomed.clear();
}

LayoutPart& GameObject::addLayout(LayoutPart part) {
    layout_.emplace(std::move(part));
    rebuildLayout();
    return *layout_;
}

void GameObject::rebuildLayout() {
    if (!layout_) return;
    std::vector<GameObject*> placed;
    for (auto& c : children_) {
        if (c->active_) placed.push_back(c.get());
    }
    // Also keeps the slot division below from dividing by zero.
    if (placed.empty()) return;
    const bool row = layout_->kind == LayoutKind::Row;
    const float extent = rect_ ? (row ? rect_->width : rect_->height) : 0.0f;
    // Own scale counts but the parent's does not, because positions are in the parent's units. A
    // child without a rectangle takes no length.
    auto sizeOf = [row](const GameObject* o) {
        if (!o->rect_) return 0.0f;
        return row ? o->rect_->width * o->localScale_.x : o->rect_->height * o->localScale_.y;
    };
    // Rows run left to right from the left edge; columns top to bottom from the top edge.
    const float start = -extent / 2 + layout_->paddingStart;
    if (layout_->spread) {
        // Each child is centred in an equal slot, whatever its size: extent 100 with paddings of
        // 10 and two children gives slots of 40 and centres at -20 and 20. Columns negate this
        // because y points up.
        const float usable = extent - layout_->paddingStart - layout_->paddingEnd;
        const float slot = usable / static_cast<float>(placed.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            float along = start + slot * (static_cast<float>(i) + 0.5f);
            Vec2 p = placed[i]->localPosition_;
            placed[i]->localPosition_ = row ? Vec2{along, p.y} : Vec2{p.x, -along};
        }
        return;
    }
    // Packed end to end: from a start of -40 with spacing 5, sizes 20 and 30 get centres at -30
    // and 0.
    float cursor = start;
    for (GameObject* o : placed) {
        float size = sizeOf(o);
        float along = cursor + size / 2;
        Vec2 p = o->localPosition_;
        o->localPosition_ = row ? Vec2{along, p.y} : Vec2{p.x, -along};
        cursor += size + layout_->spacing;
    }
}

void GameObject::attach(std::unique_ptr<Behaviour> behaviour) {
    behaviour->object_ = this;
    behaviours_.push_back(std::move(behaviour));
}

// Fields are written directly rather than through the add methods, so no layout runs and children
// keep their copied positions. The destroyed flag is not copied, so a clone of a doomed object is
// a live one.
std::unique_ptr<GameObject> GameObject::clone() const {
    auto copy = std::make_unique<GameObject>(name_);
    copy->active_ = active_;
    copy->physicsSpace_ = physicsSpace_;
    copy->localPosition_ = localPosition_;
    copy->localScale_ = localScale_;
    copy->rect_ = rect_;
    copy->text_ = text_;
    copy->image_ = image_;
    copy->slider_ = slider_;
    copy->input_ = input_;
    copy->scroll_ = scroll_;
    copy->layout_ = layout_;
    copy->particles_ = particles_;
    if (button_) copy->button_ = ButtonPart{button_->operation, button_->interactable, {}};
    if (pointer_) copy->pointer_ = PointerReceiverPart{};
    if (body_) {
        copy->body_ = *body_;
        // The listener belongs to the original; the copy is marked pending so that physics makes
        // it a body of its own.
        copy->body_->onCollisionBegin = nullptr;
        copy->bodyPending_ = true;
        copy->bodiesPendingBelow_ = true;
    }
    copy->group_ = group_;
    copy->panel_ = panel_;
    for (const auto& c : children_) {
        auto childCopy = c->clone();
        childCopy->parent_ = copy.get();
        // The child was cloned before it had a parent, so its mark is passed up here, one level
        // for each return of the recursion.
        if (childCopy->bodiesPendingBelow_) copy->bodiesPendingBelow_ = true;
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

}  // namespace lettrail
