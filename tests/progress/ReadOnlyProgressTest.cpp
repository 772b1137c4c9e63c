// The game started over a prefs.db it cannot write keeps the player's progress: it plays on the
// stored state and leaves the file as it was.

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/GameFixture.h"

namespace lettrail {
namespace {

class ReadOnlyProgress : public test::GameFixture {};

TEST_F(ReadOnlyProgress, AStoreThatCannotBeWrittenStillGivesThePlayersProgress) {
    boot();
    engine->prefs().setInt("diamonds", 4321);
    engine->prefs().setInt("currentIslandNoTR", 2);
    engine->prefs().setInt("currentLevelNoTR", 4);
    engine->prefs().setInt("currentLevelIndexTR", 3);
    engine.reset();
    // Where SQLite keeps the WAL index there is a folder: the file opens, but cannot be written.
    const std::string index = data.path() + "/prefs.db-shm";
    ASSERT_TRUE(std::filesystem::create_directory(index));

    boot();
    play();
    EXPECT_EQ(perm().diamonds, 4321);
    EXPECT_EQ(perm().currentIslandNo, 2);
    EXPECT_EQ(perm().currentLevelNo, 4);
    const std::string opened =
        "PreferencesStore: cannot open " + data.path() + "/prefs.db for writing";
    const std::vector<std::string> lines = engine->log().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.rfind(opened, 0) == 0; }),
              1);
    perm().levelUp("TR");
    engine.reset();

    std::filesystem::remove(index);
    boot();
    EXPECT_EQ(engine->prefs().getInt("currentLevelNoTR"), 4) << "nothing was written over it";
    EXPECT_FALSE(engine->prefs().hasKey("sessionStart")) << "nor the start counted";
}

}  // namespace
}  // namespace lettrail
