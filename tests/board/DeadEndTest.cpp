// A board on which no remaining word can be traced any more offers a restart of the level.

#include <gtest/gtest.h>

#include "board/DeadEndWatch.h"
#include "board/LetterControl.h"
#include "game/GlobalManager.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "support/GameFixture.h"
#include "ui/GameButtonManager.h"

namespace lettrail {
namespace {

/// A B C / D E F / G H I with the words AB (00 01) and EH (11 21): found first, EH drops B to
/// the bottom row, away from A for good.
LevelCatalog deadEndLevel() {
    TheGrid grid;
    grid.theGrid = {{"A", "B", "C"}, {"D", "E", "F"}, {"G", "H", "I"}};
    grid.lettrails = {Lettrails{"AB", "AB", {"00", "01"}, ""},
                      Lettrails{"EH", "EH", {"11", "21"}, ""}};
    LevelCatalog catalog;
    for (int i = 0; i < 3; ++i) {
        catalog[1].push_back(
            LevelData{1001 + i, "Harfler", 3, 3, 2, LevelFileCodec::gridJson(grid), "TR"});
    }
    return catalog;
}

class DeadEnd : public test::GameFixture {
protected:
    void trace(const std::vector<std::string>& names) {
        GameObject* area = GlobalManager::instance()->board->spawnArea.get();
        engine->input().queue(Input::PointerPressed{area->find(names.front())->handle()});
        frames(1);
        for (std::size_t i = 1; i < names.size(); ++i) {
            engine->input().queue(Input::PointerEntered{area->find(names[i])->handle()});
            frames(1);
        }
        engine->input().queue(Input::PointerReleased{});
        frames(1);
    }
    bool offered() {
        GameObject* panel = engine->scenes().activeScene()->find("Canvas/gameArea/deadEndPanel");
        return panel && panel->activeInHierarchy();
    }
};

TEST_F(DeadEnd, AWordFoundInTheWrongOrderOffersARestartThatPlaysTheLevelAgain) {
    assets.write("dataEN.json", test::levelFile(deadEndLevel()));
    GlobalManager& g = *play("MainEN").globalManager;
    g.gameButtonManager->startGame();
    seconds(3.5);
    EXPECT_FALSE(offered()) << "both words can be traced at the start";

    trace({"11", "21"});
    ASSERT_EQ(g.board->currentWords.size(), 1u);
    seconds(1.5);
    EXPECT_TRUE(offered());
    EXPECT_TRUE(engine->log().contains("Dead end: no word left can be traced"));
    GameObject* hand = engine->scenes().activeScene()->find("Canvas/gameArea/hand");
    EXPECT_TRUE(!hand || !hand->activeInHierarchy()) << "no tutorial hand over the offer";
    EXPECT_EQ(text("Canvas/gameArea/deadEndPanel/deadEndText"),
              "The words left can no longer be traced on this board.");

    ASSERT_TRUE(engine->click(
        *engine->scenes().activeScene()->find("Canvas/gameArea/deadEndPanel/deadEndButton")));
    frames(1);
    EXPECT_FALSE(offered());
    EXPECT_EQ(g.board->currentWords.size(), 2u) << "the level starts again from its first word";
    seconds(3.5);
    trace({"00", "01"});
    seconds(1.5);
    EXPECT_FALSE(offered()) << "AB first leaves EH traceable";
    trace({"11", "21"});
    EXPECT_TRUE(g.board->currentWords.empty());
}

/// A B G / C D H / E F I with the words D (11) and CB (10 01): CB is diagonal until D bursts
/// and B falls beside C.
LevelCatalog fallMendsLevel() {
    TheGrid grid;
    grid.theGrid = {{"A", "B", "G"}, {"C", "D", "H"}, {"E", "F", "I"}};
    grid.lettrails = {Lettrails{"D", "D", {"11"}, ""}, Lettrails{"CB", "CB", {"10", "01"}, ""}};
    LevelCatalog catalog;
    catalog[1].push_back(LevelData{1001, "Harfler", 3, 3, 2, LevelFileCodec::gridJson(grid), "TR"});
    return catalog;
}

TEST_F(DeadEnd, ABoardIsJudgedOnlyAfterTheBoxesAboveAGapHaveFallen) {
    assets.write("dataEN.json", test::levelFile(fallMendsLevel()));
    GlobalManager& g = *play("MainEN").globalManager;
    g.gameButtonManager->startGame();
    seconds(3.5);
    DeadEndWatch& watch = *g.object().behaviour<DeadEndWatch>();
    EXPECT_FALSE(watch.check());
    trace({"11"});
    ASSERT_EQ(g.board->currentWords.size(), 1u);
    // The frame after the burst B still hangs diagonal to C; judging now would be wrong.
    EXPECT_FALSE(watch.check());
    for (int i = 0; i < 90; ++i) {
        frames(1);
        ASSERT_FALSE(offered()) << "frame " << i << " after the burst";
    }
    trace({"10", "01"});
    EXPECT_TRUE(g.board->currentWords.empty());
}

TEST_F(DeadEnd, TheRestartTextExistsInEveryLanguage) {
    for (const char* scene : {"Main", "MainEN", "MainES", "MainDE"}) {
        play(scene);
        EXPECT_NE(text("Canvas/gameArea/deadEndPanel/deadEndText"), "") << scene;
    }
}

}  // namespace
}  // namespace lettrail
