#pragma once
// ArtPainter: every named picture of the project's art, painted on request. The scenes name
// pictures in their image parts ("box", "chest", "island7", "theme3"); the window's ArtLibrary
// turns what this paints into textures. Painting takes a few milliseconds a picture, so the
// library paints each one only once, when it is first drawn.
//
// Names the scenes never use start with "ui." (the renderer's own pieces: rounded panels and
// fields) or "fx." (particle sprites).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/window/PaintedPicture.h"
#include "frontend/window/TextMask.h"

namespace lettrail {

class ArtPainter {
public:
    /// `masker` letters the wordmark; without it the wordmark has boxes but no letters.
    explicit ArtPainter(TextMasker masker) : masker_(std::move(masker)) {}

    /// The picture called `name`, or nullopt for a name the project has no art for.
    std::optional<PaintedPicture> paint(std::string_view name) const;

    /// Every name paint() knows, scene pictures first.
    static std::vector<std::string> names();

private:
    TextMasker masker_;
};

}  // namespace lettrail
