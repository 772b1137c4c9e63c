// What the window game does with the player's data and its own log: a folder it cannot keep a
// game in is said on stderr (and ends the start when the player named it), the folder and the
// preferences file are the player's alone, and the log goes to a bounded file.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "frontend/window/DataFolderCheck.h"
#include "frontend/window/LogFile.h"
#include "support/Command.h"
#include "support/LaptopScreen.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

unsigned modeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

std::string readAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(DataFolderCheck, SaysWhatIsWrongAndMakesTheFolderAndPreferencesPrivate) {
    test::TempDir root;
    std::ofstream(root.file("afile")) << "x";
    std::filesystem::create_directories(root.file("prefsIsAFolder/prefs.db"));
    struct Case {
        std::string dir;
        const char* error;  // nullptr: usable
    };
    for (const Case& c : {
             Case{root.file("afile"), "is a file, not a folder"},
             Case{root.file("afile/below"), "cannot create"},
             Case{root.file("prefsIsAFolder"), "prefs.db is not a file"},
             Case{root.file("new/nested"), nullptr},
         }) {
        const Status s = DataFolderCheck::check(c.dir);
        if (!c.error) {
            EXPECT_TRUE(s) << c.dir << ": " << s.error().message;
            continue;
        }
        ASSERT_FALSE(s) << c.dir;
        EXPECT_NE(s.error().message.find(c.error), std::string::npos) << s.error().message;
    }
    EXPECT_EQ(modeOf(root.file("new")), 0700u);
    EXPECT_EQ(modeOf(root.file("new/nested")), 0700u);

    // A folder an older start left open to everyone is closed again.
    const std::string old = root.file("old");
    std::filesystem::create_directory(old);
    ::chmod(old.c_str(), 0755);
    std::ofstream(old + "/prefs.db") << "";
    ::chmod((old + "/prefs.db").c_str(), 0644);
    ASSERT_TRUE(DataFolderCheck::check(old));
    EXPECT_EQ(modeOf(old), 0700u);
    EXPECT_EQ(modeOf(old + "/prefs.db"), 0600u);
    EXPECT_FALSE(std::filesystem::exists(old + "/.lettrail-write-check"));
}

TEST(LogFile, StampsEachLineInUtcAndRotatesIntoTwoBoundedFiles) {
    test::TempDir root;
    const std::string dir = root.file("state/lettrail");
    auto opened = LogFile::open(dir, 200);
    ASSERT_TRUE(opened) << opened.error().message;
    LogFile& log = *opened.value();
    EXPECT_EQ(log.path(), dir + "/lettrail.log");
    EXPECT_EQ(modeOf(dir), 0700u);
    EXPECT_EQ(modeOf(log.path()), 0600u);
    log.append({"first"});
    EXPECT_TRUE(std::regex_match(readAll(log.path()),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z first\n)")))
        << readAll(log.path());
    for (int i = 0; i < 60; ++i)
        log.append({"line " + std::to_string(i) + " of the long session"});
    const std::string last = readAll(log.path());
    EXPECT_NE(last.find("line 59 "), std::string::npos);
    EXPECT_LE(std::filesystem::file_size(log.path()), 200u + 60u);
    EXPECT_LE(std::filesystem::file_size(log.path() + ".1"), 200u + 60u);
    EXPECT_FALSE(std::filesystem::exists(log.path() + ".2")) << "two files, no more";
    opened.value().reset();

    // A full file from the last session is put aside at the start.
    auto again = LogFile::open(dir, 200);
    ASSERT_TRUE(again);
    EXPECT_EQ(readAll(dir + "/lettrail.log.1"), last);
    EXPECT_EQ(std::filesystem::file_size(dir + "/lettrail.log"), 0u);

    std::ofstream(root.file("afile")) << "x";
    auto refused = LogFile::open(root.file("afile/lettrail"));
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("cannot keep the log in"), std::string::npos);
}

// The game as a player starts it: a folder named on the command line that cannot keep the
// game ends the start with status 2 and says why; the game's files end the player's alone.
TEST(WindowData, AFolderTheGameCannotUseIsSaidAndANamedOneEndsTheStart) {
    test::TempDir root;
    std::ofstream(root.file("afile")) << "x";
    std::filesystem::create_directories(root.file("prefsIsAFolder/prefs.db"));
    const std::string game = std::string("ASAN_OPTIONS=detect_leaks=0 ") + LETTRAIL_WINDOW_EXE +
                             " --scene Main --screenshot '" + root.file("out.png") + "' ";
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    for (const Case& c : {
             Case{"--data-dir '" + root.file("afile") + "'", 2, "is a file, not a folder"},
             Case{"--data-dir '" + root.file("prefsIsAFolder") + "'", 2, "prefs.db is not a file"},
             Case{"--assets '" + root.file("missing") + "'", 2, "missing: no such folder"},
             Case{"--data-dir '" + root.file("fresh/game") + "'", 0, nullptr},
         }) {
        const auto r = test::runCommand(game + c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        if (c.says) {
            EXPECT_NE(r.err.find("lettrail: "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        }
    }
    EXPECT_EQ(modeOf(root.file("fresh/game")), 0700u);
    EXPECT_EQ(modeOf(root.file("fresh/game/prefs.db")), 0600u);
}

// Played in a real window: the default data folder failing plays on with the reason on
// stderr, and the log goes to the state folder.
TEST(WindowData, APlayedGameKeepsItsLogInTheStateFolderAndPlaysOnWithoutItsDefaultFolder) {
    test::LaptopScreen screen;
    if (!screen.running()) GTEST_SKIP() << "no Xvfb";
    test::TempDir root;
    std::ofstream(root.file("afile")) << "x";
    // SDL ends the game on SIGTERM as on a closed window.
    const auto r = test::runCommand(
        "DISPLAY=" + screen.display() + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy " +
        "ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME='" + root.file("afile") + "' XDG_STATE_HOME='" +
        root.file("state") + "' XDG_CONFIG_HOME='" + root.file("config") + "' timeout -s TERM 4 " +
        LETTRAIL_WINDOW_EXE);
    EXPECT_EQ(r.status, 124) << "still playing when stopped\n" << r.err;
    EXPECT_NE(r.err.find("(it exists and is not a directory); playing on, but nothing of this "
                         "game will be saved"),
              std::string::npos)
        << r.err;
    const std::string log = readAll(root.file("state/lettrail/lettrail.log"));
    EXPECT_NE(log.find("Z Engine: cannot create data directory"), std::string::npos) << log;
    EXPECT_EQ(modeOf(root.file("state/lettrail")), 0700u);
    EXPECT_TRUE(std::filesystem::exists(root.file("state/lettrail/window.json")));
}

}  // namespace
}  // namespace lettrail
