#include "frontend/window/SdlHandles.h"

#include <SDL.h>
#include <SDL_ttf.h>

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
    SDL_FreeSurface(surface);
}
void FontDeleter::operator()(_TTF_Font* font) const {
    TTF_CloseFont(font);
}

}  // namespace lettrail::sdl
