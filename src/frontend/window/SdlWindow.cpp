#include "frontend/window/SdlWindow.h"

#include <SDL.h>

#include <vector>

#include "frontend/window/WindowIcon.h"

namespace lettrail {

Result<std::unique_ptr<SdlWindow>> SdlWindow::open(const WindowConfig& config) {
    using R = Result<std::unique_ptr<SdlWindow>>;
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // Offscreen wins over SDL_VIDEODRIVER: a screenshot must not depend on the desktop.
    if (config.offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // an offscreen window before this one asked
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
    if (config.fullscreen && !config.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = config.width, height = config.height;
    std::optional<WindowPlace> place;
    if (config.fitToScreen && !config.offscreen) {
        std::vector<WindowPlace> usable;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect r{};
            if (SDL_GetDisplayUsableBounds(i, &r) == 0) usable.push_back({r.x, r.y, r.w, r.h});
        }
        place = WindowPlace::choose(config.saved, usable);
        if (place) {
            x = place->x;
            y = place->y;
            width = place->width;
            height = place->height;
        }
    }
    w->window_.reset(SDL_CreateWindow(config.title.c_str(), x, y, width, height, flags));
    if (!w->window_) return R::failure(SDL_GetError());
    SDL_SetWindowMinimumSize(w->window_.get(), 180, 320);
    if (place && place != config.saved) {
        // The frame the desktop puts round the window (its title bar) comes out of the usable
        // area too, or a fitted window's bottom would hang below the screen's.
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(w->window_.get(), &top, &left, &bottom, &right) == 0 &&
            top + bottom > 0) {
            const WindowPlace inner =
                WindowPlace::fitted({place->x + left, place->y + top, place->width - left - right,
                                     place->height - top - bottom});
            SDL_SetWindowSize(w->window_.get(), inner.width, inner.height);
            SDL_SetWindowPosition(w->window_.get(), inner.x, inner.y);
        }
    }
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

void SdlWindow::toggleFullscreen() {
    SDL_SetWindowFullscreen(window_.get(), fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

std::optional<WindowPlace> SdlWindow::normalPlace() const {
    const Uint32 flags = SDL_GetWindowFlags(window_.get());
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED |
                 SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
        return std::nullopt;
    }
    WindowPlace p;
    SDL_GetWindowPosition(window_.get(), &p.x, &p.y);
    SDL_GetWindowSize(window_.get(), &p.width, &p.height);
    return p;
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
