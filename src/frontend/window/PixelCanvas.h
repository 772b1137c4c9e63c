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
// its edge, negative inside (Shapes.h has the usual ones). A paint is a Color or a callable
// Color(float x, float y) (Paints.h).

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
        cover(shape, soften, left, top, right, bottom,
              [&](int x, int y, float px, float py, float c) {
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

}  // namespace lettrail
