// `cmake --install` into a scratch prefix: the installed game plays from its own share/lettrail,
// wherever the prefix is moved, and never reads the source tree's assets.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/Command.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

using test::runCommand;

// The first level's traces, read from the level record the installed simulator prints.
std::string firstLevelTraces(const std::string& sim, const std::string& start) {
    const auto level = runCommand("printf '" + start + "level\\n' | " + sim);
    const auto record = nlohmann::json::parse(level.out, nullptr, false);
    if (record.is_discarded() || !record["level"].is_object()) return "";
    std::string traces;
    for (const auto& word : record["level"]["levelarea"]["lettrails"]) {
        traces += "trace";
        for (const auto& cell : word["mapList"])
            traces += " " + cell.get<std::string>();
        traces += "\\nwait 1\\n";
    }
    return traces;
}

TEST(Install, TheInstalledGamePlaysFromItsOwnFolderWhereverItIsMoved) {
    test::TempDir dir;
    const auto installed =
        runCommand(std::string("'") + LETTRAIL_CMAKE_COMMAND + "' --install '" +
                   LETTRAIL_BUILD_DIR + "' --prefix '" + dir.file("prefix") + "' --component game");
    ASSERT_EQ(installed.status, 0) << installed.err;
    for (const char* file :
         {"bin/lettrail", "bin/lettrail-sim", "share/lettrail/scenes/Main.json",
          "share/lettrail/dataTR.json", "share/man/man1/lettrail.1.gz",
          "share/man/man1/lettrail-sim.1.gz", "share/applications/app.lettrail.game.desktop",
          "share/metainfo/app.lettrail.game.metainfo.xml",
          "share/icons/hicolor/16x16/apps/app.lettrail.game.png",
          "share/icons/hicolor/512x512/apps/app.lettrail.game.png"}) {
        EXPECT_TRUE(std::filesystem::exists(dir.file("prefix/") + file)) << file;
    }
    // The man page is the program's own help.
    const auto page =
        runCommand("zcat '" + dir.file("prefix/share/man/man1/lettrail-sim.1.gz") + "'");
    EXPECT_NE(page.out.find("\\-\\-data\\-dir"), std::string::npos) << page.out;
    EXPECT_NE(page.out.find("lettrail-sim 0.1"), std::string::npos) << page.out;

    // Nothing of the install names its prefix: moved, it still plays.
    std::filesystem::rename(dir.file("prefix"), dir.file("moved"));
    const std::string sim = dir.file("moved/bin/lettrail-sim");
    const std::string start = "scene MainEN\\npress GameButtonManager.startGame\\nwait 3\\n";
    const std::string traces = firstLevelTraces(sim, start);
    ASSERT_FALSE(traces.empty()) << "no first level";
    const auto played = runCommand("printf '" + start + traces + "wait 3\\nprefs\\n' | " + sim);
    ASSERT_EQ(played.status, 0) << played.err;
    const auto prefs =
        nlohmann::json::parse(played.out.substr(played.out.rfind('{')), nullptr, false);
    EXPECT_EQ(prefs.value("currentLevelNoEN", 0), 2) << played.out;

    const std::string shot = dir.file("menu.png");
    const auto window = runCommand("SDL_AUDIODRIVER=dummy '" + dir.file("moved/bin/lettrail") +
                                   "' --scene MainEN --screenshot '" + shot + "'");
    ASSERT_EQ(window.status, 0) << window.err;
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);

    // A copy of the executable away from its assets says where it looked, and plays nothing.
    std::filesystem::create_directories(dir.file("alone/bin"));
    std::filesystem::copy_file(sim, dir.file("alone/bin/lettrail-sim"));
    const auto alone =
        runCommand("printf 'scene MainEN\\n' | '" + dir.file("alone/bin/lettrail-sim") + "'");
    EXPECT_EQ(alone.status, 2);
    EXPECT_EQ(alone.err, "lettrail-sim: the game's assets are not in " +
                             dir.file("alone/share/lettrail") +
                             " (install the game with cmake --install, or give --assets DIR)\n");

    // The installed assets are the ones read: the source tree still has this scene.
    std::filesystem::remove(dir.file("moved/share/lettrail/scenes/MainEN.json"));
    const auto gone = runCommand("printf 'scene MainEN\\n' | " + sim);
    EXPECT_EQ(gone.status, 2);
    EXPECT_NE(gone.err.find("asset not found: scenes/MainEN.json"), std::string::npos) << gone.err;
}

}  // namespace
}  // namespace lettrail
