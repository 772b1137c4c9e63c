/*
 * Finds which object of a scene tree a point lands on. topmost() walks the tree from the front
 * backwards, and the other queries build on it with their own test of what counts. pointerTarget()
 * and scrollViewAt() pass their find through inFront(), which drops an object that is behind a
 * modal.
 */
#include "frontend/window/HitTest.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Panels.h"

namespace lettrail::hit {

namespace {

constexpr float kHuge = std::numeric_limits<float>::max();

// An object's rectangle does not limit its children unless it has a scroll view, so a child
// sticking out of a plain parent is still found. The object itself is tested against the clip it
// was given, not the one it sets.
GameObject* search(GameObject& object, Vec2 point, const UiRect& clip,
                   const std::function<bool(const GameObject&)>& accepts) {
    if (!object.activeSelf() || object.isDestroyed()) return nullptr;
    const UiRect own = worldRect(object);
    const UiRect childClip = object.scrollView() ? clip.intersect(own) : clip;
    // Children are drawn over their parent, later siblings over earlier ones.
    for (std::size_t i = object.childCount(); i-- > 0;) {
        if (GameObject* hit = search(*object.child(i), point, childClip, accepts)) return hit;
    }
    if (object.rect() && clip.contains(point) && own.contains(point) && accepts(object)) {
        return &object;
    }
    return nullptr;
}

}  // namespace

// Rectangles that do not overlap give an inverted one: 0..10 and 20..30 make left 20, right 10.
UiRect UiRect::intersect(const UiRect& o) const {
    return {std::max(left, o.left), std::max(bottom, o.bottom), std::min(right, o.right),
            std::min(top, o.top)};
}

UiRect worldRect(const GameObject& object) {
    const Vec2 centre = object.worldPosition();
    const Vec2 size = object.worldSize();
    // A negative scale mirrors the rectangle; its extent is the same.
    const float halfW = std::abs(size.x) / 2;
    const float halfH = std::abs(size.y) / 2;
    return {centre.x - halfW, centre.y - halfH, centre.x + halfW, centre.y + halfH};
}

GameObject* topmost(GameObject& root, Vec2 point,
                    const std::function<bool(const GameObject&)>& accepts) {
    if (!root.activeInHierarchy()) return nullptr;
    return search(root, point, UiRect{-kHuge, -kHuge, kHuge, kHuge}, accepts);
}

bool catchesPointer(const GameObject& object) {
    return (object.image() && object.image()->raycastTarget) || object.text() || object.button() ||
           object.pointerReceiver();
}

GameObject* pointerTarget(GameObject& root, Vec2 point) {
    GameObject* hit = topmost(root, point, catchesPointer);
    // A label on a button catches the point, and the climb finds the button. When no ancestor
    // responds the answer is null, so a plain picture that catches the pointer shields what lies
    // beneath it.
    for (GameObject* o = hit; o; o = o->parent()) {
        if (o->button() || o->pointerReceiver()) return inFront(root, o);
    }
    return nullptr;
}

GameObject* scrollViewAt(GameObject& root, Vec2 point) {
    return inFront(
        root, topmost(root, point, [](const GameObject& o) { return o.scrollView() != nullptr; }));
}

GameObject* inFront(GameObject& root, GameObject* object) {
    return object && panels::behindModal(root, *object) ? nullptr : object;
}

}  // namespace lettrail::hit
