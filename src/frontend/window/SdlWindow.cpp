#include "frontend/window/SdlWindow.h"

#include <SDL.h>

#include "frontend/window/WindowIcon.h"

namespace lettrail {

Result<std::unique_ptr<SdlWindow>> SdlWindow::open(const WindowConfig& config) {
    using R = Result<std::unique_ptr<SdlWindow>>;
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // Offscreen wins over SDL_VIDEODRIVER: a screenshot must not depend on the desktop.
    if (config.offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // A desktop window: the mouse is the mouse, and a touch screen's fingers are fingers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Software drawing goes straight to the window's own pixels; otherwise SDL would put a GPU
    // renderer (through EGL) behind them even offscreen, for nothing.
    if (config.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    auto set = [](const char* name) {
        const char* v = SDL_getenv(name);
        return v != nullptr && v[0] != '\0';
    };
    // Without a display SDL would probe every driver (some print to stderr on the way) and
    // settle on one that shows nothing; say so plainly instead.
    if (config.requireDisplay && !set("DISPLAY") && !set("WAYLAND_DISPLAY") &&
        !set("SDL_VIDEODRIVER")) {
        return R::failure("no display found (DISPLAY and WAYLAND_DISPLAY are not set)");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (!config.offscreen) return R::failure(SDL_GetError());
        // An SDL built without the offscreen driver may still have the dummy one.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return R::failure(SDL_GetError());
    }
    w->videoStarted_ = true;
    if (config.requireDisplay) {
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
            return R::failure("no display found: SDL fell back to its " + driver + " driver");
        }
    }

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.offscreen) flags |= SDL_WINDOW_HIDDEN;
    w->window_.reset(SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, config.width, config.height, flags));
    if (!w->window_) return R::failure(SDL_GetError());
    SDL_SetWindowMinimumSize(w->window_.get(), 180, 320);
    setWindowIcon(*w->window_);

    Uint32 rendererFlags = config.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (config.vsync && !config.software) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, rendererFlags));
    if (!w->renderer_ && !config.software) {
        // No GPU renderer (a bare X server, a remote desktop): SDL's own software one will do.
        w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!w->renderer_) return R::failure(SDL_GetError());
    return w;
}

SdlWindow::~SdlWindow() {
    renderer_.reset();
    window_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

Vec2 SdlWindow::pixelsPerPoint() const {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &pw, &ph);
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    if (ww <= 0 || wh <= 0) return {1, 1};
    return {static_cast<float>(pw) / static_cast<float>(ww),
            static_cast<float>(ph) / static_cast<float>(wh)};
}

}  // namespace lettrail
