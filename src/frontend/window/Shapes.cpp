/*
 * Finds how far a point lies from a polygon by walking its edges once, in either winding, negative
 * inside.
 */
#include "frontend/window/Shapes.h"

namespace lettrail {

namespace shape {

float Polygon::operator()(float x, float y) const {
    // The distance to the nearest edge, signed by the even-odd crossing rule.
    const std::size_t n = xy.size() / 2;
    // Fewer than three points enclose nothing, so the answer is far outside everywhere.
    if (n < 3) return 1e9f;
    float best = 1e18f;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const float xi = xy[2 * i], yi = xy[2 * i + 1];
        const float xj = xy[2 * j], yj = xy[2 * j + 1];
        const float ex = xj - xi, ey = yj - yi;
        const float wx = x - xi, wy = y - yi;
        const float len2 = ex * ex + ey * ey;
        const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
        const float dx = wx - ex * t, dy = wy - ey * t;
        best = std::min(best, dx * dx + dy * dy);
        // The y test fails on level edges, so yj - yi is never zero in the division.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    const float d = std::sqrt(best);
    return inside ? -d : d;
}

}  // namespace shape

}  // namespace lettrail
