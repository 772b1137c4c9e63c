#include "frontend/window/WindowIcon.h"

#include <SDL.h>

#include <memory>
#include <vector>

#include "frontend/window/AppIconArt.h"

namespace lettrail {

void setWindowIcon(SDL_Window& window) {
    // 64 pixels: window managers scale it for the task bar; a larger one only costs start time.
    constexpr int kSize = 64;
    std::vector<std::uint8_t> pixels = art::appIcon(kSize).rgba();
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32, kSize * 4,
                                           SDL_PIXELFORMAT_RGBA32),
        &SDL_FreeSurface);
    if (surface) SDL_SetWindowIcon(&window, surface.get());
}

}  // namespace lettrail
