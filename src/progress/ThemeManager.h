#pragma once
// ThemeManager: the board backgrounds. It keeps the set of bought themes and the selected one in
// the preferences, builds the themes screen (two tiles a row, each selected, available or
// locked), buys and selects themes, puts the selected picture on `bg` (which
// GlobalManager::initLevel copies to the board's background), tells the colour of the
// word-count label on it, and raises the new-theme alert when a move to a new island frees one.
//
// Stored keys (strings): "unlockedThemes", "-" id "-" for each bought theme in the order bought
// (themes 3 and 7 give "-3--7-"), and "selectedId", the decimal id of the selected theme ("1"
// when absent). Membership is a test for "-" id "-", so -1- is not found in -11-.
//
// A theme is available when bought or when PermData::currentIslandNo >= its checkpointIsland;
// otherwise locked. The selected theme always shows as selected.
//
// Traps:
//  - Buying never selects: the player presses the tile's select button afterwards.
//  - Buying writes the balance and the bought set in one store transaction.
//  - The word count is drawn on a plate (`wordCountPlate`): dark under the white count, white
//    under the red one of the themes 5 and 10, so it reads on every backdrop.
//  - Selecting keeps the list where the player scrolled it; only opening the screen starts it
//    at the top.
//  - The themes list must hold pairs; a lone last theme gets a row with an empty right tile
//    and one log line.

#include <map>
#include <string>
#include <vector>

#include "game/Manager.h"
#include "platform/Color.h"
#include "platform/ObjectHandle.h"
#include "progress/ThemeModel.h"

namespace lettrail {

class ThemeManager : public Manager {
public:
    static constexpr const char* kName = "ThemeManager";
    /// Word-count colour on the themes 5 and 10.
    static constexpr Color kRedWordCount{0.7830189f, 0.1497324f, 0.114498f, 1};

    explicit ThemeManager(Engine& engine) : Manager(engine, kName) {}
    /// Creation: the scene objects and the themes list from the scene settings.
    void awake() override;
    /// Scene start: loadData().
    void start() override;

    // --- fields, in declaration order -----------------------------------------------------------
    ObjectHandle bg;         ///< picture that shows the selected theme
    ObjectHandle container;  ///< column that receives the rows
    std::string rowTemplate = "theme/temarow";
    std::string emptyRow = "theme/emptyrow";
    ObjectHandle diamondText;     ///< balance label of the themes screen; shaken when short
    ObjectHandle wordCountPlate;  ///< the plate under the board's word count
    std::string unlockedThemes;
    std::string selectedId;
    std::vector<ThemeModel> themes;
    std::string areaTitle;  ///< not used
    /// Theme by id, rebuilt by initList: an index into `themes`.
    std::map<int, std::size_t> temaTable;

    // --- operations -----------------------------------------------------------------------------
    /// Reads both keys and puts the selected theme's picture on `bg`.
    void loadData();
    /// Writes both keys.
    void saveData();
    /// Rebuilds the themes screen's list from the current state, scrolled to its top.
    void initList();
    /// Destroys every row of the list.
    void clearList();
    /// Buys theme `id` for `price` diamonds: the balance label shakes when the balance is short;
    /// otherwise the tile's unlock button and lock go, its select button shows.
    void activateTheme(int id, int price, const ObjectHandle& unlockButton,
                       const ObjectHandle& selectButton, const ObjectHandle& lockIcon);
    /// Selects theme `id`, stores it and rebuilds the list where the player had scrolled it.
    void selectTheme(int id);
    /// Red on the themes 5 and 10, white on every other.
    Color getWordCountColor() const;
    /// The plate under the word count: white under the red count, a dark navy under the white.
    Color getWordCountPlateColor() const;
    /// After a move to a new island: the new-theme alert when a theme still shown as locked is
    /// now free (once per move, however many it frees); those themes count as unlocked from now.
    void checkForThemeActivation();

    /// True when theme `id` is in the bought set.
    bool isBought(int id) const;

private:
    /// The tile's state for the simulator: "selected", "available" or "locked".
    std::string stateOf(const ThemeModel& theme) const;
    bool isFree(const ThemeModel& theme) const;
    void fillTile(GameObject& tile, std::size_t index);
    void rebuildList();
    void showPicture(const std::string& picture);
    void publishState(nlohmann::json& out) const;
};

}  // namespace lettrail
