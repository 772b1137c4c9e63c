/*
 * Builds an island from one JSON entry, stopping at the first member that is missing or unusable,
 * and picks among its four names by exact scene name.
 */
#include "progress/IslandModel.h"

#include <nlohmann/json.hpp>

#include "game/GlobalManager.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"

namespace lettrail {

std::string IslandModel::getName(std::string_view sceneName) const {
    if (sceneName == "MainEN") return nameEN;
    if (sceneName == "MainDE") return nameDE;
    if (sceneName == "MainES") return nameES;
    return name;
}

std::string IslandModel::getName() const {
    GlobalManager* g = GlobalManager::instance();
    // Without a manager the empty scene name matches none of the three comparisons, so name is
    // returned.
    return getName(g ? g->engine().scenes().activeSceneName() : std::string());
}

Result<IslandModel> IslandModel::fromJson(const nlohmann::json& entry) {
    if (!entry.is_object()) return Result<IslandModel>::failure("an island is not an object");
    IslandModel island;
    auto id = entry.find("id");
    if (id == entry.end() || !id->is_number_integer()) {
        return Result<IslandModel>::failure("an island has no whole-number \"id\"");
    }
    island.id = id->get<int>();
    // The list takes its element type from the first pair, so whichever entry stands first must
    // spell out std::pair.
    for (auto [key, field] : {std::pair{"image", &island.image},
                              {"name", &island.name},
                              {"nameEN", &island.nameEN},
                              {"nameES", &island.nameES},
                              {"nameDE", &island.nameDE}}) {
        auto it = entry.find(key);
        // is_string() must come before get, which throws on another type. With id 7 and an empty
        // nameDE the error reads: island 7 has no text "nameDE".
        if (it == entry.end() || !it->is_string() || it->get<std::string>().empty()) {
            return Result<IslandModel>::failure("island " + std::to_string(island.id) +
                                                " has no text \"" + key + "\"");
        }
        *field = it->get<std::string>();
    }
    return island;
}

}  // namespace lettrail
