#pragma once
// PixelCanvas: a small software painter for the project's own art. Pictures are made at start-up
// (or on first use) from shapes described by signed distance functions, with anti-aliased or
// softened edges, then handed to the GPU as textures. Nothing here touches SDL.
//
// Conventions: pixel coordinates with x right and y down, origin at the top-left corner of the
// top-left pixel (a pixel's centre is at +0.5). Colours are straight (not premultiplied) RGBA,
// channels 0..1; the canvas keeps premultiplied values so that painting over is exact.
//
// A shape is any callable float(float x, float y) returning the signed distance in pixels to
// its edge, negative inside. A paint is a Color or a callable Color(float x, float y).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/Color.h"

namespace lettrail {

class PixelCanvas {
public:
    PixelCanvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    /// Paints `paint` where `shape` is inside, over what is there. `soften` (pixels) widens the
    /// edge into a smooth fall-off, for shadows and glows; 0 gives a crisp anti-aliased edge.
    /// Only pixels within [left, right) x [top, bottom) are looked at: pass the shape's bounds
    /// grown by `soften`, or the whole canvas.
    template <class Shape, class Paint>
    void fill(const Shape& shape, const Paint& paint, float soften = 0, float left = -1e9f,
              float top = -1e9f, float right = 1e9f, float bottom = 1e9f) {
        cover(shape, soften, left, top, right, bottom, [&](int x, int y, float px, float py, float c) {
            if constexpr (std::is_same_v<Paint, Color>) {
                blend(x, y, paint, c);
            } else {
                blend(x, y, paint(px, py), c);
            }
        });
    }

    /// Clears what is painted where `shape` is inside (cutting holes), with the same edges as
    /// fill().
    template <class Shape>
    void erase(const Shape& shape, float soften = 0) {
        cover(shape, soften, -1e9f, -1e9f, 1e9f, 1e9f,
              [&](int x, int y, float, float, float c) { clear(x, y, c); });
    }

    /// Paints a coverage mask (one byte a pixel, `maskWidth` wide, e.g. a rendered glyph run)
    /// with its top-left corner at (x, y) in `color`.
    void drawMask(const std::vector<std::uint8_t>& mask, int maskWidth, int maskHeight, int x,
                  int y, const Color& color);

    /// Pixels as straight RGBA bytes, row by row (the layout of SDL_PIXELFORMAT_RGBA32).
    std::vector<std::uint8_t> rgba() const;

    /// The straight colour at a pixel (for tests).
    Color at(int x, int y) const;

private:
    // Calls visit(x, y, centreX, centreY, coverage) for each pixel the shape covers at all.
    template <class Shape, class Visit>
    void cover(const Shape& shape, float soften, float left, float top, float right, float bottom,
               const Visit& visit) {
        const int x0 = std::max(0, static_cast<int>(std::floor(left)));
        const int y0 = std::max(0, static_cast<int>(std::floor(top)));
        const int x1 = std::min(width_, static_cast<int>(std::ceil(right)));
        const int y1 = std::min(height_, static_cast<int>(std::ceil(bottom)));
        // A crisp edge is one pixel wide; a softened one is `soften` wide and eased.
        const float edge = std::max(soften, 1.0f);
        // Tiles whose centre is farther from the shape than their half diagonal are skipped
        // whole: every shape here returns a distance (outside) or depth (inside) that is never
        // more than the true one.
        constexpr int kTile = 8;
        const float reach = static_cast<float>(kTile) * 0.7072f + edge / 2;
        for (int ty = y0; ty < y1; ty += kTile) {
            for (int tx = x0; tx < x1; tx += kTile) {
                const int tx1 = std::min(tx + kTile, x1);
                const int ty1 = std::min(ty + kTile, y1);
                const float cx = static_cast<float>(tx + tx1) / 2;
                const float cy = static_cast<float>(ty + ty1) / 2;
                const float dc = shape(cx, cy);
                if (dc >= reach) continue;
                // The same bound read inside: a tile that deep in the shape is wholly covered.
                const bool solid = dc <= -reach;
                for (int y = ty; y < ty1; ++y) {
                    for (int x = tx; x < tx1; ++x) {
                        const float px = static_cast<float>(x) + 0.5f;
                        const float py = static_cast<float>(y) + 0.5f;
                        if (solid) {
                            visit(x, y, px, py, 1.0f);
                            continue;
                        }
                        const float d = shape(px, py);
                        if (d >= edge / 2) continue;
                        float c = std::clamp(0.5f - d / edge, 0.0f, 1.0f);
                        if (soften > 0) c = c * c * (3 - 2 * c);
                        visit(x, y, px, py, c);
                    }
                }
            }
        }
    }
    void blend(int x, int y, const Color& c, float cover);
    void clear(int x, int y, float cover);

    int width_;
    int height_;
    std::vector<float> pixels_;  // premultiplied RGBA
};

// --- shapes: signed distances in pixels, negative inside --------------------------------------

namespace shape {

inline float length(float x, float y) { return std::sqrt(x * x + y * y); }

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

// --- paints ------------------------------------------------------------------------------------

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
        const float t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f) : 0;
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
