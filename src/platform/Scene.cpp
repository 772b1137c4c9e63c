/*
 * Takes over a scene's already built tree, settings and template names, and reads numbers out of
 * the settings, where integers and fractions both come back as double.
 */
#include "platform/Scene.h"

#include <nlohmann/json.hpp>

namespace lettrail {

Scene::Scene(std::string name, int number, nlohmann::json settings,
             std::unique_ptr<GameObject> root, std::vector<std::string> templates)
    : name_(std::move(name)),
      number_(number),
      settings_(std::make_unique<nlohmann::json>(std::move(settings))),
      root_(std::move(root)),
      templates_(std::move(templates)) {}

double Scene::numberSetting(std::string_view key, double fallback) const {
    auto it = settings_->find(key);
    // A quoted "3" is a string and gives the fallback.
    if (it == settings_->end() || !it->is_number()) return fallback;
    return it->get<double>();
}

Scene::~Scene() = default;

}  // namespace lettrail
