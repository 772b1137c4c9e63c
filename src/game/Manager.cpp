/*
 * Ties a manager's routines and handlers to its lifetime and gives it typed access to its block of
 * the active scene's settings. The readers look the block up on each call and answer a missing or
 * mistyped value with a fallback, so scene data can be incomplete without stopping the game.
 * Object references take the same path and end in a handle.
 */
#include "game/Manager.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/RoutineScheduler.h"
#include "platform/SceneManager.h"

namespace lettrail {

// Both calls select by owner, which is why startRoutine passes this along with the routine.
Manager::~Manager() {
    engine_.routines().stopAll(this);
    engine_.removeAll(this);
}

RoutineHandle Manager::startRoutine(Routine routine) {
    return engine_.routines().start(std::move(routine), this);
}

void Manager::stopRoutine(RoutineHandle handle) {
    engine_.routines().stop(handle);
}

void Manager::log(std::string_view line) const {
    engine_.log().write(line);
}

namespace {
const nlohmann::json& emptyObject() {
    // Static, because settings() returns a reference that must outlive the call.
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}
}  // namespace

const nlohmann::json& Manager::settings() const {
    const Scene* scene = engine_.scenes().activeScene();
    if (!scene) return emptyObject();
    auto it = scene->settings().find(name_);
    if (it == scene->settings().end() || !it->is_object()) return emptyObject();
    return *it;
}

int Manager::intSetting(std::string_view key, int fallback) const {
    auto it = settings().find(key);
    // A number written as 3.0 is not an integer to the JSON library and gives the fallback.
    if (it == settings().end() || !it->is_number_integer()) return fallback;
    return it->get<int>();
}

bool Manager::boolSetting(std::string_view key, bool fallback) const {
    auto it = settings().find(key);
    if (it == settings().end() || !it->is_boolean()) return fallback;
    return it->get<bool>();
}

std::vector<std::string> Manager::stringsSetting(std::string_view key) const {
    std::vector<std::string> out;
    auto it = settings().find(key);
    if (it == settings().end() || !it->is_array()) return out;
    for (const auto& v : *it) {
        // Entries that are not strings are dropped, so the result can be shorter than the array.
        if (v.is_string()) out.push_back(v.get<std::string>());
    }
    return out;
}

ObjectHandle Manager::refOf(std::string_view manager, std::string_view field) const {
    Scene* scene = engine_.scenes().activeScene();
    if (!scene) return {};
    auto block = scene->settings().find(manager);
    if (block == scene->settings().end() || !block->is_object()) return {};
    auto refs = block->find("refs");
    if (refs == block->end() || !refs->is_object()) return {};
    auto it = refs->find(field);
    if (it == refs->end() || !it->is_string()) return {};
    GameObject* object = scene->find(it->get<std::string>());
    // Only a path that finds no object is logged; an absent block or entry gives an empty handle
    // silently.
    if (!object) {
        log("Scene: " + std::string(manager) + "." + std::string(field) +
            " names no object: " + it->get<std::string>());
        return {};
    }
    return object->handle();
}

}  // namespace lettrail
