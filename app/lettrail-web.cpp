// lettrail in a web page: the desktop window's game (WindowApp) on the page's canvas, driven by
// the browser's animation frames. The page's shell (src/frontend/web/page/index.html) turns the
// page's query into the window's options (?scene=MainEN gives --scene MainEN), fetches a script
// named by ?script= into the page's files, and fills the data folder from IndexedDB before this
// main() runs.

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "frontend/web/BrowserStorage.h"
#include "frontend/window/WindowApp.h"
#include "frontend/window/WindowOptions.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/TextEntry.h"

// src/frontend/web/LibraryAdditions.js: what SDL2 needs of a newer Emscripten.
extern "C" void lettrail_web_helpers();

namespace {

using namespace lettrail;

// What the frame function needs; made in main() and never freed, as the page runs until closed.
struct Page {
    std::unique_ptr<WindowApp> app;
    std::unique_ptr<BrowserStorage> storage;
    bool scripted = false;
    bool drawn = false;     // the first frame has been shown
    bool keyboard = false;  // the page's keyboard field was asked for last frame
};

// clang-format off
EM_JS(void, lettrailShowMessage, (const char* text), {
    if (Module.showMessage) Module.showMessage(UTF8ToString(text));
});
EM_JS(void, lettrailFirstFrame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});
// A benchmark's switch (?frame-times): each frame's milliseconds, kept in Module.lettrailFrameTimes.
EM_JS(void, lettrailFrameTime, (double ms), {
    if (Module.lettrailFrameTimes) Module.lettrailFrameTimes.push(ms);
});
// The shell counts the browser's back gestures in Module.lettrailBacks (Escape reaches the game
// through SDL's own keyboard events, as in the window).
EM_JS(int, lettrailTakeBacks, (), {
    var n = Module.lettrailBacks || 0;
    Module.lettrailBacks = 0;
    return n;
});
// The page's keyboard field (index.html) has the focus exactly while a field of the game wants
// typing; given again each frame, as a tap on the canvas takes it away.
EM_JS(void, lettrailKeyboard, (int wanted), {
    var field = document.getElementById("keyboard");
    if (!field) return;
    if (wanted && document.activeElement !== field) field.focus({preventScroll: true});
    if (!wanted && document.activeElement === field) field.blur();
});
// What was typed there since the last frame: a malloc'd string, or null for nothing.
EM_JS(char*, lettrailTakeTyped, (), {
    var text = Module.lettrailTyped;
    if (!text) return 0;
    Module.lettrailTyped = "";
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});
// The next editing key pressed there (index.html numbers them), or 0.
EM_JS(int, lettrailTakeEdit, (), {
    return Module.lettrailEdits && Module.lettrailEdits.length ? Module.lettrailEdits.shift() : 0;
});
// clang-format on

// What the page's keyboard field took since the last frame, queued as the window queues SDL's
// text and keys.
void takeTyping(Page& page) {
    Engine& engine = page.app->engine();
    const bool wanted = engine.textEntry().wantsKeyboard();
    if (wanted || page.keyboard) lettrailKeyboard(wanted ? 1 : 0);
    page.keyboard = wanted;
    if (char* typed = lettrailTakeTyped()) {
        engine.input().queue(Input::TextTyped{typed});
        std::free(typed);
    }
    static constexpr TextEntry::Key kEdits[] = {TextEntry::Key::Backspace, TextEntry::Key::Enter,
                                                TextEntry::Key::Left,      TextEntry::Key::Right,
                                                TextEntry::Key::Home,      TextEntry::Key::End};
    for (int edit = lettrailTakeEdit(); edit > 0; edit = lettrailTakeEdit()) {
        if (edit <= static_cast<int>(std::size(kEdits)))
            engine.input().queue(Input::EditKey{kEdits[edit - 1]});
    }
}

void forwardLog(Page& page) {
    for (const std::string& line : page.app->engine().log().takeNew())
        std::cerr << line << "\n";
}

// The window follows the canvas's size on the page (the screen, turned or resized), so that the
// renderer letterboxes the UI into what the player sees rather than stretching a fixed picture.
void fitCanvas(WindowApp& app) {
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) !=
        EMSCRIPTEN_RESULT_SUCCESS)
        return;
    const int w = static_cast<int>(cssWidth + 0.5), h = static_cast<int>(cssHeight + 0.5);
    if (w <= 0 || h <= 0) return;
    int now_w = 0, now_h = 0;
    SDL_GetWindowSize(&app.window().window(), &now_w, &now_h);
    if (now_w != w || now_h != h) SDL_SetWindowSize(&app.window().window(), w, h);
}

void frame(void* arg) {
    Page& page = *static_cast<Page*>(arg);
    const double began = emscripten_get_now();
    fitCanvas(*page.app);
    for (int n = lettrailTakeBacks(); n > 0; --n)
        page.app->engine().input().queue(Input::BackKey{});
    if (!page.scripted) takeTyping(page);
    if (page.scripted) {
        page.app->showFinalFrame();
    } else if (!page.app->step()) {
        forwardLog(page);
        page.storage->afterFrame();
        emscripten_cancel_main_loop();
        lettrailShowMessage("The game has ended. Reload the page to play again.");
        return;
    }
    forwardLog(page);
    page.storage->afterFrame();
    lettrailFrameTime(emscripten_get_now() - began);
    if (!page.drawn) {
        page.drawn = true;
        lettrailFirstFrame();
    }
}

int fail(const std::string& message) {
    std::cerr << "lettrail: " << message << "\n";
    lettrailShowMessage(("The game cannot start: " + message).c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    lettrail_web_helpers();
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The player's data lives in the page's IndexedDB folder; a script keeps its own unless told.
    auto options = WindowOptions::parse(args);
    if (!options) return fail(options.error().message);
    WindowOptions& o = options.value();
    if (!o.scripted() && o.dataDir.empty()) o.dataDir = BrowserStorage::kFolder;

    auto page = std::make_unique<Page>();
    page->scripted = o.scripted();
    auto opened = WindowApp::open(o);
    if (!opened) return fail(opened.error().message);
    page->app = std::move(opened.value());
    page->storage = std::make_unique<BrowserStorage>(page->app->engine().log());

    if (o.script.empty() || o.sceneGiven) {
        if (Status loaded = page->app->loadFirstScene(); !loaded)
            return fail(loaded.error().message);
    }
    if (!o.script.empty()) {
        std::ifstream script(o.script);
        if (!script) return fail("cannot read script " + o.script);
        // The script's JSON lines go to the page's output, where a test reads them.
        if (Status run = page->app->runScript(script, o.script, std::cout); !run)
            return fail(run.error().message);
        std::cout.flush();
    } else if (o.scripted()) {
        page->app->drawFirstFrame();
    }
    // The page's own pace (the display's frames); the loop never returns here.
    emscripten_set_main_loop_arg(frame, page.release(), 0, 1);
    return 0;
}
