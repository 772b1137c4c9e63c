#pragma once
// PaintedPicture: one piece of the project's art as the painters make it, before it becomes a
// texture: a base layer that the image's colour tints (multiplies), an optional overlay drawn
// over it untinted (a white glyph or gloss that must stay light on any colour), and how the
// picture fills an object's rectangle.

#include <optional>

#include "frontend/window/PixelCanvas.h"
#include "platform/Color.h"

namespace lettrail {

enum class PictureFit {
    Stretch,  ///< fills the rectangle exactly (backgrounds, boxes)
    Contain,  ///< keeps its proportions, centred, as large as fits (icons, islands)
    Slice,    ///< nine-slice: corners keep their shape, edges and middle stretch (buttons, panels)
};

struct PaintedPicture {
    PixelCanvas base;
    /// Drawn white over a tinted base; over an untinted (white) one in overlayOnWhite instead,
    /// so that a white glyph never vanishes into a white button.
    std::optional<PixelCanvas> overlay;
    Color overlayOnWhite{1, 1, 1, 1};
    PictureFit fit = PictureFit::Contain;
    /// Slice only: the corner size in texture pixels, and the size it is drawn at in UI units
    /// (or, when sliceUi is 0, in proportion to the rectangle's height).
    int slicePx = 0;
    float sliceUi = 0;
};

}  // namespace lettrail
