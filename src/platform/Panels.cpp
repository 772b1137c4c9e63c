#include "platform/Panels.h"

#include <functional>

namespace lettrail::panels {

namespace {

// Visits the shown objects in draw order: a parent, then its children in order.
void visitShown(GameObject& object, const std::function<void(GameObject&)>& visit) {
    if (!object.activeSelf() || object.isDestroyed()) return;
    visit(object);
    for (std::size_t i = 0; i < object.childCount(); ++i)
        visitShown(*object.child(i), visit);
}

GameObject* lastPanel(GameObject& root, bool modalOnly) {
    GameObject* top = nullptr;
    visitShown(root, [&](GameObject& o) {
        if (o.panel() && (!modalOnly || o.panel()->modal)) top = &o;
    });
    return top;
}

}  // namespace

GameObject* topmost(GameObject& root) {
    return lastPanel(root, false);
}

GameObject* topmostModal(GameObject& root) {
    return lastPanel(root, true);
}

bool behindModal(GameObject& root, const GameObject& object) {
    GameObject* modal = topmostModal(root);
    if (!modal) return false;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (o == modal) return false;
    }
    // Drawn after the panel (over it) is in front; anything met before it is behind.
    bool seenModal = false;
    bool behind = false;
    bool found = false;
    visitShown(root, [&](GameObject& o) {
        if (found) return;
        if (&o == modal) seenModal = true;
        if (&o == &object) {
            found = true;
            behind = !seenModal;
        }
    });
    // An object not shown at all cannot be touched; it is not in front of the panel either.
    return found ? behind : true;
}

}  // namespace lettrail::panels
