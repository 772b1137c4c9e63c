#pragma once
// Paints: colours that vary over a shape (gradients) and small colour helpers, for PixelCanvas.

#include <algorithm>

#include "frontend/window/Shapes.h"
#include "platform/Color.h"

namespace lettrail {

namespace paint {

/// a + (b - a) * t per channel.
Color mix(const Color& a, const Color& b, float t);
/// A colour from "#RRGGBB" (or "#RRGGBBAA"); magenta for a malformed literal, which shows at once.
Color hex(const char* literal);
/// The colour with its alpha multiplied by `alpha`.
Color faded(const Color& c, float alpha);

/// From `from` at (x0, y0) to `to` at (x1, y1), constant beyond the ends.
inline auto linear(float x0, float y0, const Color& from, float x1, float y1, const Color& to) {
    return [=](float x, float y) {
        const float dx = x1 - x0;
        const float dy = y1 - y0;
        const float len2 = dx * dx + dy * dy;
        const float t =
            len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f) : 0;
        return mix(from, to, t);
    };
}

/// `inner` at (cx, cy) fading to `outer` at distance r.
inline auto radial(float cx, float cy, float r, const Color& inner, const Color& outer) {
    return [=](float x, float y) {
        return mix(inner, outer, std::clamp(shape::length(x - cx, y - cy) / r, 0.0f, 1.0f));
    };
}

}  // namespace paint

}  // namespace lettrail
