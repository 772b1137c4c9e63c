/*
 * Turns the command line and the JSON settings file into one WindowOptions. Both routes hand an
 * option's name and text to apply(), so a value obeys the same rules and draws the same complaint
 * wherever it was written. The result of fromSettings() can be the base of parse(), whose
 * arguments then overwrite it. Server URLs are checked only after a route has taken in its last
 * option. The ad options stay unset until given, and adSettings() fills the gaps according to
 * whether the game is played or scripted.
 */
#include "frontend/window/WindowOptions.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/CommandLine.h"

namespace lettrail {

namespace {

// "540x960" -> 540, 960; each side from 100 to 8192 points.
bool parseSize(const std::string& text, int& w, int& h) {
    // For "540x960" the separator is at index 3: the first number must end exactly there and the
    // second, starting at index 4, must reach the end of the text. On failure w and h keep their
    // old values.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    char* end = nullptr;
    // strtol reports overflow through errno but never clears it, so an older error would look like
    // a faulty size. The one reset serves both calls.
    errno = 0;
    const long a = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + x || errno != 0) return false;
    const long b = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end != '\0' || errno != 0) return false;
    // The range is tested on the long values, before the casts to int could cut anything off.
    if (a < 100 || b < 100 || a > 8192 || b > 8192) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

bool parseSeed(const std::string& text, std::uint32_t& seed) {
    // strtoull takes a minus sign and wraps the number, so with 64 bits "-18446744073709551615"
    // would pass as 1. Empty text would pass as 0, since nothing is left over after it.
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    // Compared in the wide type: after the cast 4294967296 would already have become 0.
    if (*end != '\0' || errno != 0 || v > std::numeric_limits<std::uint32_t>::max()) return false;
    seed = static_cast<std::uint32_t>(v);
    return true;
}

// Applies one option (its name without dashes) to `o`; an error message, or empty when fine.
std::string apply(WindowOptions& o, const std::string& name, const std::string& value) {
    // The names here must match the key tables below. A value that is refused leaves its field as
    // it was, because each check comes before the store.
    if (name == "data-dir")
        o.dataDir = value;
    else if (name == "assets")
        o.assets = value;
    else if (name == "server")
        o.servers.setAll(value);
    else if (name == "basics-url")
        o.servers.basicsUrl = ServerSettings::trimBase(value);
    else if (name == "level-file-url")
        o.servers.levelFileUrl = ServerSettings::trimBase(value);
    else if (name == "test-level-file-url")
        o.servers.testLevelFileUrl = ServerSettings::trimBase(value);
    else if (name == "report-url")
        o.servers.reportUrl = ServerSettings::trimBase(value);
    else if (name == "report-code")
        o.servers.reportCode = value;
    else if (name == "account-url")
        o.servers.accountUrl = ServerSettings::trimBase(value);
    else if (name == "config-url")
        o.servers.configUrl = ServerSettings::trimBase(value);
    else if (name == "script")
        o.script = value;
    else if (name == "screenshot")
        o.screenshot = value;
    else if (name == "scene") {
        o.scene = value;
        // Records that a scene was named, which the text alone can't tell when it equals the
        // default.
        o.sceneGiven = true;
    } else if (name == "window") {
        if (!parseSize(value, o.width, o.height)) {
            return "--window needs WIDTHxHEIGHT, each 100 to 8192, not \"" + value + "\"";
        }
        o.windowGiven = true;
    } else if (name == "seed") {
        if (!parseSeed(value, o.seed)) {
            return "--seed needs a whole number from 0 to 4294967295, not \"" + value + "\"";
        }
    } else if (name == "gdpr") {
        if (value != "applies" && value != "none")
            return "--gdpr needs applies or none, not \"" + value + "\"";
        // Storing false for "none" is not the same as leaving the option unset: in a played game
        // "none" gives false, while unset becomes true in adSettings().
        o.gdprApplies = value == "applies";
    } else if (name == "ad-fill-rate" || name == "ad-show-seconds") {
        char* end = nullptr;
        const double v = std::strtod(value.c_str(), &end);
        // The two options share this branch and differ only in the upper limit: a share ends at 1,
        // a countdown at 60 seconds.
        const double most = name == "ad-fill-rate" ? 1 : 60;
        // Written as a negated "inside the range" because strtod also reads "nan". Every
        // comparison with it is false, so a test for v < 0 or v > most would let it in.
        if (*end != '\0' || !(v >= 0 && v <= most)) {
            // The limit is spelled out by hand, since std::to_string on a double would print
            // 1.000000.
            return "--" + name + " needs a number from 0 to " + (most == 1 ? "1" : "60") +
                   ", not \"" + value + "\"";
        }
        (name == "ad-fill-rate" ? o.adFillRate : o.adShowSeconds) = v;
    } else if (name == "frame-times" || name == "ad-load-frames") {
        const bool frames = name == "frame-times";
        const long most = frames ? 10000 : 600;
        char* end = nullptr;
        const long v = std::strtol(value.c_str(), &end, 10);
        // No errno is needed here: on overflow strtol returns the largest or smallest long, both
        // outside the range. Empty text gives 0 and fails the lower bound.
        if (*end != '\0' || v < 1 || v > most) {
            return "--" + name + " needs a whole number from 1 to " + std::to_string(most) +
                   ", not \"" + value + "\"";
        }
        if (frames) {
            o.frameTimes = static_cast<int>(v);
        } else {
            o.adLoadFrames = static_cast<int>(v);
        }
    } else {
        // Both callers take their names from the key tables, so a table entry without a branch
        // above ends up here.
        return "unknown option \"--" + name + "\" (see --help)";
    }
    // Empty text means the value was stored; fromSettings() tests for exactly that.
    return "";
}

// The options that take a value on the command line. Compared with the settings keys below,
// script, screenshot and frame-times are extra, so a settings file can't ask for a script run. A
// new option needs an entry here and a branch in apply().
constexpr const char* kWithValue[] = {"data-dir",    "assets",
                                      "server",      "scene",
                                      "window",      "seed",
                                      "script",      "screenshot",
                                      "basics-url",  "level-file-url",
                                      "report-url",  "report-code",
                                      "account-url", "test-level-file-url",
                                      "config-url",  "frame-times"};
// The keys a settings file may hold besides the ad options. Fullscreen is a flag without a value
// and is not among them, so a file that names it is refused.
constexpr const char* kSettingsKeys[] = {"data-dir",    "assets",         "server",
                                         "scene",       "window",         "seed",
                                         "basics-url",  "level-file-url", "report-url",
                                         "report-code", "account-url",    "test-level-file-url",
                                         "config-url"};
// The simulated ads' options: on the command line and in the settings file alike.
constexpr const char* kAdKeys[] = {"gdpr", "ad-fill-rate", "ad-load-frames", "ad-show-seconds"};

// The servers are checked once every option is in: a URL named alone may replace a faulty one.
Status checkServers(const ServerSettings& servers) {
    Status ok = servers.check();
    // fromSettings() puts the file's name in front of this prefix, giving "FILE: server setting:
    // ...".
    if (!ok) return Status::failure("server setting: " + ok.error().message);
    return success();
}

}  // namespace

Result<WindowOptions> WindowOptions::parse(const std::vector<std::string>& args,
                                           WindowOptions base) {
    using R = Result<WindowOptions>;
    // Starts from the base, so whatever the arguments don't name keeps the value it had there.
    WindowOptions o = std::move(base);
    CommandLine line("lettrail", usage());
    // Builds the handler for one option. The name is captured by value because the parameter is
    // gone when the handler runs; o is captured by reference and, declared before the parser,
    // outlives it.
    auto applies = [&o](std::string name) {
        return [&o, name](const std::string& value) { return apply(o, name, value); };
    };
    for (const char* k : kWithValue)
        line.option(std::string("--") + k, applies(k));
    for (const char* k : kAdKeys)
        line.option(std::string("--") + k, applies(k));
    line.flag("--fullscreen", [&o] { o.fullscreen = true; });
    const auto outcome = line.parse(args);
    if (!outcome) return R::failure(outcome.error().message);
    o.help = outcome.value() == CommandLine::Outcome::Help;
    o.version = outcome.value() == CommandLine::Outcome::Version;
    // Returns ahead of the checks below, so a faulty server URL can't keep the help or the version
    // from being shown.
    if (o.help || o.version) return o;
    if (Status ok = checkServers(o.servers); !ok) return R::failure(ok.error().message);
    // Tested after parsing because --frame-times may stand before the --script it depends on.
    // apply() accepts no count below 1, so a given one always passes the > 0 test.
    if (o.frameTimes > 0 && !o.scripted())
        return R::failure("--frame-times needs --script or --screenshot");
    return o;
}

Result<WindowOptions> WindowOptions::parse(const std::vector<std::string>& args) {
    return parse(args, WindowOptions{});
}

Result<WindowOptions> WindowOptions::fromSettings(const std::string& text,
                                                  const std::string& file) {
    using R = Result<WindowOptions>;
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next line reports together with arrays and bare values.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return R::failure(file + ": not a JSON object");
    WindowOptions o;
    // "server" first: it sets every URL, and one named on its own must win over it.
    std::vector<std::pair<std::string, const nlohmann::json*>> entries;
    // The entries point into j instead of copying its values, so j must stay unchanged until the
    // loop below is done.
    for (const auto& [key, value] : j.items()) {
        if (key == "server") {
            // A JSON object is walked in key order, where "account-url" and "basics-url" come
            // before "server". Applied in that order, both would be overwritten by it.
            entries.insert(entries.begin(), {key, &value});
        } else {
            entries.emplace_back(key, &value);
        }
    }
    for (const auto& [key, valuePtr] : entries) {
        const nlohmann::json& value = *valuePtr;
        bool known = false;
        for (const char* k : kSettingsKeys)
            known = known || key == k;
        for (const char* k : kAdKeys)
            known = known || key == k;
        // An unknown key is an error, so a misspelt setting is reported instead of silently having
        // no effect.
        if (!known) return R::failure(file + ": unknown setting \"" + key + "\"");
        std::string v;
        if (value.is_string()) {
            v = value.get<std::string>();
        } else if (key == "seed" && value.is_number_unsigned()) {
            // The number goes back to text so that parseSeed() applies its own limit: 4294967296
            // is refused there. A negative number is not unsigned and falls to the error below.
            v = std::to_string(value.get<std::uint64_t>());
        } else {
            return R::failure(file + ": setting \"" + key + "\" must be a string");
        }
        // Stops empty text before apply(), which would store it as it is for a key such as
        // "data-dir".
        if (v.empty()) return R::failure(file + ": setting \"" + key + "\" is empty");
        // The message keeps the command line's spelling, as in "FILE: --window needs ...".
        if (std::string error = apply(o, key, v); !error.empty()) {
            return R::failure(file + ": " + error);
        }
    }
    if (Status ok = checkServers(o.servers); !ok)
        return R::failure(file + ": " + ok.error().message);
    return o;
}

AdSimSettings WindowOptions::adSettings() const {
    // Decides only the values nobody gave. With none given, a played game has the consent rule,
    // loads of 30 frames and 5 seconds of showing; a script has no consent rule, 1 frame and 0
    // seconds. A given load of 10 frames holds for both.
    const bool played = !scripted();
    return AdSimSettings{.gdprApplies = gdprApplies.value_or(played),
                         .fillRate = adFillRate.value_or(1.0),
                         .loadDelayFrames = adLoadFrames.value_or(played ? 30 : 1),
                         .showSeconds = adShowSeconds.value_or(played ? 5.0 : 0.0)};
}

std::optional<std::string> WindowOptions::settingsPath(const char* xdgConfigHome,
                                                       const char* home) {
    // Only an absolute path counts, since a relative one would depend on the directory the game is
    // started from. With "cfg" here and "/home/p" as home, the result is
    // /home/p/.config/lettrail/settings.json.
    if (xdgConfigHome && xdgConfigHome[0] == '/') {
        return std::string(xdgConfigHome) + "/lettrail/settings.json";
    }
    if (home && home[0] != '\0') return std::string(home) + "/.config/lettrail/settings.json";
    // Neither variable is usable, so there is no path to look for settings at.
    return std::nullopt;
}

bool WindowOptions::asksForScript(const std::vector<std::string>& args) {
    // Looks at the raw arguments without parsing them, so the answer can be had before any
    // settings are read; script runs ignore those.
    for (const std::string& a : args) {
        // The value may follow as its own argument or after "=". Including the "=" in the prefix
        // keeps a longer name such as "--scripts" from matching.
        if (a == "--script" || a == "--screenshot" || a.rfind("--script=", 0) == 0 ||
            a.rfind("--screenshot=", 0) == 0) {
            return true;
        }
    }
    return false;
}

std::string WindowOptions::usage() {
    // Also given to the parser in parse(). The defaults, limits and settings keys are written out
    // by hand, so a change in apply(), adSettings() or the key tables has to be repeated here.
    return "Usage: lettrail [--data-dir DIR] [--assets DIR] [--server URL] [--scene NAME] "
           "[--window WxH] [--fullscreen] [--seed N] [--script FILE] [--screenshot OUT.png]\n"
           "       [--frame-times N]\n"
           "\n"
           "Plays Lettrail in a window. Mouse or touch: drag across neighbouring letter boxes\n"
           "to spell a word; Escape is the back key, F11 switches fullscreen on and off and M\n"
           "mutes the sound (and brings it back). A minimised game stands still and silent.\n"
           "\n"
           "  --data-dir DIR       keep the player's preferences and progress in DIR (default\n"
           "                       $XDG_DATA_HOME/lettrail, else ~/.local/share/lettrail)\n"
           "  --assets DIR         files in DIR override the packaged assets (scenes, levels)\n"
           "  --server URL         base URL of every server the game talks to (https, or\n"
           "                       http://127.0.0.1:PORT for one on this machine); without\n"
           "                       one the game sends nothing and plays its stored levels\n"
           "  --basics-url URL, --level-file-url URL, --test-level-file-url URL,\n"
           "  --report-url URL, --account-url URL, --config-url URL, --report-code CODE\n"
           "                       one server at a time, and the faulty-level report's code\n"
           "  --scene NAME         the scene to start with (default Loader)\n"
           "  --window WxH         window size in points (default: where the window was left,\n"
           "                       kept in $XDG_STATE_HOME/lettrail/window.json, else the\n"
           "                       largest 9:16 size the screen's usable area holds); the\n"
           "                       1080x1920 canvas is scaled to fit and letterboxed\n"
           "  --fullscreen         start covering the whole screen\n"
           "  --seed N             seed of the random integers (default 1)\n"
           "  --script FILE        run lettrail-sim commands from FILE on the simulated clock,\n"
           "                       offscreen, without sound; stores stay in memory unless\n"
           "                       --data-dir is given (see lettrail-sim --help)\n"
           "  --screenshot OUT.png after the script (or after loading --scene when there is\n"
           "                       no script), write the final frame as a PNG and quit\n"
           "  --frame-times N      with --script or --screenshot: draw every changed frame of\n"
           "                       the script as the window would, then the final frame N\n"
           "                       more times; print the median and slowest time of a\n"
           "                       picture and the slowest first picture after a change\n"
           "  --gdpr applies|none  whether the simulated ad service says the consent rule\n"
           "                       applies (default: applies when played, none in a script)\n"
           "  --ad-fill-rate R     share of simulated ad loads that fill, 0 to 1 (default 1)\n"
           "  --ad-load-frames N   frames a simulated load takes (default 30; 1 in a script)\n"
           "  --ad-show-seconds S  countdown of a simulated interstitial or video (default 5;\n"
           "                       0 in a script: it stays until the script's \"ad\" ends it)\n"
           "  --help               show this text\n"
           "  --version            show the name and version\n"
           "\n"
           "Settings: $XDG_CONFIG_HOME/lettrail/settings.json (else\n"
           "~/.config/lettrail/settings.json) may hold a JSON object with the keys data-dir,\n"
           "assets, server, scene, window, seed, basics-url, level-file-url,\n"
           "test-level-file-url, report-url, report-code, account-url, config-url, gdpr,\n"
           "ad-fill-rate, ad-load-frames and ad-show-seconds (string values); the command\n"
           "line wins. Script runs ignore it.\n"
           "\n"
           "Exit status: 0 when done, 2 for a faulty option, settings file or script line, or\n"
           "when no window can be opened.\n";
}

}  // namespace lettrail
