#include "frontend/window/WindowApp.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <iostream>
#include <istream>
#include <ostream>

#include "frontend/sim/SimRunner.h"
#include "frontend/window/MixerAudioBackend.h"
#include "frontend/window/Screenshot.h"
#include "frontend/window/ScrollMotion.h"
#include "game/GameBootstrap.h"
#include "platform/AppShell.h"
#include "platform/AudioSystem.h"
#include "platform/DataDirectory.h"
#include "platform/DeviceClock.h"
#include "platform/FrameClock.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/TextEntry.h"

namespace lettrail {

namespace {

constexpr int kFramesPerSecond = 60;
#ifdef __EMSCRIPTEN__
// In a web page the canvas is the only window there is: a script's run draws on it too, and
// there is no display to ask for or screen to fit.
constexpr bool kInPage = true;
#else
constexpr bool kInPage = false;
#endif
// Milliseconds of a still frame given to making ready what later pictures will show (less than
// a frame at 60 Hz: a touch in that frame is still answered in the next).
constexpr double kPrepareBudgetMs = 8;

}  // namespace

Result<std::unique_ptr<WindowApp>> WindowApp::open(const WindowOptions& options) {
    using R = Result<std::unique_ptr<WindowApp>>;
    std::unique_ptr<WindowApp> app(new WindowApp(options));
    const bool scripted = options.scripted();

    const bool fit = !scripted && !options.windowGiven && !kInPage;
    auto window = SdlWindow::open(
        WindowConfig{.width = options.width,
                     .height = options.height,
                     .offscreen = scripted && !kInPage,
                     .software = scripted && !kInPage,
                     .vsync = !scripted,
                     .requireDisplay = !scripted && !kInPage,
                     .fitToScreen = fit,
                     .saved = fit ? WindowPlace::load(options.stateDir) : std::nullopt,
                     .fullscreen = options.fullscreen});
    if (!window) return R::failure("cannot open a window: " + window.error().message);
    app->window_ = std::move(window.value());
    SDL_Renderer& renderer = app->window_->renderer();

    auto text = TextCache::open(renderer);
    if (!text) return R::failure(text.error().message);
    app->text_ = std::move(text.value());
    TextCache& cache = *app->text_;
    app->art_ = std::make_unique<ArtLibrary>(
        renderer, ArtPainter([&cache](const std::string& s, int size, bool bold) {
            return cache.mask(s, size, bold);
        }));
    app->renderer_ = std::make_unique<SceneRenderer>(renderer, *app->art_, *app->text_);
    app->adOverlay_ = std::make_unique<AdOverlay>(renderer, *app->text_);

    EngineConfig config{.overrideAssets = options.assets,
                        .dataDir = options.dataDir,
                        .servers = options.servers,
                        .seed = options.seed,
                        .lockstepNetwork = scripted,
                        .threadless = kInPage,
                        .ads = options.adSettings()};
    if (kInPage) config.ads.threaded = false;
    if (scripted) {
        app->engine_ =
            std::make_unique<Engine>(std::move(config), std::make_unique<SimulatedFrameClock>(),
                                     std::make_unique<SimulatedDeviceClock>());
    } else {
        Result<std::string> dir = DataDirectory::resolve(options.dataDir);
        config.dataDir = dir ? dir.value() : std::string();
        app->engine_ =
            std::make_unique<Engine>(std::move(config), std::make_unique<RealFrameClock>(),
                                     std::make_unique<RealDeviceClock>());
        if (!dir)
            app->engine_->log().write("lettrail: " + dir.error().message + "; stores in memory");
        auto device = MixerAudioBackend::open();
        if (device) {
            app->engine_->setAudio(std::make_unique<AudioSystem>(std::move(device.value())));
        } else {
            // The game goes on silent; a player who started it from a terminal learns why.
            const std::string line = "lettrail: no sound: " + device.error().message;
            app->engine_->log().write(line);
            std::cerr << line << "\n";
        }
    }
    Engine& engine = *app->engine_;
    GameBootstrap::install(engine);
    if (!scripted) {
        // SDL starts with text input on; it comes on when a field takes the focus.
        SDL_StopTextInput();
        app->opener_ = std::make_unique<DesktopOpener>(engine.log());
        DesktopOpener* opener = app->opener_.get();
        engine.shell().setOpener([opener](const std::string& url) { opener->open(url); });
    }
    app->pointer_ = std::make_unique<PointerRouter>(engine.input());

    WindowApp* self = app.get();
    if (scripted && options.frameTimes > 0) {
        // Timed: every frame of the script is drawn and presented as the window would (only
        // when its picture changed), so the first picture of each screen is measured as the
        // player meets it, caches cold.
        engine.setDrawer([self](const Scene& scene) {
            const std::uint64_t signature =
                self->renderer_->signature(scene.root(), self->engine_->time()) ^
                self->adOverlay_->signature(*self->engine_);
            if (self->shown_ && signature == self->shownSignature_) {
                self->drewLastFrame_ = false;
                self->renderer_->prepare(scene.root(), kPrepareBudgetMs);
                return;
            }
            self->renderer_->unprepared();
            const auto start = std::chrono::steady_clock::now();
            self->drawScene(scene.root());
            SDL_RenderPresent(&self->window_->renderer());
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            // The first picture of a screen: after a still frame, or with what lies under the
            // moving parts changed (a panel opened over the board while its boxes drop).
            if (!self->drewLastFrame_ || self->renderer_->screenChanged())
                self->scriptPictures_.push_back(ms);
            self->drewLastFrame_ = true;
            self->shown_ = true;
            self->shownSignature_ = signature;
        });
    } else if (scripted) {
        // Frames of a script are not shown; only the particles' clocks follow them.
        engine.setDrawer([self](const Scene& scene) {
            self->renderer_->notice(scene.root(), self->engine_->time());
        });
    } else {
        engine.setDrawer([self](const Scene& scene) {
            const std::uint64_t signature =
                self->renderer_->signature(scene.root(), self->engine_->time()) ^
                self->adOverlay_->signature(*self->engine_);
            if (self->shown_ && signature == self->shownSignature_) {
                self->unchanged_ = true;
                // A still frame has time to spare: what the next screen or panel will show is
                // made ready now rather than in the frame that first shows it.
                self->renderer_->prepare(scene.root(), kPrepareBudgetMs);
                return;
            }
            self->renderer_->unprepared();
            self->drawScene(scene.root());
            self->drew_ = true;
            self->shown_ = true;
            self->shownSignature_ = signature;
        });
    }
    return app;
}

WindowApp::~WindowApp() {
    // The drawer reaches into this object: the engine must not call it while members go.
    if (engine_) engine_->setDrawer({});
    if (engine_) engine_->shell().setOpener({});
}

Status WindowApp::loadFirstScene() {
    Status loaded = engine_->scenes().loadScene(options_.scene);
    if (!loaded)
        return Status::failure("cannot load scene \"" + options_.scene +
                               "\": " + loaded.error().message);
    return success();
}

GameObject* WindowApp::sceneRoot() {
    Scene* scene = engine_->scenes().activeScene();
    return scene ? &scene->root() : nullptr;
}

Vec2 WindowApp::uiPoint(float windowX, float windowY) const {
    const Vec2 k = window_->pixelsPerPoint();
    return renderer_->view().toUi({windowX * k.x, windowY * k.y});
}

Vec2 WindowApp::uiPointFromTouch(float normalizedX, float normalizedY) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(&window_->renderer(), &w, &h);
    return renderer_->view().toUi(
        {normalizedX * static_cast<float>(w), normalizedY * static_cast<float>(h)});
}

void WindowApp::handle(const SDL_Event& e) {
    GameObject* root = sceneRoot();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            return;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                  e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)) {
                engine_->input().queue(Input::BackKey{});
                return;
            }
            if (!e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11) {
                window_->toggleFullscreen();
                return;
            }
            // M is a letter while a field takes typing (the player's name has one).
            if (!e.key.repeat && e.key.keysym.sym == SDLK_m &&
                !(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) &&
                !engine_->textEntry().focused()) {
                setMuted(!muted_);
                return;
            }
            editKey(e);
            return;
        case SDL_TEXTINPUT:
            engine_->input().queue(Input::TextTyped{e.text.text});
            return;
        case SDL_TEXTEDITING:
            engine_->input().queue(Input::TextComposed{e.edit.text});
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pointer_->cancel();
            // The game's own word on focus, and nothing more: a window behind another plays on.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                engine_->log().write(
                    std::string("FOCUS : ") +
                    (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? "True" : "False"));
            }
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) setSuspended(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                setSuspended(false);
            if (e.window.event == SDL_WINDOWEVENT_MOVED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                if (auto place = window_->normalPlace()) place_ = place;
            }
            // What the screen shows may be gone (uncovered, resized, restored): draw again.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED) {
                shown_ = false;
            }
            return;
        default:
            break;
    }
    if (!root) return;
    // A full-screen ad takes every press; nothing reaches the game beneath it.
    if (adOverlay_->covers(*engine_)) {
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID) {
            adOverlay_->press(
                *engine_, uiPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        } else if (e.type == SDL_FINGERDOWN && e.tfinger.touchId != SDL_MOUSE_TOUCHID) {
            adOverlay_->press(*engine_, uiPointFromTouch(e.tfinger.x, e.tfinger.y));
        }
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN) pointer_->cancel();
        // A finger down when the ad came, or lifted on it, drives nothing afterwards: else the
        // game would wait for that finger to lift and ignore every other for good.
        if (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP) fingerDown_ = false;
        return;
    }
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                pointer_->press(
                    *root, uiPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK)) {
                pointer_->move(
                    *root, uiPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                pointer_->release(
                    *root, uiPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                pointer_->wheel(*root, uiPoint(static_cast<float>(x), static_cast<float>(y)),
                                {e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            }
            break;
        // The first finger down drives the pointer until it lifts; others are ignored, as the
        // game follows one finger.
        case SDL_FINGERDOWN:
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID && !fingerDown_) {
                fingerDown_ = true;
                finger_ = static_cast<long long>(e.tfinger.fingerId);
                pointer_->press(*root, uiPointFromTouch(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && static_cast<long long>(e.tfinger.fingerId) == finger_) {
                pointer_->move(*root, uiPointFromTouch(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERUP:
            if (fingerDown_ && static_cast<long long>(e.tfinger.fingerId) == finger_) {
                fingerDown_ = false;
                pointer_->release(*root, uiPointFromTouch(e.tfinger.x, e.tfinger.y));
            }
            break;
        default:
            break;
    }
}

void WindowApp::editKey(const SDL_Event& e) {
    if (!engine_->textEntry().focused()) return;
    Input& input = engine_->input();
    const SDL_Keycode key = e.key.keysym.sym;
    if ((e.key.keysym.mod & KMOD_CTRL) && key == SDLK_v && !e.key.repeat) {
        if (char* clip = SDL_GetClipboardText()) {
            input.queue(Input::TextTyped{clip});
            SDL_free(clip);
        }
        return;
    }
    struct Binding {
        SDL_Keycode sdl;
        TextEntry::Key key;
    };
    for (Binding b :
         {Binding{SDLK_BACKSPACE, TextEntry::Key::Backspace},
          Binding{SDLK_RETURN, TextEntry::Key::Enter},
          Binding{SDLK_KP_ENTER, TextEntry::Key::Enter}, Binding{SDLK_LEFT, TextEntry::Key::Left},
          Binding{SDLK_RIGHT, TextEntry::Key::Right}, Binding{SDLK_HOME, TextEntry::Key::Home},
          Binding{SDLK_END, TextEntry::Key::End}}) {
        if (key != b.sdl) continue;
        // Holding Backspace or an arrow repeats it; holding Enter submits once.
        if (b.key == TextEntry::Key::Enter && e.key.repeat) return;
        input.queue(Input::EditKey{b.key});
        return;
    }
}

void WindowApp::followTextFocus() {
    // The keyboard (an on-screen one where the device has it, or the input method's window)
    // is up exactly while a field has the focus.
    const bool wanted = engine_->textEntry().wantsKeyboard();
    if (wanted == textInput_) return;
    textInput_ = wanted;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void WindowApp::setSuspended(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    // As a phone does with a hidden app: no frames, so no game time, and no sound. The clock's
    // first frame back counts at most RealFrameClock::kMaxStep.
    if (engine_->audio().hasDevice()) {
        if (suspended) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        } else {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
    }
    shown_ = false;
}

void WindowApp::setMuted(bool muted) {
    muted_ = muted;
    if (engine_->audio().hasDevice()) Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
    engine_->log().write(muted ? "lettrail: sound muted (M)" : "lettrail: sound on (M)");
}

bool WindowApp::step() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e);
    if (logFile_) logFile_->append(engine_->log().takeNew());
    if (quit_) return false;
    presented_ = false;
    if (suspended_) return true;
    if (GameObject* root = sceneRoot()) scroll::applyAll(*root);
    drew_ = false;
    unchanged_ = false;
    presented_ = false;
    engine_->frame();
    followTextFocus();
    if (unchanged_) return !engine_->shell().quitRequested();
    if (!drew_) {
        shown_ = false;
        // No scene (yet): the window still shows something calm rather than garbage.
        SDL_Renderer& r = window_->renderer();
        SDL_SetRenderDrawColor(&r, 14, 27, 42, 255);
        SDL_RenderClear(&r);
    }
    SDL_RenderPresent(&window_->renderer());
    presented_ = true;
    return !engine_->shell().quitRequested();
}

void WindowApp::play() {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 frameTicks = frequency / kFramesPerSecond;
    // How long a presenting step takes on its own, averaged over recent frames. When that is
    // already a 60th of a second, the display's vsync (or the work itself) paces the loop; when
    // it is shorter (a 144 Hz display, no vsync, a minimised window), or the step presented
    // nothing (a still screen), the loop waits for the next event or the next tick of a 60 Hz
    // clock, whichever comes first: a still screen sleeps, and a touch is answered at once.
    double stepSeconds = 1.0 / kFramesPerSecond;
    Uint64 next = SDL_GetPerformanceCounter() + frameTicks;
    place_ = window_->normalPlace();
    for (;;) {
        const Uint64 began = SDL_GetPerformanceCounter();
        if (!step()) break;
        if (suspended_) {
            // Nothing runs until the window comes back: sleep until an event says so.
            SDL_WaitEventTimeout(nullptr, 250);
            next = SDL_GetPerformanceCounter() + frameTicks;
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        if (presented_) {
            stepSeconds = stepSeconds * 0.9 +
                          static_cast<double>(now - began) / static_cast<double>(frequency) * 0.1;
            if (stepSeconds > 0.87 / kFramesPerSecond) {
                next = now + frameTicks;
                continue;
            }
        }
        if (now < next) {
            // Rounded up: a wait cut short of the tick would run the next step early, and a
            // still screen would spin through the rest of the tick.
            const auto ms = static_cast<int>(((next - now) * 1000 + frequency - 1) / frequency);
            const bool woken = SDL_WaitEventTimeout(nullptr, ms) == 1;
            // An event that woke the loop early is answered now, and the tick stays where it was.
            if (!woken || SDL_GetPerformanceCounter() >= next) next += frameTicks;
        } else {
            // Behind (a stall): start counting again rather than racing to catch up.
            next = now + frameTicks;
        }
    }
    if (place_) place_->save(options_.stateDir);
    if (logFile_) logFile_->append(engine_->log().takeNew());
}

Status WindowApp::keepLog(const std::string& dir) {
    auto file = LogFile::open(dir);
    if (!file) return Status::failure(file.error().message);
    logFile_ = std::move(file.value());
    logFile_->append(engine_->log().takeNew());
    return success();
}

void WindowApp::drawFinalFrame() {
    GameObject* root = sceneRoot();
    if (!root) {
        SDL_Renderer& r = window_->renderer();
        SDL_SetRenderDrawColor(&r, 14, 27, 42, 255);
        SDL_RenderClear(&r);
        return;
    }
    scroll::applyAll(*root);
    drawScene(*root);
}

void WindowApp::drawScene(const GameObject& root) {
    // Under a full-screen ad only the particles' clocks go on.
    if (adOverlay_->covers(*engine_)) {
        renderer_->notice(root, engine_->time());
    } else {
        renderer_->draw(root, engine_->time());
    }
    adOverlay_->draw(*engine_, renderer_->view());
}

Status WindowApp::runScript(std::istream& script, const std::string& name, std::ostream& out) {
    SimRunner runner(*engine_, out);
    Status run = runner.runScript(script);
    if (!run) return Status::failure(name + ": " + run.error().message);
    drawFinalFrame();
    return success();
}

void WindowApp::showFinalFrame() {
    drawFinalFrame();
    SDL_RenderPresent(&window_->renderer());
}

void WindowApp::drawFirstFrame() {
    engine_->frame();
    drawFinalFrame();
}

WindowApp::PictureTimes WindowApp::timePictures(int pictures) {
    using Clock = std::chrono::steady_clock;
    auto time = [&](bool forget) {
        std::vector<double> ms;
        for (int i = 0; i < std::max(pictures, 1); ++i) {
            if (forget) renderer_->forgetLayer();
            const auto start = Clock::now();
            drawFinalFrame();
            SDL_RenderPresent(&window_->renderer());
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::sort(ms.begin(), ms.end());
        return ms;
    };
    const std::vector<double> kept = time(false);
    const std::vector<double> redrawn = time(true);
    drawFinalFrame();
    // The app's own first picture is its start (the window's first frame, measured apart):
    // every picture after it follows a change of what the screen shows.
    const bool changed = scriptPictures_.size() > 1;
    return PictureTimes{
        .median = kept[kept.size() / 2],
        .slowest = std::max(kept.back(), redrawn.back()),
        .redrawn = redrawn[redrawn.size() / 2],
        .first =
            changed ? *std::max_element(scriptPictures_.begin() + 1, scriptPictures_.end()) : 0,
        .launch = scriptPictures_.empty() ? 0 : scriptPictures_.front(),
        .changes = static_cast<int>(scriptPictures_.size())};
}

Status WindowApp::saveScreenshot(const std::string& path) {
    return lettrail::saveScreenshot(window_->renderer(), path);
}

}  // namespace lettrail
