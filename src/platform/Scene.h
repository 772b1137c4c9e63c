#pragma once
// Scene: one loaded scene: its object tree (under a root named after the scene), its scene
// settings as the file gives them, and the templates it declared. Only the stores outlive it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/GameObject.h"

namespace lettrail {

class Scene {
public:
    Scene(std::string name, int number, nlohmann::json settings, std::unique_ptr<GameObject> root,
          std::vector<std::string> templates);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// The scene's number in the build list, or -1 when the list does not have it.
    int number() const { return number_; }
    GameObject& root() { return *root_; }
    const GameObject& root() const { return *root_; }
    /// An object by its path from the root ("normal/Panel/diamondText"); nullptr when none.
    GameObject* find(std::string_view path) const { return root_->find(path); }

    /// The "settings" object of the scene file (an empty object when the file has none).
    const nlohmann::json& settings() const { return *settings_; }
    /// A number setting, or `fallback` when missing or not a number.
    double numberSetting(std::string_view key, double fallback) const;
    /// The templates the scene file declared (all read and checked before the scene started).
    const std::vector<std::string>& templates() const { return templates_; }

    /// Removes the objects destroyed during this frame.
    void collectDestroyed() { root_->collectDestroyed(); }

private:
    std::string name_;
    int number_;
    // Held apart so that the many files that reach the scene for its name or its objects need
    // not parse the whole JSON library.
    std::unique_ptr<nlohmann::json> settings_;
    std::unique_ptr<GameObject> root_;
    std::vector<std::string> templates_;
};

}  // namespace lettrail
