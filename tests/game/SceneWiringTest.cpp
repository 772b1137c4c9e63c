// Every name a packaged scene file uses is wired: each button operation, input-field submit
// operation and panel back-key operation of the scene's objects and of the templates it uses is
// registered once the scene has booted, and booting it logs no missing object or reference.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/AssetStore.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/TemplateLibrary.h"
#include "support/GameFixture.h"

namespace lettrail {
namespace {

void collectOperations(const GameObject& o, std::set<std::string>& out) {
    if (const ButtonPart* b = o.button(); b && !b->operation.empty()) out.insert(b->operation);
    if (const InputFieldPart* in = o.inputField(); in && !in->submitOperation.empty())
        out.insert(in->submitOperation);
    // What the back key calls for a panel is as much the scene's wiring as a button.
    if (const PanelPart* p = o.panel(); p && p->back == PanelPart::Back::Operation)
        out.insert(p->operation);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        collectOperations(*o.child(i), out);
}

/// Every packaged template's name ("theme/temarow"), from the packaged templates folder.
std::vector<std::string> packagedTemplates() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(AssetStore::defaultPackagedDir()) / "templates";
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        fs::path relative = fs::relative(entry.path(), dir);
        relative.replace_extension();
        names.push_back(relative.generic_string());
    }
    return names;
}

/// The text of a scene's file and of the shared parts it includes.
std::string sceneText(const AssetStore& assets, const std::string& scene) {
    auto text = assets.read("scenes/" + scene + ".json");
    if (!text) return "";
    std::string all = text.value();
    const auto doc = nlohmann::json::parse(all);
    if (auto inc = doc.find("include"); inc != doc.end()) {
        for (const auto& part : *inc) {
            if (auto shared = assets.read("scenes/" + part.get<std::string>() + ".json"))
                all += shared.value();
        }
    }
    return all;
}

/// Log lines that say a scene names something that is not there.
bool missingSomething(const std::string& line) {
    for (const char* mark :
         {"Button: no operation", "names no object", "has no object", "has no manager object",
          "cannot load scene", "AlertAnimator.objects"}) {
        if (line.find(mark) != std::string::npos) return true;
    }
    return false;
}

class SceneWiring : public test::GameFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(SceneWiring, EveryNamedOperationIsRegisteredAndNothingIsMissing) {
    const std::string sceneName = GetParam();
    boot();
    Status loaded = engine->scenes().loadScene(sceneName);
    ASSERT_TRUE(loaded) << (loaded ? "" : loaded.error().message);
    seconds(3);  // start-up, the consent question and the basics' answer

    std::set<std::string> operations;
    collectOperations(engine->scenes().activeScene()->root(), operations);
    const std::vector<std::string> templates = packagedTemplates();
    ASSERT_FALSE(templates.empty());
    // The templates the scene uses: named in its files (objects and settings) or made by its
    // managers while it booted.
    const std::string files = sceneText(engine->assets(), sceneName);
    ASSERT_FALSE(files.empty());
    for (const std::string& name : templates) {
        if (files.find('"' + name + '"') == std::string::npos &&
            !engine->templates().isLoaded(name))
            continue;
        auto proto = engine->templates().prototype(name);
        ASSERT_TRUE(proto) << name << ": " << (proto ? "" : proto.error().message);
        collectOperations(*proto.value(), operations);
    }
    for (const std::string& op : operations) {
        // A Loader scene button that names a game scene's operation would be as dead as a
        // missing one: each scene has to answer its own.
        EXPECT_TRUE(engine->hasOperation(op))
            << sceneName << ": nothing registers \"" << op << "\"";
    }
    for (const std::string& line : engine->log().lines()) {
        EXPECT_FALSE(missingSomething(line)) << sceneName << ": " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(PackagedScenes, SceneWiring,
                         ::testing::Values("Loader", "Main", "MainEN", "MainES", "MainDE"));

}  // namespace
}  // namespace lettrail
