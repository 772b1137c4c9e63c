#pragma once
// Shapes: the signed distance functions PixelCanvas paints with, in pixels, negative inside.
//
// Trap: PixelCanvas skips and fills whole tiles on the strength of these numbers, so a shape
// must never claim to be farther from its edge than it is (outside or inside). The exact
// distances here and their combinations keep to that; the ellipse's approximation does too.

#include <algorithm>
#include <cmath>
#include <vector>

namespace lettrail {

namespace shape {

inline float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

/// A circle of radius r around (cx, cy).
inline auto circle(float cx, float cy, float r) {
    return [=](float x, float y) { return length(x - cx, y - cy) - r; };
}

/// An ellipse with radii rx, ry (an approximate distance, exact enough for edges).
inline auto ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        const float k = length((x - cx) / rx, (y - cy) / ry);
        return (k - 1) * std::min(rx, ry);
    };
}

/// A rectangle from (left, top) of size w x h with corners rounded by r.
inline auto roundedRect(float left, float top, float w, float h, float r) {
    return [=](float x, float y) {
        const float hx = w / 2;
        const float hy = h / 2;
        const float rr = std::min({r, hx, hy});
        const float qx = std::abs(x - left - hx) - hx + rr;
        const float qy = std::abs(y - top - hy) - hy + rr;
        return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
               rr;
    };
}

/// A line from (ax, ay) to (bx, by) with round ends, `r` pixels either side.
inline auto capsule(float ax, float ay, float bx, float by, float r) {
    return [=](float x, float y) {
        const float px = x - ax;
        const float py = y - ay;
        const float dx = bx - ax;
        const float dy = by - ay;
        const float len2 = dx * dx + dy * dy;
        const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
        return length(px - dx * t, py - dy * t) - r;
    };
}

/// A convex or concave polygon given as x0, y0, x1, y1, ... (at least three points).
struct Polygon {
    std::vector<float> xy;
    float operator()(float x, float y) const;
};

/// Inside `a` but not inside `b`.
template <class A, class B>
auto minus(A a, B b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
/// Inside `a` or inside `b`.
template <class A, class B>
auto unite(A a, B b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
/// Inside both.
template <class A, class B>
auto intersect(A a, B b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
/// The band of `width` pixels around the edge of `a`.
template <class A>
auto outline(A a, float width) {
    return [=](float x, float y) { return std::abs(a(x, y)) - width / 2; };
}

}  // namespace shape

}  // namespace lettrail
