// lettrail: the game in a desktop window. See `lettrail --help`.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/window/WindowApp.h"
#include "frontend/window/WindowOptions.h"
#include "frontend/window/WindowPlace.h"
#include "platform/AssetStore.h"
#include "platform/CommandLine.h"

namespace {

// The settings file's options, or the defaults when there is no file. A file that exists but
// cannot be used is an error: the player asked for something and should hear why it failed.
lettrail::Result<lettrail::WindowOptions> settings() {
    using lettrail::WindowOptions;
    auto path = WindowOptions::settingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!path) return WindowOptions{};
    std::ifstream file(*path);
    if (!file) return WindowOptions{};
    std::stringstream text;
    text << file.rdbuf();
    return WindowOptions::fromSettings(text.str(), *path);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lettrail;
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help and the version need no settings file, even a broken one.
    if (auto asked = WindowOptions::parse(args); asked && asked.value().help) {
        std::cout << WindowOptions::usage();
        return 0;
    } else if (asked && asked.value().version) {
        std::cout << "lettrail " << CommandLine::version() << "\n";
        return 0;
    }
    WindowOptions base;
    if (!WindowOptions::asksForScript(args)) {
        auto fromFile = settings();
        if (!fromFile) {
            std::cerr << "lettrail: " << fromFile.error().message << "\n";
            return 2;
        }
        base = fromFile.value();
    }
    auto options = WindowOptions::parse(args, base);
    if (!options) {
        std::cerr << "lettrail: " << options.error().message << "\n";
        return 2;
    }
    // A script run keeps nothing of the player's: the same picture on every machine.
    if (!options.value().scripted())
        options.value().stateDir =
            WindowPlace::stateDir(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    const WindowOptions& o = options.value();

    std::ifstream script;
    if (!o.script.empty()) {
        script.open(o.script);
        if (!script) {
            std::cerr << "lettrail: cannot read script " << o.script << "\n";
            return 2;
        }
    }

    if (Status found = AssetStore::checkPackagedDir(AssetStore::defaultPackagedDir(), o.assets);
        !found) {
        std::cerr << "lettrail: " << found.error().message << "\n";
        return 2;
    }
    auto opened = WindowApp::open(o);
    if (!opened) {
        std::cerr << "lettrail: " << opened.error().message << "\n";
        return 2;
    }
    WindowApp& app = *opened.value();

    // A script usually loads its own scene; it starts from --scene only when one is named.
    if (o.script.empty() || o.sceneGiven) {
        Status loaded = app.loadFirstScene();
        if (!loaded) {
            std::cerr << "lettrail: " << loaded.error().message << "\n";
            return 2;
        }
    }
    if (!o.scripted()) {
        app.play();
        return 0;
    }
    if (!o.script.empty()) {
        Status run = app.runScript(script, o.script, std::cout);
        if (!run) {
            std::cerr << "lettrail: " << run.error().message << "\n";
            return 2;
        }
    } else {
        app.drawFirstFrame();
    }
    if (o.frameTimes > 0) {
        const WindowApp::PictureTimes t = app.timePictures(o.frameTimes);
        // One more JSON line after the script's own.
        std::cout << nlohmann::json{{"pictureTimes",
                                     {{"width", o.width},
                                      {"height", o.height},
                                      {"pictures", o.frameTimes},
                                      {"medianMs", t.median},
                                      {"slowestMs", t.slowest},
                                      {"redrawnMs", t.redrawn},
                                      {"firstMs", t.first},
                                      {"launchMs", t.launch},
                                      {"firstPictures", t.changes}}}}
                         .dump()
                  << "\n";
    }
    if (!o.screenshot.empty()) {
        Status saved = app.saveScreenshot(o.screenshot);
        if (!saved) {
            std::cerr << "lettrail: " << saved.error().message << "\n";
            return 2;
        }
    }
    return 0;
}
