#include "frontend/window/Screenshot.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>

namespace lettrail {

const std::uint8_t* RgbaImage::at(int x, int y) const {
    x = std::clamp(x, 0, std::max(width - 1, 0));
    y = std::clamp(y, 0, std::max(height - 1, 0));
    return &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)) *
                   4];
}

Result<RgbaImage> readPixels(SDL_Renderer& renderer) {
    RgbaImage image;
    if (SDL_GetRendererOutputSize(&renderer, &image.width, &image.height) != 0) {
        return Result<RgbaImage>::failure(SDL_GetError());
    }
    if (image.width <= 0 || image.height <= 0) return Result<RgbaImage>::failure("empty output");
    image.pixels.resize(static_cast<std::size_t>(image.width) *
                        static_cast<std::size_t>(image.height) * 4);
    // ABGR8888 is a packed format: on a little-endian machine its bytes are R, G, B, A in memory.
    if (SDL_RenderReadPixels(&renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, image.pixels.data(),
                             image.width * 4) != 0) {
        return Result<RgbaImage>::failure(SDL_GetError());
    }
    // The window has no see-through parts; what the blending left in alpha means nothing.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}

Status saveScreenshot(SDL_Renderer& renderer, const std::string& path) {
    Result<RgbaImage> image = readPixels(renderer);
    if (!image) return Status::failure("cannot read the picture back: " + image.error().message);
    const RgbaImage& i = image.value();
    if (stbi_write_png(path.c_str(), i.width, i.height, 4, i.pixels.data(), i.width * 4) == 0) {
        return Status::failure("cannot write " + path);
    }
    return success();
}

}  // namespace lettrail
