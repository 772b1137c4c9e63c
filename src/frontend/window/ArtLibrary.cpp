/*
 * Paints pictures on demand and keeps them as SDL textures. find() answers from pictures_ by name,
 * and on a miss paints the picture, passes it to upload() and stores the outcome, empty or not.
 * upload() also studies the base's pixels so that drawing can take cheaper paths later. For sliced
 * pictures it keeps the bytes as well, and tinted() makes its recoloured copies from those.
 */
#include "frontend/window/ArtLibrary.h"

#include <SDL.h>

#include <algorithm>

namespace lettrail {

namespace {

// `bytes` must hold width * height * 4 bytes, since SDL reads rows of width * 4. RGBA32 names the
// byte order in memory, so the same bytes fit either endianness. A failed creation comes back as a
// null handle.
sdl::Texture textureOf(SDL_Renderer& renderer, int width, int height,
                       const std::vector<std::uint8_t>& bytes) {
    sdl::Texture texture(SDL_CreateTexture(&renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, width, height));
    if (!texture) return texture;
    SDL_UpdateTexture(texture.get(), nullptr, bytes.data(), width * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

sdl::Texture textureOf(SDL_Renderer& renderer, const PixelCanvas& canvas) {
    return textureOf(renderer, canvas.width(), canvas.height(), canvas.rgba());
}

}  // namespace

std::optional<ArtLibrary::Picture> ArtLibrary::upload(SDL_Renderer& renderer,
                                                      const PaintedPicture& painted) {
    Picture p;
    p.base = textureOf(renderer, painted.base);
    if (!p.base) return std::nullopt;
    // Only the base is required: a failed overlay leaves a null handle and the picture still
    // counts.
    if (painted.overlay) p.overlay = textureOf(renderer, *painted.overlay);
    p.width = painted.base.width();
    p.height = painted.base.height();
    p.overlayOnWhite = painted.overlayOnWhite;
    p.fit = painted.fit;
    p.slicePx = painted.slicePx;
    p.sliceUi = painted.sliceUi;
    const std::vector<std::uint8_t> bytes = painted.base.rgba();
    p.opaqueBase = !bytes.empty();
    for (std::size_t i = 3; i < bytes.size() && p.opaqueBase; i += 4)
        p.opaqueBase = bytes[i] == 255;
    if (p.fit == PictureFit::Slice) {
        p.sliceBytes = bytes;
        // The same pieces as SceneRenderer::drawSliced() cuts.
        const int s = std::min({p.slicePx, p.width / 2, p.height / 2});
        // With a 40 x 40 picture and slicePx 30, s is 20 and the cuts are 0, 20, 20, 40. The
        // middle row and column are then empty, and their pieces stay without a colour.
        const int sx[4] = {0, s, p.width - s, p.width};
        const int sy[4] = {0, s, p.height - s, p.height};
        for (int piece = 0; piece < 9; ++piece) {
            const int row = piece / 3, col = piece % 3;
            std::optional<std::array<std::uint8_t, 4>> colour;
            bool alike = sx[col + 1] > sx[col] && sy[row + 1] > sy[row];
            for (int y = sy[row]; y < sy[row + 1] && alike; ++y) {
                for (int x = sx[col]; x < sx[col + 1] && alike; ++x) {
                    const std::size_t at = (static_cast<std::size_t>(y) * p.width + x) * 4;
                    const std::array<std::uint8_t, 4> pixel{bytes[at], bytes[at + 1], bytes[at + 2],
                                                            bytes[at + 3]};
                    if (!colour) colour = pixel;
                    alike = *colour == pixel;
                }
            }
            if (alike) p.uniformPieces[static_cast<std::size_t>(piece)] = colour;
        }
    }
    return p;
}

SDL_Texture* ArtLibrary::tinted(const Picture& p, std::uint8_t r, std::uint8_t g,
                                std::uint8_t b) const {
    if (p.sliceBytes.empty()) return nullptr;
    const std::uint32_t key = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
    if (auto found = p.tintedBases.find(key); found != p.tintedBases.end())
        return found->second.get();
    std::vector<std::uint8_t> bytes = p.sliceBytes;
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        // The product is computed as an int, so it does not overflow a byte: 200 tinted by 128
        // gives 25600 / 255 = 100. Alpha stays as it was.
        bytes[i] = static_cast<std::uint8_t>(bytes[i] * r / 255);
        bytes[i + 1] = static_cast<std::uint8_t>(bytes[i + 1] * g / 255);
        bytes[i + 2] = static_cast<std::uint8_t>(bytes[i + 2] * b / 255);
    }
    sdl::Texture texture = textureOf(renderer_, p.width, p.height, bytes);
    // Taken before the move, which empties `texture`. A failed copy is not stored, so the next
    // call tries again.
    SDL_Texture* made = texture.get();
    if (made) {
        p.tintedBases.emplace(key, std::move(texture));
        ++made_;
    }
    return made;
}

const ArtLibrary::Picture* ArtLibrary::find(std::string_view name) {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) {
        std::optional<Picture> made;
        ++made_;
        if (std::optional<PaintedPicture> painted = painter_.paint(name)) {
            made = upload(renderer_, *painted);
        }
        it = pictures_.emplace(std::string(name), std::move(made)).first;
    }
    // Map nodes stay put when others are added, so the pointer holds for the library's lifetime.
    return it->second ? &*it->second : nullptr;
}

}  // namespace lettrail
