/*
 * Loads scenes from small JSON files written to a temporary folder and checks the objects built
 * from them, the moment of switching and the errors. An AssetStore reads the files, a
 * TemplateLibrary draws on it, and the SceneManager uses both, so a test goes through the whole
 * chain. Outside a frame loadScene switches at once; between beginFrame and endFrame the switch
 * waits for the end. Malformed files come from a table, and a refused load must leave the active
 * scene alone. The last test checks the asset folders by themselves.
 */
#include "platform/SceneManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/AssetStore.h"
#include "platform/Log.h"
#include "platform/TemplateLibrary.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

// The members are built before the constructor's body writes the files, so the manager starts on a
// folder without an index and has to read it later, when a scene is asked for.
class SceneFiles : public ::testing::Test {
protected:
    SceneFiles() {
        // Maps scene names to the numbers used by loadSceneAsync and Scene::number(). Here 1 is
        // "Main", and 7 is left out for the failing case.
        dir.write("scenes/index.json", R"({"Loader": 0, "Main": 1, "MainEN": 3})");
        dir.write("templates/ui/star.json",
                  R"({"name": "star", "rect": {"w": 10, "h": 10}, "image": {"color": "#FFCC00"},
                      "children": [{"name": "glow", "group": {"alpha": 0.5}}]})");
        dir.write("scenes/Main.json", R"({
            "settings": {"checkPointLevelCount": 3, "islands": ["a", "b"]},
            "templates": ["ui/star"],
            "objects": [
              {"name": "menu", "rect": {"w": 300, "h": 100}, "layout": {"kind": "row"},
               "children": [
                 {"name": "play", "rect": {"w": 100, "h": 50},
                  "button": {"operation": "GameButtonManager.startGame"},
                  "text": {"value": "Oyna", "color": [1, 1, 1]}},
                 {"name": "bonus", "template": "ui/star", "pos": [5, 6],
                  "children": [{"name": "extra"}]}
               ]}
            ]})");
        dir.write("scenes/Loader.json",
                  R"({"objects": [{"name": "bar", "slider": {"value": 0}}]})");
    }

    test::TempDir dir;
    Log log;
    // Each of these three is built from members above it, so their order matters for construction
    // and, in reverse, for destruction.
    AssetStore assets{dir.path()};
    TemplateLibrary templates{assets};
    SceneManager scenes{assets, templates, log};
};

TEST_F(SceneFiles, LoadsObjectsPartsSettingsAndTemplates) {
    ASSERT_TRUE(scenes.loadScene("Main"));
    Scene* scene = scenes.activeScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scenes.activeSceneName(), "Main");
    EXPECT_EQ(scene->number(), 1);
    EXPECT_EQ(scene->numberSetting("checkPointLevelCount", 0), 3);
    EXPECT_EQ(scene->settings()["islands"].size(), 2u);

    GameObject* play = scene->find("menu/play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->button()->operation, "GameButtonManager.startGame");
    EXPECT_EQ(play->text()->text, "Oyna");
    // The value fits a row that starts at the left edge of its parent, measured between centres:
    // the menu is 300 wide, so -150 plus half of the button's 100 gives -100.
    EXPECT_FLOAT_EQ(play->localPosition().x, -100) << "the row layout placed it";

    GameObject* bonus = scene->find("menu/bonus");
    ASSERT_NE(bonus, nullptr);
    // The object in the scene gives no image of its own, so this colour can only come from the
    // template.
    EXPECT_EQ(bonus->image()->color, *Color::fromHex("#FFCC00"));
    EXPECT_EQ(bonus->child(0)->name(), "glow") << "template children come first";
    EXPECT_EQ(bonus->child(1)->name(), "extra");
    // Checks y alone, since the row layout of the parent decides where the object goes along x.
    EXPECT_FLOAT_EQ(bonus->localPosition().y, 6);
}

TEST_F(SceneFiles, LoadingDestroysTheOldScene) {
    ASSERT_TRUE(scenes.loadScene("Main"));
    // A handle, unlike a raw pointer, can be asked whether its object still exists. It must turn
    // false once the scene is gone.
    ObjectHandle play = scenes.activeScene()->find("menu/play")->handle();
    std::vector<std::string> seen;
    // Set after "Main" was loaded, so its start is not recorded. The old scene must be reported as
    // ending before the new one starts.
    scenes.setHooks({.unloading = [&](Scene& s) { seen.push_back("end " + s.name()); },
                     .started = [&](Scene& s) { seen.push_back("start " + s.name()); }});
    ASSERT_TRUE(scenes.loadScene("Loader"));
    EXPECT_FALSE(play);
    EXPECT_EQ(seen, (std::vector<std::string>{"end Main", "start Loader"}));
}

TEST_F(SceneFiles, LoadDuringAFrameSwitchesAtItsEnd) {
    ASSERT_TRUE(scenes.loadScene("Main"));
    scenes.beginFrame();
    // Success means the request was accepted: the old scene stays active until endFrame.
    ASSERT_TRUE(scenes.loadScene("Loader"));
    EXPECT_EQ(scenes.activeSceneName(), "Main") << "code of the old scene may still be running";
    scenes.endFrame();
    EXPECT_EQ(scenes.activeSceneName(), "Loader");
}

TEST_F(SceneFiles, AsyncLoadByNumberReportsProgress) {
    ASSERT_TRUE(scenes.loadScene("Loader"));
    auto load = scenes.loadSceneAsync(1);
    std::vector<float> progress{load->progress};
    // Stops after 4 frames, so a load that does not finish fails the test instead of hanging it.
    for (int frame = 0; frame < 4 && !load->done; ++frame) {
        scenes.beginFrame();
        scenes.update();
        progress.push_back(load->progress);
        scenes.endFrame();
    }
    EXPECT_TRUE(load->done);
    EXPECT_FALSE(load->error);
    EXPECT_EQ(load->sceneName, "Main");
    EXPECT_EQ(scenes.activeSceneName(), "Main");
    // The starting 0 and two frames. Progress is noted before endFrame, so the 1 reached at the
    // end of the second frame is missing here and is checked on its own below.
    EXPECT_EQ(progress, (std::vector<float>{0, 0.9f, 0.9f}));
    EXPECT_FLOAT_EQ(load->progress, 1);

    // A number that is not in the index is reported through the returned operation, with done and
    // error both set, and the active scene stays.
    auto missing = scenes.loadSceneAsync(7);
    scenes.update();
    EXPECT_TRUE(missing->done);
    EXPECT_TRUE(missing->error);
    EXPECT_EQ(scenes.activeSceneName(), "Main");
}

struct Malformed {
    const char* what;
    const char* sceneText;
    const char* message;  // expected to appear in the error
    // GoogleTest finds this by argument lookup and prints the short title instead of the raw bytes
    // of the struct.
    friend void PrintTo(const Malformed& m, std::ostream* os) { *os << m.what; }
};

class MalformedScene : public SceneFiles, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedScene, IsRefusedNamingFileAndPathAndNothingChanges) {
    // Gives the manager a working scene first, so there is something that a failed load could
    // wrongly replace.
    ASSERT_TRUE(scenes.loadScene("Loader"));
    // Used by the rows that name them: one template with a width of the wrong type, and two that
    // refer to each other in a cycle.
    dir.write("templates/bad.json", R"({"name": "bad", "rect": {"w": "wide"}})");
    dir.write("templates/loopA.json", R"({"name": "a", "template": "loopB"})");
    dir.write("templates/loopB.json", R"({"name": "b", "template": "loopA"})");
    dir.write("scenes/Broken.json", GetParam().sceneText);
    Status s = scenes.loadScene("Broken");
    ASSERT_FALSE(s);
    // Looks for a part of the message, so a row may give the full text or just the path to the bad
    // member.
    EXPECT_NE(s.error().message.find(GetParam().message), std::string::npos) << s.error().message;
    EXPECT_EQ(scenes.activeSceneName(), "Loader");
    // rfind with position 0 can match only at the start, which makes this a test for the prefix.
    EXPECT_TRUE(log.lines().back().rfind("SceneManager: cannot load scene: ", 0) == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MalformedScene,
    ::testing::Values(
        Malformed{"not json", R"({"objects": [)", "scenes/Broken.json: not valid JSON"},
        Malformed{"top not object", R"([1])", "scenes/Broken.json: $: expected an object"},
        Malformed{"unknown top", R"({"object": []})",
                  "scenes/Broken.json: $.object: unknown member"},
        Malformed{"objects not list", R"({"objects": {}})", "$.objects: expected a list"},
        Malformed{"missing name", R"({"objects": [{"rect": {"w": 1, "h": 1}}]})",
                  "scenes/Broken.json: $.objects[0]: missing member \"name\""},
        Malformed{"bad number", R"({"objects": [{"name": "a", "rect": {"w": "x"}}]})",
                  "scenes/Broken.json: $.objects[0].rect.w: expected a number"},
        Malformed{"deep unknown member",
                  R"({"objects": [{"name": "a", "children": [{"name": "b", "txt": {}}]}]})",
                  "scenes/Broken.json: $.objects[0].children[0].txt: unknown member"},
        Malformed{"minimum above the size",
                  R"({"objects": [{"name": "a", "text": {"size": 30, "minSize": 40}}]})",
                  "$.objects[0].text.minSize: expected a size above 0 and not above \"size\""},
        Malformed{"no minimum", R"({"objects": [{"name": "a", "text": {"minSize": 0}}]})",
                  "$.objects[0].text.minSize"},
        Malformed{"bad colour", R"({"objects": [{"name": "a", "image": {"color": "#12"}}]})",
                  "$.objects[0].image.color: expected a colour"},
        Malformed{"slash in name", R"({"objects": [{"name": "a/b"}]})", "$.objects[0].name"},
        Malformed{"bad layout kind", R"({"objects": [{"name": "a", "layout": {"kind": "grid"}}]})",
                  "$.objects[0].layout.kind"},
        Malformed{"missing template", R"({"objects": [{"name": "a", "template": "nope"}]})",
                  "$.objects[0].template: asset not found: templates/nope.json"},
        Malformed{"malformed template", R"({"templates": ["bad"]})",
                  "$.templates[0]: templates/bad.json: $.rect.w: expected a number"},
        Malformed{"template cycle", R"({"templates": ["loopA"]})", "uses itself"},
        Malformed{"unsafe template name", R"({"templates": ["../scenes/Main"]})",
                  "not a template name"},
        Malformed{"settings not object", R"({"settings": 3})", "$.settings: expected an object"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "not json"
        // becomes "not_json". The titles in the table must stay distinct after this change.
        std::string name = info.param.what;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(SceneFiles, UnknownOrUnsafeSceneNamesAreRefused) {
    EXPECT_FALSE(scenes.loadScene("Nowhere"));
    // Leads back to the existing Main.json when followed from the scenes folder, so it has to be
    // refused for its form and not for a missing file.
    EXPECT_FALSE(scenes.loadScene("../scenes/Main"));
    EXPECT_FALSE(scenes.loadScene(""));
    EXPECT_EQ(scenes.activeScene(), nullptr);
}

TEST(AssetStore, OverrideFolderWinsAndPathsStayInside) {
    // dataTR.json is in both folders and must come from the override. dataEN.json is only in the
    // packaged one, which serves as the fallback for each file separately.
    test::TempDir packaged, override;
    packaged.write("dataTR.json", "packaged");
    packaged.write("dataEN.json", "packaged EN");
    override.write("dataTR.json", "override");
    AssetStore assets(packaged.path(), override.path());
    EXPECT_EQ(assets.read("dataTR.json").value(), "override");
    EXPECT_EQ(assets.read("dataEN.json").value(), "packaged EN");
    // A path that climbs up, an absolute one, one with an empty part and a missing file all end as
    // errors instead of content.
    EXPECT_FALSE(assets.read("../etc/passwd"));
    EXPECT_FALSE(assets.read("/etc/passwd"));
    EXPECT_FALSE(assets.read("a//b"));
    EXPECT_FALSE(assets.read("missing.json"));
}

}  // namespace
}  // namespace lettrail
