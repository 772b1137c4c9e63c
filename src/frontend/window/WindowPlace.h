#pragma once
// WindowPlace: where the game's window goes on the desktop and how big it is, in window points.
//
//  - A new window is fitted to the usable area of its display (the screen less the panels and
//    docks): the largest portrait 9 : 16 size that fits, centred there.
//  - The place the player last gave it is kept in a small file in the state folder
//    ($XDG_STATE_HOME/lettrail/window.json, else ~/.local/state/lettrail/window.json) and used
//    again, unless no display shows enough of it any more (a monitor unplugged since): a window
//    nobody can reach is worse than a fitted one.
// Pure arithmetic and text, so the choice is tested without a display.

#include <optional>
#include <string>
#include <vector>

namespace lettrail {

struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    /// The largest 9 : 16 window inside `usable`, centred in it.
    static WindowPlace fitted(const WindowPlace& usable);
    /// True when some display shows at least 100 × 100 points of `place` (all of it when it is
    /// smaller), enough to grab and move it.
    static bool reachable(const WindowPlace& place, const std::vector<WindowPlace>& displays);
    /// The place to open at: `saved` when reachable, else fitted to the first usable area (the
    /// primary display's); nullopt when there is no display to fit to.
    static std::optional<WindowPlace> choose(const std::optional<WindowPlace>& saved,
                                             const std::vector<WindowPlace>& usableAreas);

    /// The file's text, and back; nullopt for text that is not a place (a damaged file is
    /// forgotten, never an error).
    std::string text() const;
    static std::optional<WindowPlace> parse(const std::string& text);

    /// The game's state folder: $XDG_STATE_HOME (absolute) or $HOME/.local/state, then
    /// lettrail; empty when neither variable helps.
    static std::string stateDir(const char* xdgStateHome, const char* home);
    /// Reads the kept place from `dir` (nullopt when none or damaged) and writes it there
    /// (creating the folder 0700); a write that fails is left unsaid: the place is a comfort.
    static std::optional<WindowPlace> load(const std::string& dir);
    void save(const std::string& dir) const;

    bool operator==(const WindowPlace&) const = default;
};

}  // namespace lettrail
