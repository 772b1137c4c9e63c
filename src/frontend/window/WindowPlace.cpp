/*
 * Decides where the game's window opens and how large it is, and keeps that rectangle between runs
 * as a small JSON object. stateDir picks the folder, load reads and parses the file there, choose
 * weighs the result against the displays' usable areas, and save writes a later rectangle back.
 * Each step is a plain function of its arguments and the file, with no state held between calls.
 */
#include "frontend/window/WindowPlace.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace lettrail {

namespace {

constexpr int kGrip = 100;  // points of a window a display must show for it to count as reachable
constexpr int kSmallest = 100;
constexpr int kLargest = 16384;

}  // namespace

// A usable area of 1920 x 1040 gives 30720 >= 9360, so height limits: the window is 585 x 1040 and
// starts (1920 - 585) / 2 = 667 points in.
WindowPlace WindowPlace::fitted(const WindowPlace& usable) {
    // The side that limits is used whole; the other is rounded down to stay inside.
    const bool wide =
        static_cast<long long>(usable.width) * 16 >= static_cast<long long>(usable.height) * 9;
    const int height = wide ? usable.height : usable.width * 16 / 9;
    const int width = wide ? usable.height * 9 / 16 : usable.width;
    return {usable.x + (usable.width - width) / 2, usable.y + (usable.height - height) / 2, width,
            height};
}

// Each display is judged alone, so slivers on two displays do not add up. A 540 wide window at x
// 1850 overlaps a 1920 wide display by 70 points, too few; without overlap w or h is zero or
// negative.
bool WindowPlace::reachable(const WindowPlace& place, const std::vector<WindowPlace>& displays) {
    for (const WindowPlace& d : displays) {
        const int w = std::min(place.x + place.width, d.x + d.width) - std::max(place.x, d.x);
        const int h = std::min(place.y + place.height, d.y + d.height) - std::max(place.y, d.y);
        if (w >= std::min(kGrip, place.width) && h >= std::min(kGrip, place.height)) return true;
    }
    return false;
}

std::optional<WindowPlace> WindowPlace::choose(const std::optional<WindowPlace>& saved,
                                               const std::vector<WindowPlace>& usableAreas) {
    if (saved && reachable(*saved, usableAreas)) return saved;
    if (usableAreas.empty() || usableAreas.front().width <= 0 || usableAreas.front().height <= 0)
        return std::nullopt;
    return fitted(usableAreas.front());
}

std::string WindowPlace::text() const {
    return nlohmann::json{{"x", x}, {"y", y}, {"width", width}, {"height", height}}.dump() + "\n";
}

std::optional<WindowPlace> WindowPlace::parse(const std::string& text) {
    // With exceptions off, broken text yields a discarded value, which is no object either.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    WindowPlace p;
    for (auto [key, field] : {std::pair{"x", &p.x}, std::pair{"y", &p.y},
                              std::pair{"width", &p.width}, std::pair{"height", &p.height}}) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return std::nullopt;
        const long long v = it->get<long long>();
        // Checked before the narrowing to int. Negative x and y stay legal, for a display left of
        // or above the primary one.
        if (v < -kLargest || v > kLargest) return std::nullopt;
        *field = static_cast<int>(v);
    }
    if (p.width < kSmallest || p.height < kSmallest) return std::nullopt;
    return p;
}

std::string WindowPlace::stateDir(const char* xdgStateHome, const char* home) {
    // A relative value is ignored and HOME is tried instead.
    if (xdgStateHome && xdgStateHome[0] == '/') return std::string(xdgStateHome) + "/lettrail";
    if (home && home[0] != '\0') return std::string(home) + "/.local/state/lettrail";
    return "";
}

std::optional<WindowPlace> WindowPlace::load(const std::string& dir) {
    if (dir.empty()) return std::nullopt;
    std::ifstream file(dir + "/window.json");
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return parse(text.str());
}

void WindowPlace::save(const std::string& dir) const {
    if (dir.empty()) return;
    std::error_code ignored;
    // Only a folder made here gets its mode set; an existing one keeps its own.
    if (!std::filesystem::is_directory(dir, ignored)) {
        std::filesystem::create_directories(dir, ignored);
        ::chmod(dir.c_str(), 0700);
    }
    // Written aside and renamed, so a game killed mid-write leaves the old place, not half a file.
    const std::string path = dir + "/window.json";
    {
        // The inner scope closes the stream, flushing it, before the rename.
        std::ofstream file(path + ".new", std::ios::trunc);
        if (!(file << text())) return;
    }
    std::filesystem::rename(path + ".new", path, ignored);
}

}  // namespace lettrail
