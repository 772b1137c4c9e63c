#pragma once
// SdlWindow: SDL's video and font systems, the game's window and its renderer, for as long as
// this object lives. Made once by the application's main (or a test); nothing else starts or
// stops SDL video.
//
// Traps:
//  - The video driver is chosen when SDL starts: offscreen must be asked for in the config, not
//    afterwards.
//  - Textures made with renderer() must be destroyed before this object.
//  - Mouse events come in window points, drawing happens in output pixels; pixelsPerPoint()
//    converts (they differ on high-density displays).

#include <memory>
#include <optional>
#include <string>

#include "frontend/window/SdlHandles.h"
#include "frontend/window/WindowPlace.h"
#include "platform/Result.h"
#include "platform/Vec2.h"

namespace lettrail {

struct WindowConfig {
    int width = 540;   ///< window points
    int height = 960;  ///< window points
    std::string title = "Lettrail";
    /// SDL's offscreen video driver: no display needed, nothing shown (screenshots, tests).
    bool offscreen = false;
    /// The software renderer (exact, the same on every machine) instead of the GPU's.
    bool software = false;
    /// Present in step with the display's refresh.
    bool vsync = true;
    /// Fail when SDL, finding no display, would fall back to a driver that shows nothing
    /// (unless SDL_VIDEODRIVER asks for that driver by name).
    bool requireDisplay = false;
    /// A shown window opens at `saved` when a display still shows it, else fitted to the
    /// primary display's usable area (WindowPlace); width and height are then ignored.
    bool fitToScreen = false;
    std::optional<WindowPlace> saved;
    /// Opens covering the whole display (the desktop's resolution, not a mode change).
    bool fullscreen = false;
};

class SdlWindow {
public:
    /// Starts SDL video and opens the window. The error carries SDL's own words.
    static Result<std::unique_ptr<SdlWindow>> open(const WindowConfig& config);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window& window() { return *window_; }
    SDL_Renderer& renderer() { return *renderer_; }
    /// Output pixels per window point, per axis.
    Vec2 pixelsPerPoint() const;
    /// Fullscreen on or off (F11).
    void toggleFullscreen();
    bool fullscreen() const;
    /// Where the window is now, in points, while it is an ordinary window (neither fullscreen,
    /// maximised nor minimised): the place worth keeping for the next start.
    std::optional<WindowPlace> normalPlace() const;

private:
    SdlWindow() = default;

    bool videoStarted_ = false;
    // The renderer goes before the window it draws into.
    sdl::Window window_;
    sdl::Renderer renderer_;
};

}  // namespace lettrail
