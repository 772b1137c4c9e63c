#pragma once
// CanvasView: where the scene's canvas lands in the window. The canvas is the reference
// resolution of the scenes (1080 x 1920 UI units, y up, origin at the centre); it is scaled
// uniformly to fit the window and centred. The bars left over (the letterbox) hold no object of
// the scene: nothing there takes a touch, and the renderer only continues the screen's backdrop
// into them (SceneRenderer).
//
// Window coordinates here are the renderer's output pixels (x right, y down, origin at the top
// left). On a high-density display these differ from the window's points that mouse events
// report; the caller converts points to pixels first.

#include "platform/Vec2.h"

namespace lettrail {

/// A rectangle in output pixels: top-left corner and size.
struct PixelRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

class CanvasView {
public:
    static constexpr float kCanvasWidth = 1080;   ///< UI units
    static constexpr float kCanvasHeight = 1920;  ///< UI units

    /// A view of the canvas in an output of `widthPx` x `heightPx` pixels. A size of zero or
    /// less (a minimised window) gives a view that maps everything to the output's centre.
    CanvasView(int widthPx, int heightPx);

    /// Output pixels per UI unit.
    float scale() const { return scale_; }
    /// The canvas's rectangle in output pixels; what lies outside it is letterbox (bars).
    PixelRect canvasRect() const;

    /// A point in UI units to output pixels.
    Vec2 toPixels(Vec2 ui) const;
    /// A point in output pixels to UI units (anywhere in the window, letterbox included).
    Vec2 toUi(Vec2 pixels) const;
    /// A rectangle of `size` UI units centred on `centre` (UI units), in output pixels.
    PixelRect toPixels(Vec2 centre, Vec2 size) const;
    /// True when the output pixel lies on the canvas rather than in a letterbox bar.
    bool onCanvas(Vec2 pixels) const;

private:
    float scale_ = 0;
    float offsetX_ = 0;  // output pixels left of the canvas
    float offsetY_ = 0;  // output pixels above the canvas
};

}  // namespace lettrail
