// A newer level file that lands while a level is on the board: the catalog is replaced at once,
// but the level on the board is reported and ends as it would have with the file it started
// from. The download comes from a server of the test's own on 127.0.0.1.

#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GlobalManager.h"
#include "game/LevelBase.h"
#include "net/NetworkManager.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "support/FaultServer.h"
#include "support/NetFixture.h"
#include "support/TempDir.h"
#include "ui/GameButtonManager.h"

namespace lettrail {
namespace {

// The packaged file: 25 islands of 30 levels, level i of island n has the id n * 1000 + i.
// The published one: every id moved by 500, and island 1 cut to 27 levels.
LevelCatalog publishedCatalog() {
    LevelCatalog catalog = test::smallCatalog(25, 30);
    for (auto& [island, levels] : catalog) {
        for (LevelData& level : levels)
            level.id += 500;
    }
    catalog[1].resize(27);
    return catalog;
}

// Answers the basics with version 7, a download with `file`, and keeps the ids reported.
class LevelServer {
public:
    std::string file;
    std::vector<std::string> reported() {
        std::lock_guard lock(mutex_);
        return reported_;
    }
    test::FaultServer http{[this](const httplib::Request& req, httplib::Response& res) {
        if (req.path.rfind("/lttr/", 0) == 0) {
            res.set_content(file, "application/json");
        } else if (req.path == "/corrupted.jsp") {
            std::lock_guard lock(mutex_);
            reported_.push_back(req.get_param_value("id"));
            res.set_content("OK", "text/plain");
        } else {
            res.set_content(
                nlohmann::json{{"systemTime", "10.03.2021 12:00"}, {"versionTrNew", 7}}.dump(),
                "application/json");
        }
    }};

private:
    std::mutex mutex_;
    std::vector<std::string> reported_;
};

class MidLevelDownload : public test::NetFixture {
protected:
    MidLevelDownload() {
        assets.write("dataTR.json", test::levelFile(test::smallCatalog(25, 30)));
        server.file = test::levelFile(publishedCatalog());
    }
    /// Level `levelNo` of island 1 on the board, started before the newer file arrives, and
    /// the file landed while it is played.
    GlobalManager& playingWhenTheFileLands(int levelNo, const test::TempDir& phone) {
        bootAt(phone, server.http.url());
        GlobalManager& g =
            *at(1, levelNo).globalManager;  // the answers take a few frames; the level is first
        EXPECT_TRUE(logged("*** Data writing is OK")) << "the file landed";
        EXPECT_EQ(levels().data.levels(1)->size(), 27u) << "the catalog is the new file's";
        EXPECT_TRUE(g.board->actionAllowed) << "the level is still being played";
        // The same answer offered the day's gift over the board; the player puts it aside.
        EXPECT_TRUE(shown("Canvas/panels/mainGiftArea"));
        engine->input().queue(Input::BackKey{});
        frames(1);
        return g;
    }
    std::pair<int, int> where() { return {perm().currentIslandNo, perm().currentLevelNo}; }
    std::pair<int, int> stored() {
        return {engine->prefs().getInt("currentIslandNoTR"),
                engine->prefs().getInt("currentLevelNoTR")};
    }

    LevelServer server;
};

TEST_F(MidLevelDownload, BothReportButtonsNameTheLevelOnTheBoard) {
    playingWhenTheFileLands(2, data);
    EXPECT_EQ(where(), std::make_pair(1, 2));
    for (const char* button : {"Canvas/gameArea/corruptButton", "Canvas/gameArea/corruptButtonApp"})
        click(button);
    frames(3);
    EXPECT_EQ(server.reported(), (std::vector<std::string>{"1001", "1001"}))
        << "the board shows level 1001 of the file it started from";
    EXPECT_EQ(countLogged("informCorrupt 1001"), 2);

    // The next level comes from the new file, and so does its report.
    GlobalManager& g = *GlobalManager::instance();
    g.board->currentWords.clear();
    g.checkNextLevel();
    seconds(4.5);  // level 2 shows the end-of-level panel for 3 s
    ASSERT_EQ(where(), std::make_pair(1, 3));
    click("Canvas/gameArea/corruptButton");
    frames(3);
    EXPECT_EQ(server.reported().back(), "1502");
}

TEST_F(MidLevelDownload, AFlagPressedBeforeTheFileLandsStaysDownUntilTheNextLevel) {
    bootAt(server.http.url());
    play();
    perm().currentLevelNo = 2;
    perm().currentLevelIndex = 1;
    GlobalManager::instance()->gameButtonManager->startGame();
    click("Canvas/gameArea/corruptButton");  // before the answers arrive
    seconds(3);
    ASSERT_TRUE(logged("*** Data writing is OK"));
    EXPECT_FALSE(shown("Canvas/gameArea/corruptButton"));
    EXPECT_TRUE(shown("Canvas/gameArea/corruptButtonApp"));
    EXPECT_EQ(server.reported(), std::vector<std::string>{"1001"});
}

TEST_F(MidLevelDownload, TheLevelOnTheBoardEndsAsWithTheFileItStartedFrom) {
    const struct Case {
        int level;          // of island 1; the new file ends the island at 27
        const char* panel;  // what finishing it shows
    } cases[] = {
        {28, "Canvas/panels/endLevelPanel"},  // inside a set: 2 levels to the next step
        {30, "Canvas/panels/islandArea"},     // the island's last set: its reward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        test::TempDir phone;
        GlobalManager& g = playingWhenTheFileLands(c.level, phone);
        EXPECT_EQ(where(), std::make_pair(1, c.level))
            << "the download moves no level on the board";
        const int before = perm().diamonds;
        g.board->currentWords.clear();
        g.checkNextLevel();
        seconds(1.1);
        for (const char* panel : {"Canvas/panels/endLevelPanel", "Canvas/panels/endSetPanel",
                                  "Canvas/panels/chestArea", "Canvas/panels/islandArea"}) {
            EXPECT_EQ(shown(panel), std::string(panel) == c.panel) << panel;
        }
        if (c.level == 28) {
            EXPECT_EQ(text("Canvas/panels/endLevelPanel/val"), "2");
            seconds(3.5);
            EXPECT_EQ(stored(), std::make_pair(1, 29)) << "moved on as in the old file";
        } else {
            g.gameButtonManager->toplaIsland();
            seconds(4);
            EXPECT_EQ(perm().diamonds, before + 50) << "the island's reward is paid";
            EXPECT_EQ(stored(), std::make_pair(2, 1));
            EXPECT_EQ(levels().getCurrentLevelData()->id, 2500)
                << "the next level is the new file's";
        }
    }
}

}  // namespace
}  // namespace lettrail
