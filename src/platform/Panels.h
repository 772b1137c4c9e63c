#pragma once
// Panels: the scene's panels (objects with a PanelPart) as the player sees them stacked. The
// stack is the draw order: of two panels shown, the one drawn later is on top, whatever their
// place in the tree; so a panel that must be above everything (a quit confirmation) is placed
// late in the scene file, and nothing else needs a list of panels.
//
// The walk looks at active objects only (an inactive object hides everything below it) and
// skips objects being destroyed, as drawing and hit-testing do.

#include "platform/GameObject.h"

namespace lettrail::panels {

/// The panel the player sees on top, or nullptr when none shows.
GameObject* topmost(GameObject& root);
/// The modal panel on top, or nullptr.
GameObject* topmostModal(GameObject& root);
/// True when `object` lies behind the modal panel on top: drawn before it and not part of it.
/// A touch or click meant for such an object must reach nothing.
bool behindModal(GameObject& root, const GameObject& object);

}  // namespace lettrail::panels
