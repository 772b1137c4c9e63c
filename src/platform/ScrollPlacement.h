#pragma once
// ScrollPlacement: where a scroll view's content stands for the view's normalized position.
// The window moves the content there before each picture; the label survey reads the same
// place without moving anything, so both agree on what a scroll view shows.
//
// Along an axis, 0 shows the content's start (its left or bottom edge at the view's edge) and
// 1 its end. Content no larger than the view along an axis keeps its position along it.

#include "platform/Vec2.h"

namespace lettrail {

class GameObject;

namespace scroll {

/// The content child of `view` (the child its ScrollViewPart names), or null.
GameObject* contentOf(const GameObject& view);

/// The local position `content` takes in `view` for the view's normalized position.
Vec2 placedContent(const GameObject& view, const GameObject& content);

}  // namespace scroll
}  // namespace lettrail
