/*
 * Releases SDL objects when their unique_ptr lets go, which skips the call for null.
 */
#include "frontend/window/SdlHandles.h"

#include <SDL.h>

namespace lettrail::sdl {

void WindowDeleter::operator()(SDL_Window* window) const {
    SDL_DestroyWindow(window);
}
void RendererDeleter::operator()(SDL_Renderer* renderer) const {
    SDL_DestroyRenderer(renderer);
}
void TextureDeleter::operator()(SDL_Texture* texture) const {
    SDL_DestroyTexture(texture);
}
void SurfaceDeleter::operator()(SDL_Surface* surface) const {
    // Drops one reference; the surface is freed once none remain.
    SDL_FreeSurface(surface);
}

}  // namespace lettrail::sdl
