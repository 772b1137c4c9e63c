#pragma once
// HitTest: which object of the tree lies under a point of the canvas. Objects are looked at in
// the order they are drawn (a parent, then its children in order), and the last one drawn under
// the point is the topmost. Inactive objects (and everything below them), objects being destroyed
// and objects without a rectangle are never hit; a scroll view hides the parts of its children
// outside its own rectangle, so those are not hit either.
//
// Points and rectangles are in UI units, y up, as GameObject places them.

#include <functional>

#include "platform/GameObject.h"
#include "platform/Vec2.h"

namespace lettrail::hit {

/// An axis-aligned rectangle in UI units.
struct UiRect {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    /// Left and bottom edges belong to the rectangle, right and top ones do not, so two boxes
    /// that touch never both hold the point on their border.
    bool contains(Vec2 p) const { return p.x >= left && p.x < right && p.y >= bottom && p.y < top; }
    UiRect intersect(const UiRect& o) const;
};

/// The object's rectangle in the world: world position +- worldSize / 2 (empty without a rect).
UiRect worldRect(const GameObject& object);

/// The topmost active object under `point` for which `accepts` is true, or nullptr.
GameObject* topmost(GameObject& root, Vec2 point,
                    const std::function<bool(const GameObject&)>& accepts);

/// True for the objects that catch the pointer, as a touch screen's UI does: anything drawn (an
/// image, unless it is no raycast target, or a text) and anything that listens (a button or a
/// pointer receiver). A panel's image therefore keeps a touch from reaching the boxes behind it.
bool catchesPointer(const GameObject& object);

/// `object`, or nullptr when it lies behind the modal panel on top (Panels.h): while a panel
/// shows, the screen behind it takes no touch, even outside the panel's own rectangle.
GameObject* inFront(GameObject& root, GameObject* object);

/// What a touch at `point` reaches: the topmost object that catches the pointer, or the nearest
/// of its ancestors with a button or a pointer receiver (a box's letter passes the touch on to
/// its box). nullptr when that object and its ancestors have neither, or when it lies behind a
/// modal panel.
GameObject* pointerTarget(GameObject& root, Vec2 point);

/// The topmost active scroll view under `point`, or nullptr (also behind a modal panel).
GameObject* scrollViewAt(GameObject& root, Vec2 point);

}  // namespace lettrail::hit
