#pragma once
// ArtLibrary: the project's pictures as textures of one renderer, painted by ArtPainter the first
// time each is asked for and kept for the run. A name with no art is remembered as missing, so
// it costs nothing on later frames; the renderer draws it as a plain tinted rounded rectangle.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/window/ArtPainter.h"
#include "frontend/window/SdlHandles.h"

namespace lettrail {

class ArtLibrary {
public:
    struct Picture {
        sdl::Texture base;
        sdl::Texture overlay;  ///< may be null
        int width = 0;         ///< texture pixels
        int height = 0;
        Color overlayOnWhite{1, 1, 1, 1};
        PictureFit fit = PictureFit::Contain;
        int slicePx = 0;
        float sliceUi = 0;
        /// Every pixel of the base is fully opaque: drawn at full alpha it needs no blending,
        /// which the software renderer does per pixel (a screen's backdrop is most of a frame).
        bool opaqueBase = false;
        /// A sliced picture's nine pieces of the base, row by row: the RGBA bytes of each piece
        /// whose pixels are all alike. Stretched, such a piece is one colour, and the renderer
        /// fills it instead of scaling it (a panel's middle is most of its pixels).
        std::array<std::optional<std::array<std::uint8_t, 4>>, 9> uniformPieces;
        /// A sliced picture's base as RGBA bytes, for its tinted copies (tinted()).
        std::vector<std::uint8_t> sliceBytes;
        /// Its copies tinted once, by colour (0xRRGGBB), made as they are first asked for.
        mutable std::map<std::uint32_t, sdl::Texture> tintedBases;
    };

    ArtLibrary(SDL_Renderer& renderer, ArtPainter painter)
        : renderer_(renderer), painter_(std::move(painter)) {}

    /// The picture called `name`, painted now if it is the first time; nullptr when the
    /// project has no art of that name (or the texture cannot be made).
    const Picture* find(std::string_view name);

    /// A sliced picture's base tinted by (r, g, b) as SDL tints a copy (each channel times the
    /// tint / 255), made once: stretched untinted, the software renderer blends it on its fast
    /// path instead of tinting every pixel of every copy. The edges' interpolation rounds
    /// before the tint instead of after, a step of one channel at most. nullptr for a picture
    /// that is not sliced, or when the texture cannot be made.
    SDL_Texture* tinted(const Picture& p, std::uint8_t r, std::uint8_t g, std::uint8_t b) const;

    /// Pictures painted and tinted copies made so far.
    std::size_t made() const { return made_; }

    /// Uploads a painted picture as a texture (the painter's output, or a test's own).
    static std::optional<Picture> upload(SDL_Renderer& renderer, const PaintedPicture& painted);

private:
    SDL_Renderer& renderer_;
    ArtPainter painter_;
    std::map<std::string, std::optional<Picture>, std::less<>> pictures_;
    mutable std::size_t made_ = 0;
};

}  // namespace lettrail
