#pragma once
// ScrollMotion: keeps a scroll view's content child where the view's normalizedPosition says,
// and moves that position when the player drags or turns the mouse wheel. The normalized
// position is the one truth: the game may set it (to show the current island) and the window
// places the content from it before the next frame.
//
// Along an axis, 0 shows the content's start (its left or bottom edge at the view's edge) and
// 1 its end. Content no larger than the view along an axis is not moved along it.

#include "platform/GameObject.h"
#include "platform/Vec2.h"

namespace lettrail::scroll {

/// Places the content of `view` (an object with a ScrollViewPart) from its normalized
/// position; nothing when the view has no content child of the part's name.
void apply(GameObject& view);

/// apply() for every active scroll view in the tree below `root` (itself included).
void applyAll(GameObject& root);

/// Moves the content by `deltaUi` (UI units, y up, as the finger moved) along the enabled axes,
/// clamped to the ends, and places it.
void dragBy(GameObject& view, Vec2 deltaUi);

}  // namespace lettrail::scroll
