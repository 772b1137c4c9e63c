#pragma once
// WindowApp: the desktop game — the window, the art, the text, the renderer and the running
// Engine — owned in one object that main() makes. Two ways to run:
//
//  - play(): the window's loop. Each turn of it is step(): SDL's events become the platform's
//    input (PointerRouter, the back key), the scroll views are placed, Engine::frame() runs and
//    draws, and the picture is presented. The loop paces itself to 60 frames a second outside
//    step() (vsync when the display runs at 60 Hz, otherwise a wait for the next event or the
//    next tick, SDL_WaitEventTimeout), so a browser build can call step() from its animation
//    callback instead; step() itself never waits.
//  - A frame whose picture would be the one on screen (SceneRenderer::signature) is neither
//    drawn nor presented: a screen where nothing moves costs the engine's frame and no more,
//    and a few milliseconds to make ready what other screens will show
//    (SceneRenderer::prepare()) until everything is ready.
//  - runScript(): lettrail-sim commands on the simulated clock, offscreen, then the final frame
//    drawn (and written as a PNG with saveScreenshot()).
//
// Member order is destruction order in reverse: the engine (and its sound device) goes first,
// then the renderer's helpers and their textures, and SDL itself last.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/window/AdOverlay.h"
#include "frontend/window/ArtLibrary.h"
#include "frontend/window/DesktopOpener.h"
#include "frontend/window/LogFile.h"
#include "frontend/window/PointerRouter.h"
#include "frontend/window/SceneRenderer.h"
#include "frontend/window/SdlWindow.h"
#include "frontend/window/TextCache.h"
#include "frontend/window/WindowOptions.h"
#include "platform/Engine.h"

union SDL_Event;

namespace lettrail {

class WindowApp {
public:
    /// Opens the window (offscreen for a script run) and starts the game: the Engine on the real
    /// clocks and the player's data folder, or on the simulated ones for a script run; the
    /// sound device when playing. The error is one line for the player ("cannot open a window:
    /// ...").
    static Result<std::unique_ptr<WindowApp>> open(const WindowOptions& options);
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    /// Loads the first scene (options.scene); an error names it.
    Status loadFirstScene();
    /// The window's loop until the player closes the window.
    void play();
    /// One frame of the window: events, the engine's frame, present (unless the picture has not
    /// changed). False once the player has closed the window or the game has asked to quit
    /// (after that frame).
    bool step();
    /// True when the last step() presented a new picture.
    bool presented() const { return presented_; }
    /// Minimised: step() runs no engine frame (the game's clock stands still) and the mixer
    /// is paused, until the window is restored. Losing the focus alone changes nothing.
    bool suspended() const { return suspended_; }
    /// The M key: every sound silent (the mixer's master volume), not the game's sound setting,
    /// which stays as the player left it in the settings panel.
    bool muted() const { return muted_; }

    /// Runs `script` line by line (JSON lines to `out`), then draws the final frame.
    /// `name` is the script's name in errors ("FILE: line 3: ...").
    Status runScript(std::istream& script, const std::string& name, std::ostream& out);
    /// Draws the final frame again and presents it (a page keeps showing a script's end).
    void showFinalFrame();
    /// Runs one simulated frame and draws it (a screenshot of a scene without a script).
    void drawFirstFrame();
    /// Writes what was drawn last to `path`.
    Status saveScreenshot(const std::string& path);

    /// How long a picture of the scene as it stands takes: drawn and presented `pictures`
    /// times (at least once) by the window's renderer, as when only what lies over the kept
    /// layer changes, then as many times with the layer drawn anew each time (as when what
    /// lies under it changes too). Milliseconds. The final frame is drawn again afterwards, so
    /// a screenshot still finds it.
    struct PictureTimes {
        double median = 0;   ///< the layer kept
        double slowest = 0;  ///< of all
        double redrawn = 0;  ///< the median with the layer drawn anew
        /// The slowest first picture of a screen the script's run drew after its own first
        /// (with --frame-times every frame whose picture changed is drawn and presented, as
        /// the window does; a first picture follows a still frame, or shows another screen
        /// under what moves: SceneRenderer::screenChanged()). Its text and art are perhaps met
        /// for the first time there. 0 without one.
        double first = 0;
        double launch = 0;  ///< the run's first picture: everything met for the first time
        int changes = 0;    ///< first pictures of a screen the script's run drew
    };
    PictureTimes timePictures(int pictures);

    Engine& engine() { return *engine_; }
    /// The window (a web page sizes it to its canvas).
    SdlWindow& window() { return *window_; }

    /// Keeps the game's log in `dir` (LogFile) from now on, the lines written so far first.
    /// The error is one line for the player; the game plays on without the file.
    Status keepLog(const std::string& dir);

private:
    explicit WindowApp(const WindowOptions& options) : options_(options) {}
    void handle(const SDL_Event& event);
    /// Backspace, Enter, the arrows and Ctrl+V while a field has the focus.
    void editKey(const SDL_Event& event);
    void followTextFocus();
    void setSuspended(bool suspended);
    void setMuted(bool muted);
    Vec2 uiPoint(float windowX, float windowY) const;
    Vec2 uiPointFromTouch(float normalizedX, float normalizedY) const;
    GameObject* sceneRoot();
    void drawFinalFrame();
    /// The scene and the ads over it, the scene left out where a full-screen ad hides it.
    void drawScene(const GameObject& root);

    WindowOptions options_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<ArtLibrary> art_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<AdOverlay> adOverlay_;  // the simulated ads over the scene
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PointerRouter> pointer_;
    std::unique_ptr<DesktopOpener> opener_;
    std::unique_ptr<LogFile> logFile_;  // links of a played game; a script only records
    bool quit_ = false;
    bool drew_ = false;
    bool unchanged_ = false;  // the frame's picture is the one on screen
    bool presented_ = false;
    bool suspended_ = false;
    bool muted_ = false;
    std::optional<WindowPlace> place_;  // the window's last ordinary place, kept at the end
    bool shown_ = false;                // shownSignature_ is what the screen shows
    std::uint64_t shownSignature_ = 0;
    std::vector<double> scriptPictures_;  // ms, each first picture of a screen a timed run drew
    bool drewLastFrame_ = false;
    bool fingerDown_ = false;
    bool textInput_ = false;  // SDL's text input (and any on-screen keyboard) is on
    long long finger_ = 0;    // the SDL_FingerID of the finger that drives the pointer
};

}  // namespace lettrail
