#pragma once
// Screenshot: what the renderer has drawn, read back as RGBA bytes, and written as a PNG file.
// Read before presenting: after SDL_RenderPresent the back buffer's content is undefined.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Result.h"

struct SDL_Renderer;

namespace lettrail {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes: R, G, B, A, row by row
    /// The pixel's four bytes; x and y are clamped into the image.
    const std::uint8_t* at(int x, int y) const;
};

/// The whole output as an opaque RGBA image; an error carries SDL's words.
Result<RgbaImage> readPixels(SDL_Renderer& renderer);
/// The whole output written to `path` as a PNG.
Status saveScreenshot(SDL_Renderer& renderer, const std::string& path);

}  // namespace lettrail
