#include "frontend/window/ArtLibrary.h"

#include <SDL.h>

namespace lettrail {

namespace {

sdl::Texture textureOf(SDL_Renderer& renderer, const PixelCanvas& canvas) {
    sdl::Texture texture(SDL_CreateTexture(&renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, canvas.width(),
                                           canvas.height()));
    if (!texture) return texture;
    const std::vector<std::uint8_t> bytes = canvas.rgba();
    SDL_UpdateTexture(texture.get(), nullptr, bytes.data(), canvas.width() * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

}  // namespace

std::optional<ArtLibrary::Picture> ArtLibrary::upload(SDL_Renderer& renderer,
                                                      const PaintedPicture& painted) {
    Picture p;
    p.base = textureOf(renderer, painted.base);
    if (!p.base) return std::nullopt;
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
    return p;
}

const ArtLibrary::Picture* ArtLibrary::find(std::string_view name) {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) {
        std::optional<Picture> made;
        if (std::optional<PaintedPicture> painted = painter_.paint(name)) {
            made = upload(renderer_, *painted);
        }
        it = pictures_.emplace(std::string(name), std::move(made)).first;
    }
    return it->second ? &*it->second : nullptr;
}

}  // namespace lettrail
