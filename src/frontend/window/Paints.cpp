/*
 * Does the colour arithmetic behind the gradients; nothing is clamped here, so mix() with t above
 * 1 runs past b, and faded() takes any factor.
 */
#include "frontend/window/Paints.h"

#include <string_view>

namespace lettrail {

namespace paint {

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color hex(const char* literal) {
    return Color::fromHex(std::string_view(literal)).value_or(Color{1, 0, 1, 1});
}

Color faded(const Color& c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

}  // namespace paint

}  // namespace lettrail
