/*
 * Does the per-pixel arithmetic under the shape templates: blend() and clear() change
 * premultiplied floats, drawMask() sends a mask through blend(), and rgba() and at() divide the
 * alpha out again. blend() and clear() index without a range check, so their callers clip first.
 */
#include "frontend/window/PixelCanvas.h"

namespace lettrail {

// At least 1 x 1, so the clamps in at() have a valid range. The pixel count reads width_ and
// height_, which must stay declared before pixels_.
PixelCanvas::PixelCanvas(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0.0f) {}

void PixelCanvas::blend(int x, int y, const Color& c, float cover) {
    // Source-over: red at alpha 0.5 on opaque white gives (1, 0.5, 0.5, 1).
    const float a = std::clamp(c.a, 0.0f, 1.0f) * cover;
    if (a <= 0) return;
    float* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                         static_cast<std::size_t>(x)) *
                        4];
    const float keep = 1 - a;
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

void PixelCanvas::clear(int x, int y, float cover) {
    float* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                         static_cast<std::size_t>(x)) *
                        4];
    // Scaling all four premultiplied channels alike lowers the alpha and leaves the straight
    // colour as it was.
    const float keep = 1 - std::clamp(cover, 0.0f, 1.0f);
    for (int i = 0; i < 4; ++i)
        p[i] *= keep;
}

// The mask must hold maskWidth * maskHeight bytes; parts beyond the canvas are skipped, so x and y
// may be negative.
void PixelCanvas::drawMask(const std::vector<std::uint8_t>& mask, int maskWidth, int maskHeight,
                           int x, int y, const Color& color) {
    for (int my = 0; my < maskHeight; ++my) {
        const int cy = y + my;
        if (cy < 0 || cy >= height_) continue;
        for (int mx = 0; mx < maskWidth; ++mx) {
            const int cx = x + mx;
            if (cx < 0 || cx >= width_) continue;
            const std::uint8_t m =
                mask[static_cast<std::size_t>(my) * static_cast<std::size_t>(maskWidth) +
                     static_cast<std::size_t>(mx)];
            if (m) blend(cx, cy, color, static_cast<float>(m) / 255.0f);
        }
    }
}

std::vector<std::uint8_t> PixelCanvas::rgba() const {
    std::vector<std::uint8_t> out(pixels_.size());
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        const float a = pixels_[i + 3];
        // Straight colour is what SDL's blending expects; a transparent pixel keeps its colour
        // white so that linear filtering at an edge does not darken a tinted picture.
        const float inv = a > 1e-6f ? 1 / a : 0;
        // A stored 0.25 at alpha 0.5 is a straight 0.5 and becomes byte 128.
        out[i] = a > 1e-6f ? byte(pixels_[i] * inv) : 255;
        out[i + 1] = a > 1e-6f ? byte(pixels_[i + 1] * inv) : 255;
        out[i + 2] = a > 1e-6f ? byte(pixels_[i + 2] * inv) : 255;
        out[i + 3] = byte(a);
    }
    return out;
}

Color PixelCanvas::at(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const float* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                               static_cast<std::size_t>(x)) *
                              4];
    // Same threshold as rgba(), but a transparent pixel reads as black here, not white.
    if (p[3] <= 1e-6f) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

}  // namespace lettrail
