#pragma once
// ThemeModel: one board theme as the scene data gives it (settings.ThemeManager.themes): its id,
// the island from which it is free, its picture (both the tile of the themes screen and the board
// background), its name in the four languages and its price in diamonds.
//
// Traps:
//  - `locked` is run-time state, set by each ThemeManager::initList and cleared when the theme
//    is bought; the new-theme alert fires for the themes still locked at the last rebuild.
//  - The island captions are kept as data but never shown: the list builds its caption from
//    `checkpointIsland`.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/Result.h"

namespace lettrail {

struct ThemeModel {
    int id = 0;                ///< theme number; the ids 5 and 10 take the red word count
    int checkpointIsland = 1;  ///< island number from which the theme is free
    std::string image;         ///< picture name ("theme1" .. )
    std::string name;          ///< Turkish
    std::string nameEN;
    std::string nameDE;
    std::string nameES;
    std::string island;  ///< Turkish island caption (not shown)
    std::string islandEN;
    std::string islandES;
    std::string islandDE;
    int diamond = 0;      ///< price in diamonds
    bool locked = false;  ///< run-time: shown as locked

    /// The name in the language of `sceneName` ("MainEN" nameEN, "MainDE" nameDE, "MainES"
    /// nameES, any other name).
    std::string getName(std::string_view sceneName) const;
    /// The name in the language of the active game scene; Turkish when no controller runs.
    std::string getName() const;

    /// Reads one entry of the themes list: id, checkpointIsland, image, the four names and the
    /// price are required (the island captions are not); the error names the missing member.
    static Result<ThemeModel> fromJson(const nlohmann::json& entry);
};

}  // namespace lettrail
