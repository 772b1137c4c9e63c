// Scene and template files that would exhaust the stack or the memory: too deep, too large or of
// too many objects. Each is refused with the error naming the file, and the running scene stays.

#include <gtest/gtest.h>

#include <string>

#include "platform/AssetStore.h"
#include "platform/Log.h"
#include "platform/ObjectReader.h"
#include "platform/SceneManager.h"
#include "platform/TemplateLibrary.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

// The result is valid JSON, lists within lists around an empty one, so depth is the only reason to
// refuse it.
std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// A list of `count` plain objects, as the members of "objects" or "children".
std::string objects(std::size_t count) {
    std::string list;
    // The comma goes in front of each object but the first: a count of 2 gives
    // {"name":"o0"},{"name":"o1"}. The caller adds the surrounding brackets.
    for (std::size_t i = 0; i < count; ++i)
        list += (i ? ",{\"name\":\"o" : "{\"name\":\"o") + std::to_string(i) + "\"}";
    return list;
}

class SceneLimits : public ::testing::Test {
protected:
    SceneLimits() {
        dir.write("scenes/index.json", R"({"Loader": 0})");
        dir.write("scenes/Loader.json", R"({"objects": [{"name": "bar"}]})");
        EXPECT_TRUE(scenes.loadScene("Loader"));
    }

    // Loads scenes/Hostile.json holding `text`; the error, or "" when it loaded.
    std::string load(const std::string& text) {
        dir.write("scenes/Hostile.json", text);
        // Templates are cleared before each load so that no case depends on what an earlier one
        // left in the library.
        templates.clear();
        Status loaded = scenes.loadScene("Hostile");
        return loaded ? "" : loaded.error().message;
    }

    // The members are built in this order and depend on it: the store needs the folder's path, the
    // library needs the store, and the scene manager needs all of them.
    test::TempDir dir;
    Log log;
    AssetStore assets{dir.path()};
    TemplateLibrary templates{assets};
    SceneManager scenes{assets, templates, log};
};

TEST_F(SceneLimits, HostileFilesAreRefusedNamingTheFileAndTheSceneStays) {
    const std::string tooDeep = "not valid JSON: nested deeper than 256 levels at byte ";
    dir.write("scenes/shared/deep.json", R"({"settings": {"x": )" + nested(100000) + "}}");
    dir.write("templates/deep.json", R"({"name": "t", "children": )" + nested(100000) + "}");
    // 999 children plus the template's own root make 1000 objects for each use.
    dir.write("templates/wide.json", R"({"name": "w", "children": [)" + objects(999) + "]}");
    dir.write("scenes/shared/many.json", R"({"objects": [)" + objects(30000) + "]}");
    std::string copies;
    // Fifty copies use up 50 * 1000 = 50000 objects exactly, so the refusal is expected at the
    // 51st, index 50.
    for (int i = 0; i < 51; ++i)
        copies += std::string(i ? "," : "") + R"({"name": "c", "template": "wide"})";

    // Messages for depth errors stop before the byte offset. The accepted row has 200 lists inside
    // two objects, 202 levels against a limit of 256. In the last row the included part counts
    // first: 30000 plus 20000 fill the budget, and the object at index 20000 is one too many.
    const struct {
        const char* what;
        std::string text;
        std::string message;  // "" when the scene loads
    } cases[] = {
        {"settings nested 100 000 deep", R"({"settings": {"x": )" + nested(100000) + "}}",
         "scenes/Hostile.json: " + tooDeep},
        {"objects nested 100 000 deep", R"({"objects": )" + nested(100000) + "}",
         "scenes/Hostile.json: " + tooDeep},
        {"an include nested 100 000 deep", R"({"include": "shared/deep"})",
         "scenes/Hostile.json: $.include: scenes/shared/deep.json: " + tooDeep},
        {"a template nested 100 000 deep", R"({"templates": ["deep"]})",
         "scenes/Hostile.json: $.templates[0]: templates/deep.json: " + tooDeep},
        {"nested 200 deep, within the limit", R"({"settings": {"x": )" + nested(200) + "}}", ""},
        {"50 000 objects", R"({"objects": [)" + objects(50000) + "]}", ""},
        {"50 001 objects", R"({"objects": [)" + objects(50001) + "]}",
         "scenes/Hostile.json: $.objects[50000]: more than 50000 objects"},
        {"51 copies of a template of 1000 objects", R"({"objects": [)" + copies + "]}",
         "scenes/Hostile.json: $.objects[50]: more than 50000 objects"},
        {"a part and the scene over the budget together",
         R"({"include": "shared/many", "objects": [)" + objects(20001) + "]}",
         "scenes/Hostile.json: $.objects[20000]: more than 50000 objects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = load(c.text);
        if (c.message.empty()) {
            EXPECT_EQ(error, "");
            // The accepted file has replaced the running scene, so Loader is brought back for the
            // next row, which expects it to be active.
            ASSERT_TRUE(scenes.loadScene("Loader"));
        } else {
            // Only the beginning is compared, which leaves out the offset at the end.
            EXPECT_EQ(error.substr(0, c.message.size()), c.message) << error.substr(0, 300);
            EXPECT_EQ(scenes.activeSceneName(), "Loader");
        }
    }
}

TEST_F(SceneLimits, FilesOverTheSizeCapAreRefusedBeforeTheyAreRead) {
    // Blanks after the closing brace are valid JSON, so the size alone can cause the refusal.
    const std::string padding(ObjectReader::kMaxFileBytes, ' ');
    // The scene text is 15 characters long. The template text has 13, and the two extra blanks
    // added below bring it to the same total.
    const std::string bytes = std::to_string(ObjectReader::kMaxFileBytes + 15);
    const std::string cap = std::to_string(ObjectReader::kMaxFileBytes);
    EXPECT_EQ(
        load(R"({"objects": []})" + padding),
        "scenes/Hostile.json: " + bytes + " bytes, more than the " + cap + " this file may have");
    dir.write("templates/big.json", R"({"name": "b"})" + padding + "  ");
    EXPECT_EQ(load(R"({"templates": ["big"]})"),
              "scenes/Hostile.json: $.templates[0]: templates/big.json: " + bytes +
                  " bytes, more than the " + cap + " this file may have");
    EXPECT_EQ(scenes.activeSceneName(), "Loader");
    // Dropping 15 blanks makes up for the 15 characters of text, so the file has exactly the
    // allowed size and must load.
    EXPECT_TRUE(load(R"({"objects": []})" + padding.substr(15)).empty()) << "at the cap exactly";
}

}  // namespace
}  // namespace lettrail
