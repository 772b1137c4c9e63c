#pragma once
// WindowOptions: how `lettrail` was asked to run, from the settings file and the command line.
//
// The settings file ($XDG_CONFIG_HOME/lettrail/settings.json, else
// ~/.config/lettrail/settings.json) is optional: a JSON object whose keys are the long options
// without their dashes: "data-dir", "assets", "server", "scene", "window", "seed", and the
// servers one by one: "basics-url", "level-file-url", "test-level-file-url", "report-url",
// "report-code", "account-url", "config-url" ("server" sets every URL and goes first, so a single
// one named beside it wins). The command line wins over the file. Every URL must pass
// ServerSettings::checkBaseUrl: https, or http to this machine only. A script run (--script or
// --screenshot) ignores the file, so a script gives the same picture on every machine and never
// touches a player's game.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Result.h"
#include "platform/ServerSettings.h"
#include "platform/sdk/AdSimSettings.h"

namespace lettrail {

struct WindowOptions {
    std::string dataDir;           ///< --data-dir DIR; empty: the player's folder (DataDirectory)
    std::string assets;            ///< --assets DIR: files there override the packaged assets
    ServerSettings servers;        ///< --server URL and the single server options
    std::string scene = "Loader";  ///< --scene NAME: the scene to start with
    bool sceneGiven = false;       ///< --scene was given (a script run then loads it first)
    int width = 540;               ///< --window WxH, window points
    int height = 960;
    /// --window (or the settings' "window") was given; else a played window is fitted to the
    /// screen, or opens where the player left it (WindowPlace).
    bool windowGiven = false;
    bool fullscreen = false;  ///< --fullscreen: start covering the screen (F11 toggles)
    /// Where the window's place and the game's log are kept (WindowPlace::stateDir); empty
    /// keeps neither. Set by main from the environment, never an option.
    std::string stateDir;
    std::uint32_t seed = 1;  ///< --seed N
    std::string script;      ///< --script FILE: lettrail-sim commands, on the simulated clock
    std::string screenshot;  ///< --screenshot OUT.png: draw the end state there and quit
    /// --frame-times N: a script run draws every frame whose picture changed (as the window
    /// does), then its end state N more times, and says how long a picture took (the median,
    /// the slowest, the slowest of the script's run), for the renderer's benchmarks; 0 for none.
    int frameTimes = 0;
    bool help = false;     ///< --help: print usage() and stop
    bool version = false;  ///< --version: print the name and version and stop
    // The simulated ads (--gdpr, --ad-fill-rate, --ad-load-frames, --ad-show-seconds, or the
    // settings file's keys of those names); unset ones take adSettings()' defaults.
    std::optional<bool> gdprApplies;
    std::optional<double> adFillRate;
    std::optional<int> adLoadFrames;
    std::optional<double> adShowSeconds;

    /// The simulated ad services: played, the consent rule applies (as on a phone in the EU),
    /// loads take half a second and ads count down 5 s; a script run, like the simulator,
    /// meets no consent panel, loads in a frame and keeps an ad up until the script ends it.
    AdSimSettings adSettings() const;

    /// A script run draws offscreen on the simulated clock instead of opening a window.
    bool scripted() const { return !script.empty() || !screenshot.empty(); }

    /// Reads argv (without argv[0]) over `base` (the settings file's options); an error names
    /// the faulty argument.
    static Result<WindowOptions> parse(const std::vector<std::string>& args, WindowOptions base);
    static Result<WindowOptions> parse(const std::vector<std::string>& args);
    /// The options in a settings file's text; `file` names it in errors.
    static Result<WindowOptions> fromSettings(const std::string& text, const std::string& file);
    /// Where the settings file is: $XDG_CONFIG_HOME (absolute) or $HOME/.config, then
    /// lettrail/settings.json; nullopt when neither variable helps.
    static std::optional<std::string> settingsPath(const char* xdgConfigHome, const char* home);
    /// True when `args` ask for a script run (so the settings file is not read).
    static bool asksForScript(const std::vector<std::string>& args);

    static std::string usage();
};

}  // namespace lettrail
