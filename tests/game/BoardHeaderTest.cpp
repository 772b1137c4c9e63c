// What the header over the board shows a player: the level's own clue and word count from the
// frame its numbers change, and the island and level counters only on the test panel; and what
// the buttons under the board tell: what the video pays and what a hint costs.

#include <functional>
#include <string>
#include <vector>

#include "board/IpucuManager.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "progress/PermData.h"
#include "support/GameFixture.h"
#include "ui/GameButtonManager.h"

namespace lettrail {
namespace {

class BoardHeader : public test::GameFixture {
protected:
    // A finger through the boxes of one row of the small catalog's grids ("KED").
    void traceRow(int row) {
        const std::string r = std::to_string(row);
        auto box = [&](int col) {
            GameObject* b = find("Canvas/gameArea/board/spawnarea/" + r + std::to_string(col));
            EXPECT_NE(b, nullptr) << "box " << r << col;
            return b ? b->handle() : ObjectHandle();
        };
        engine->input().queue(Input::PointerPressed{box(0)});
        frames(1);
        engine->input().queue(Input::PointerEntered{box(1)});
        frames(1);
        engine->input().queue(Input::PointerEntered{box(2)});
        frames(1);
        engine->input().queue(Input::PointerReleased{});
        frames(1);
    }
    // The active text labels under `root` whose text contains `part`.
    static void labelsWith(const GameObject& root, const std::string& part,
                           std::vector<std::string>& found) {
        if (!root.activeSelf()) return;
        if (root.text() && root.text()->text.find(part) != std::string::npos)
            found.push_back(root.name() + ": " + root.text()->text);
        for (std::size_t i = 0; i < root.childCount(); ++i)
            labelsWith(*root.child(i), part, found);
    }
};

// Level 1 has one word with a clue; level 2 two words and none. Between them the numbers move
// on at once while the boxes drop 0.2 s later: no frame may pair the new numbers with the
// finished level's clue or its count of 0 words left.
TEST_F(BoardHeader, ANewLevelsNumbersNeverShowOverTheFinishedLevelsClueOrCount) {
    play();
    managers()->gameButtonManager->startGame();
    seconds(3);
    EXPECT_EQ(text("Canvas/gameArea/catText"), "Miyavlar");
    traceRow(0);
    EXPECT_EQ(text("Canvas/gameArea/wordCount"), "Kelime Sayısı: 0");
    int framesOnLevel2 = 0;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        frames(1);
        if (text("Canvas/panels/testArea/leveltext") != "Bölüm: 2/6") continue;
        ++framesOnLevel2;
        EXPECT_EQ(perm().currentLevelNo, 2);
        EXPECT_EQ(text("Canvas/gameArea/catText"), "Hayvanlar 1") << "frame " << frame;
        EXPECT_EQ(text("Canvas/gameArea/wordCount"), "Kelime Sayısı: 2") << "frame " << frame;
    }
    EXPECT_GT(framesOnLevel2, 60) << "the game moved on to level 2";
}

// While a clue holds the card the category stays in view on the small line above it; a level
// without clues shows its category on the card itself and no line.
TEST_F(BoardHeader, AClueKeepsTheCategoryOnTheLineAboveTheCard) {
    play();
    managers()->gameButtonManager->startGame();
    seconds(3);
    EXPECT_EQ(text("Canvas/gameArea/catText"), "Miyavlar");
    EXPECT_TRUE(shown("Canvas/gameArea/catLine"));
    EXPECT_EQ(text("Canvas/gameArea/catLine/text"), "Hayvanlar 0");
    traceRow(0);
    seconds(3);
    ASSERT_EQ(perm().currentLevelNo, 2);
    EXPECT_EQ(text("Canvas/gameArea/catText"), "Hayvanlar 1");
    EXPECT_FALSE(shown("Canvas/gameArea/catLine")) << "the card shows the category itself";
}

// The counters are Turkish words of the test panel; a player's board shows them in no language,
// and in test mode they are on the panel.
TEST_F(BoardHeader, TheCountersShowOnlyOnTheTestPanelInTestMode) {
    for (const char* scene : {"Main", "MainEN", "MainES", "MainDE"}) {
        SCOPED_TRACE(scene);
        play(scene);
        managers()->gameButtonManager->startGame();
        seconds(3);
        for (const char* counter : {"islandtext", "leveltext"}) {
            GameObject* label = find(std::string("Canvas/panels/testArea/") + counter);
            ASSERT_NE(label, nullptr) << counter;
            EXPECT_FALSE(label->activeInHierarchy()) << counter;
        }
        std::vector<std::string> shown;
        labelsWith(engine->scenes().activeScene()->root(), "Ada: ", shown);
        labelsWith(engine->scenes().activeScene()->root(), "Bölüm: ", shown);
        EXPECT_TRUE(shown.empty()) << shown.front();
    }

    assets.write("scenes/MainEN.json", R"({"include": ["shared/game", "shared/islands"],
                                           "settings": {"GlobalManager": {"isTest": true}}})");
    play("MainEN");
    managers()->gameButtonManager->startGame();
    seconds(3);
    for (const char* counter : {"islandtext", "leveltext"}) {
        GameObject* label = find(std::string("Canvas/panels/testArea/") + counter);
        ASSERT_NE(label, nullptr) << counter;
        EXPECT_TRUE(label->activeInHierarchy()) << counter << " in test mode";
    }
    EXPECT_EQ(text("Canvas/panels/testArea/islandtext"), "Ada: 1/3");
}

// The video button's badge shows what the video pays, which the server may change between
// levels; the hint button's shows the hint's price.
TEST_F(BoardHeader, TheVideoAndHintButtonsShowWhatTheyPayAndCost) {
    boot();
    engine->prefs().setInt("diamondAdAmount", 80);
    Managers& g = play("MainEN");
    g.gameButtonManager->startGame();
    seconds(1);
    EXPECT_EQ(text("Canvas/gameArea/adButton/badge/amount"), "+80");
    EXPECT_EQ(text("Canvas/gameArea/ipucuButton/badge/amount"),
              std::to_string(IpucuManager::kPrice));
    EXPECT_TRUE(shown("Canvas/gameArea/adButton/badge/diamondIcon"));
    perm().diamondAdAmount = 120;  // as a later basics answer sets it
    g.gameButtonManager->backFromGameArea();
    g.gameButtonManager->startGame();
    seconds(1);
    EXPECT_EQ(text("Canvas/gameArea/adButton/badge/amount"), "+120");
}

}  // namespace
}  // namespace lettrail
