/*
 * Converts between window pixels, with the origin at the top left and y down, and canvas UI units,
 * with the origin at the centre and y up. The constructor fixes one scale and two offsets, and all
 * conversions use them.
 */
#include "frontend/window/CanvasView.h"

#include <algorithm>

namespace lettrail {

CanvasView::CanvasView(int widthPx, int heightPx) {
    const float w = static_cast<float>(std::max(widthPx, 0));
    const float h = static_cast<float>(std::max(heightPx, 0));
    // The smaller ratio fits the whole canvas undistorted; the offsets split the space left over
    // evenly on both sides.
    scale_ = std::min(w / kCanvasWidth, h / kCanvasHeight);
    offsetX_ = (w - kCanvasWidth * scale_) / 2;
    offsetY_ = (h - kCanvasHeight * scale_) / 2;
}

PixelRect CanvasView::canvasRect() const {
    return {offsetX_, offsetY_, kCanvasWidth * scale_, kCanvasHeight * scale_};
}

Vec2 CanvasView::toPixels(Vec2 ui) const {
    return {offsetX_ + (ui.x + kCanvasWidth / 2) * scale_,
            offsetY_ + (kCanvasHeight / 2 - ui.y) * scale_};
}

Vec2 CanvasView::toUi(Vec2 pixels) const {
    // A zero scale (no output) has no inverse; every pixel is then the canvas centre.
    if (scale_ <= 0) return {0, 0};
    return {(pixels.x - offsetX_) / scale_ - kCanvasWidth / 2,
            kCanvasHeight / 2 - (pixels.y - offsetY_) / scale_};
}

PixelRect CanvasView::toPixels(Vec2 centre, Vec2 size) const {
    // With y up in UI units, the top edge is centre plus half the height.
    const Vec2 topLeft = toPixels({centre.x - size.x / 2, centre.y + size.y / 2});
    return {topLeft.x, topLeft.y, size.x * scale_, size.y * scale_};
}

// Right and bottom edges are excluded, so an empty canvas contains no pixel.
bool CanvasView::onCanvas(Vec2 pixels) const {
    const PixelRect r = canvasRect();
    return pixels.x >= r.x && pixels.x < r.x + r.w && pixels.y >= r.y && pixels.y < r.y + r.h;
}

}  // namespace lettrail
