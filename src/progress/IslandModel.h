#pragma once
// IslandModel: one island of the map as the scene data gives it (settings.IslandManager.islands
// in assets/scenes/shared/islands.json): its number, its picture and its name in the four
// languages of the game.
//
// Traps:
//  - A name is the island's own word only, its theme ("Mutfak", "Kitchen"), as the word lists'
//    islands.map names it; the word for "island" comes from LanguageManager::getAdasi() and is put
//    after it by whoever shows the name.
//  - The scene decides the language, not the player's device: "MainEN" reads nameEN, "MainES"
//    nameES, "MainDE" nameDE and every other scene (the Turkish "Main" among them) name.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/Result.h"

namespace lettrail {

struct IslandModel {
    int id = 0;         ///< 1-based island number, as PermData::currentIslandNo counts
    std::string image;  ///< picture name of the island's art ("island1" .. "island25")
    std::string name;   ///< Turkish
    std::string nameEN;
    std::string nameES;
    std::string nameDE;

    /// The name in the language of `sceneName`.
    std::string getName(std::string_view sceneName) const;
    /// The name in the language of the active game scene; Turkish when no controller runs.
    std::string getName() const;

    /// Reads one entry of the islands list. Every member is required, so an island that would
    /// show an empty name never reaches the map; the error names the missing member.
    static Result<IslandModel> fromJson(const nlohmann::json& entry);
};

}  // namespace lettrail
