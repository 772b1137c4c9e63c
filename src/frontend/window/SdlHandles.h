#pragma once
// SdlHandles: SDL's objects held by std::unique_ptr, each with the deleter SDL asks for, so no
// window, renderer, texture or surface is ever freed twice or forgotten.
//
// Trap: a texture belongs to the renderer that made it; destroy every texture before the
// renderer and before SDL_Quit. The owners in this folder declare their members in
// that order.

#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace lettrail::sdl {

struct WindowDeleter {
    void operator()(SDL_Window* window) const;
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const;
};
struct TextureDeleter {
    void operator()(SDL_Texture* texture) const;
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};

using Window = std::unique_ptr<SDL_Window, WindowDeleter>;
using Renderer = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using Texture = std::unique_ptr<SDL_Texture, TextureDeleter>;
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace lettrail::sdl
