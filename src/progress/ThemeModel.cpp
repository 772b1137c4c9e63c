/*
 * Turns one entry of the scene's themes list into a checked theme and picks its display name by
 * scene. Reading stops at the first required member that is missing or unusable and returns an
 * error instead of a half-filled theme. The run-time `locked` flag is not read and starts false.
 */
#include "progress/ThemeModel.h"

#include <tuple>

#include <nlohmann/json.hpp>

#include "game/GlobalManager.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"

namespace lettrail {

std::string ThemeModel::getName(std::string_view sceneName) const {
    if (sceneName == "MainEN") return nameEN;
    if (sceneName == "MainDE") return nameDE;
    if (sceneName == "MainES") return nameES;
    return name;
}

std::string ThemeModel::getName() const {
    // Without a GlobalManager the scene name is empty, matches none of the language scenes and so
    // yields `name`.
    GlobalManager* g = GlobalManager::instance();
    return getName(g ? g->engine().scenes().activeSceneName() : std::string());
}

Result<ThemeModel> ThemeModel::fromJson(const nlohmann::json& entry) {
    if (!entry.is_object()) return Result<ThemeModel>::failure("a theme is not an object");
    ThemeModel theme;
    // Accepts JSON integers only: 3 passes, while 3.0 and "3" are refused and leave the field
    // untouched.
    auto number = [&](const char* key, int& field) {
        auto it = entry.find(key);
        if (it == entry.end() || !it->is_number_integer()) return false;
        field = it->get<int>();
        return true;
    };
    if (!number("id", theme.id)) {
        return Result<ThemeModel>::failure("a theme has no whole-number \"id\"");
    }
    // The id is read first so that later errors can say which theme failed, as in "theme 7 has a
    // negative price".
    const std::string which = "theme " + std::to_string(theme.id);
    for (const char* key : {"checkpointIsland", "diamond"}) {
        // The first letter picks the target field, which works only while this list holds these
        // two keys.
        if (!number(key, key[0] == 'c' ? theme.checkpointIsland : theme.diamond)) {
            return Result<ThemeModel>::failure(which + " has no whole-number \"" + key + "\"");
        }
    }
    if (theme.diamond < 0) return Result<ThemeModel>::failure(which + " has a negative price");
    // The third value marks required texts. An empty required text is refused like a missing one,
    // while an absent or non-text island caption just stays empty.
    for (auto [key, field, required] : {std::tuple{"image", &theme.image, true},
                                        {"name", &theme.name, true},
                                        {"nameEN", &theme.nameEN, true},
                                        {"nameDE", &theme.nameDE, true},
                                        {"nameES", &theme.nameES, true},
                                        {"island", &theme.island, false},
                                        {"islandEN", &theme.islandEN, false},
                                        {"islandES", &theme.islandES, false},
                                        {"islandDE", &theme.islandDE, false}}) {
        auto it = entry.find(key);
        const bool text = it != entry.end() && it->is_string();
        if (text) *field = it->get<std::string>();
        if (required && (!text || field->empty())) {
            return Result<ThemeModel>::failure(which + " has no text \"" + key + "\"");
        }
    }
    return theme;
}

}  // namespace lettrail
