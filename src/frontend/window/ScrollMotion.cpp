#include "frontend/window/ScrollMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/ScrollPlacement.h"

namespace lettrail::scroll {

namespace {

// How far the content can travel along each axis, in world UI units (0 when it fits).
Vec2 travel(GameObject& view, GameObject& content) {
    const Vec2 v = view.worldSize();
    const Vec2 c = content.worldSize();
    return {std::max(0.0f, std::abs(c.x) - std::abs(v.x)),
            std::max(0.0f, std::abs(c.y) - std::abs(v.y))};
}

}  // namespace

void apply(GameObject& view) {
    GameObject* content = contentOf(view);
    if (!content) return;
    content->setLocalPosition(placedContent(view, *content));
}

void applyAll(GameObject& root) {
    if (!root.activeSelf()) return;
    if (root.scrollView()) apply(root);
    for (std::size_t i = 0; i < root.childCount(); ++i)
        applyAll(*root.child(i));
}

void dragBy(GameObject& view, Vec2 deltaUi) {
    GameObject* content = contentOf(view);
    if (!content) return;
    ScrollViewPart& part = *view.scrollView();
    const Vec2 room = travel(view, *content);
    // Content that follows the finger right or up moves towards its start.
    if (part.horizontal && room.x > 0) {
        part.normalizedPosition.x =
            std::clamp(part.normalizedPosition.x - deltaUi.x / room.x, 0.0f, 1.0f);
    }
    if (part.vertical && room.y > 0) {
        part.normalizedPosition.y =
            std::clamp(part.normalizedPosition.y - deltaUi.y / room.y, 0.0f, 1.0f);
    }
    apply(view);
}

}  // namespace lettrail::scroll
