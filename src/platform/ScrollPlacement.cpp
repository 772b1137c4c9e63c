#include "platform/ScrollPlacement.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace lettrail::scroll {

GameObject* contentOf(const GameObject& view) {
    const ScrollViewPart* part = view.scrollView();
    if (!part) return nullptr;
    for (std::size_t i = 0; i < view.childCount(); ++i) {
        GameObject* c = view.child(i);
        if (c->name() == part->content) return c;
    }
    return nullptr;
}

Vec2 placedContent(const GameObject& view, const GameObject& content) {
    Vec2 local = content.localPosition();
    const ScrollViewPart* part = view.scrollView();
    if (!part) return local;
    // How far the content can travel along each axis, in world UI units (0 when it fits).
    const Vec2 v = view.worldSize(), c = content.worldSize();
    const Vec2 room{std::max(0.0f, std::abs(c.x) - std::abs(v.x)),
                    std::max(0.0f, std::abs(c.y) - std::abs(v.y))};
    const Vec2 viewScale = view.worldScale();
    // At 0 the content's start edge meets the view's start edge: the content stands half its
    // travel towards the end (right or up) of the view's centre.
    if (part->horizontal && room.x > 0 && viewScale.x != 0) {
        local.x = room.x / 2 * (1 - 2 * part->normalizedPosition.x) / viewScale.x;
    }
    if (part->vertical && room.y > 0 && viewScale.y != 0) {
        local.y = room.y / 2 * (1 - 2 * part->normalizedPosition.y) / viewScale.y;
    }
    return local;
}

}  // namespace lettrail::scroll
