// lettrail: the game in a desktop window. See `lettrail --help`.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/window/DataFolderCheck.h"
#include "frontend/window/WindowApp.h"
#include "frontend/window/WindowOptions.h"
#include "frontend/window/WindowPlace.h"
#include "platform/AssetStore.h"
#include "platform/CommandLine.h"
#include "platform/DataDirectory.h"
#include "platform/PreferencesStore.h"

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

    if (std::error_code e; !o.assets.empty() && !std::filesystem::is_directory(o.assets, e)) {
        std::cerr << "lettrail: --assets " << o.assets << ": no such folder\n";
        return 2;
    }
    if (Status found = AssetStore::checkPackagedDir(AssetStore::defaultPackagedDir(), o.assets);
        !found) {
        std::cerr << "lettrail: " << found.error().message << "\n";
        return 2;
    }
    // Where the player's data goes, asked before the window opens. A folder the player named
    // and the game cannot use ends the start: they meant to keep their game there. The default
    // folder failing plays on, in memory, with the game's own notice that nothing is saved.
    std::string dataDir;
    if (!o.dataDir.empty() || !o.scripted()) {
        auto dir = DataDirectory::resolve(o.dataDir);
        Status usable =
            dir ? DataFolderCheck::check(dir.value()) : Status::failure(dir.error().message);
        if (usable) {
            dataDir = dir.value();
        } else if (!o.dataDir.empty()) {
            std::cerr << "lettrail: cannot keep your game in --data-dir " << o.dataDir << ": "
                      << usable.error().message << "\n";
            return 2;
        } else {
            std::cerr << "lettrail: " << usable.error().message
                      << "; playing on, but nothing of this game will be saved\n";
        }
    }
    auto opened = WindowApp::open(o);
    if (!opened) {
        std::cerr << "lettrail: " << opened.error().message << "\n";
        return 2;
    }
    WindowApp& app = *opened.value();
    if (!dataDir.empty()) {
        if (app.engine().prefs().savingFails()) {
            std::cerr << "lettrail: cannot save in " << dataDir
                      << "; playing on, but nothing of this game will be saved (see the log)\n";
        }
        // The preferences file the game has just made is the player's alone.
        (void)DataFolderCheck::check(dataDir);
    }
    if (!o.scripted() && !o.stateDir.empty()) {
        if (Status kept = app.keepLog(o.stateDir); !kept)
            std::cerr << "lettrail: " << kept.error().message << "\n";
    }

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
