/*
 * Drives the game controller inside loaded scenes and checks what a player or the saved progress
 * would show: language choice, the single instance, the delayed input gate, the hint timer, moves
 * between levels and islands, the clue label, the rating prompt and the panels. play() enters a
 * scene and gives access to its globalManager, and initLevel() then starts a level's gate and
 * timer. The tests advance time themselves with frames() and seconds(), so the expected counts are
 * exact. Progress is read through perm() and, where it must be stored, through the engine's
 * preferences.
 */
#include "game/GlobalManager.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "support/GameFixture.h"
#include "ui/GameButtonManager.h"

namespace lettrail {
namespace {

class Controller : public test::GameFixture {};

TEST(GlobalManagerLang, FromTheSceneName) {
    // The match is exact and case-sensitive: "MainEN" gives EN, while "mainen" and the unlisted
    // ending in "MainDU" fall back to TR, as does plain "Main".
    const std::pair<const char*, const char*> cases[] = {
        {"MainEN", "EN"}, {"MainES", "ES"}, {"MainDE", "DE"}, {"Main", "TR"},
        {"Loader", "TR"}, {"MainDU", "TR"}, {"mainen", "TR"}, {"", "TR"}};
    for (auto [scene, lang] : cases)
        EXPECT_EQ(GlobalManager::getLang(scene), lang) << scene;
}

TEST_F(Controller, OneInstanceAndItEndsWithItsScene) {
    GlobalManager& first = *play().globalManager;
    EXPECT_EQ(GlobalManager::instance(), &first);
    GameObject& intruder =
        engine->scenes().activeScene()->root().addChild(std::make_unique<GameObject>("second"));
    GlobalManager& second = intruder.addBehaviour<GlobalManager>(*engine);
    // Called by hand, with no frame run in between, so the duplicate has to mark its own object
    // destroyed within awake() and leave the registered instance alone.
    second.awake();
    EXPECT_TRUE(intruder.isDestroyed());
    EXPECT_EQ(GlobalManager::instance(), &first);

    // Entering another scene ends the first controller, so the reference called first must not be
    // used from here on.
    play("MainEN");
    ASSERT_NE(GlobalManager::instance(), nullptr) << "the old controller must not block the new";
    EXPECT_EQ(GlobalManager::instance()->getLang(), "EN");
}

TEST_F(Controller, InputGateOpensAfterTwoAndAHalfSeconds) {
    GlobalManager& g = *play().globalManager;
    EXPECT_FALSE(g.board->actionAllowed) << "closed from scene start until a level starts";
    g.initLevel();
    EXPECT_FALSE(g.board->actionAllowed);
    // The gate is timed from initLevel(): 2.5 seconds at 60 frames a second is 150 frames, so it
    // is still closed after 149 and opens on the next one.
    frames(149);
    EXPECT_FALSE(g.board->actionAllowed);
    frames(1);
    EXPECT_TRUE(g.board->actionAllowed);
}

TEST_F(Controller, LevelTimerNudgesTheHintButtonAt44ThenEvery10Seconds) {
    GlobalManager& g = *play().globalManager;
    g.initLevel();
    EXPECT_TRUE(engine->log().contains("Timer is Off. Starting..."));
    // The count starts at 1, not 0, so 43 seconds bring it to 44 and the nudge comes one second
    // later, at 45.
    seconds(43);
    EXPECT_EQ(g.hintNudges(), 0);
    EXPECT_EQ(g.timeElapsed, 44);
    seconds(1);
    EXPECT_EQ(g.hintNudges(), 1);
    EXPECT_EQ(g.noticePeriod, 10);
    // Once the period has dropped to 10, nudges fall on round tens of timeElapsed, not ten seconds
    // after the last one: 45 is followed by 50, then 60.
    seconds(5);
    EXPECT_EQ(g.hintNudges(), 2) << "timeElapsed 50";
    seconds(10);
    EXPECT_EQ(g.hintNudges(), 3);

    // Restarting puts back both the count and the long first period, but hintNudges() keeps its
    // running total, so the next nudge is the fourth.
    g.startTimer();  // a found word restarts the count
    EXPECT_EQ(g.timeElapsed, 1);
    EXPECT_EQ(g.noticePeriod, 45);
    seconds(43);
    EXPECT_EQ(g.hintNudges(), 3);
    seconds(1);
    EXPECT_EQ(g.hintNudges(), 4);
}

TEST_F(Controller, TheTimerIsReportedOffOnceAtTheFirstLevelStart) {
    GlobalManager& g = *play().globalManager;
    g.initLevel();
    const auto& lines = engine->log().lines();
    // Counts whole log lines, because a mere contains() check would also pass if the message were
    // repeated.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Timer is Off. Starting..."), 1);
}

TEST_F(Controller, TestModeShowsTheTestPanelAndItsButtonsMoveThePlayer) {
    // The scene file has to be written before play(), which loads it. It keeps the shared includes
    // and overrides just the isTest setting.
    assets.write("scenes/Main.json", R"({"include": ["shared/game", "shared/islands"],
                                         "settings": {"GlobalManager": {"isTest": true}}})");
    GlobalManager& g = *play().globalManager;
    ASSERT_TRUE(g.isTest);
    GameObject* panel = engine->scenes().activeScene()->find("Canvas/panels/testArea");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf()) << "shown once its reference is known";
    // Starts from island 1, level 1, which the first step relies on when it expects level 2.
    g.gameButtonManager->startGame();
    struct Step {
        const char* button;
        int island, level;
    };
    // smallCatalog(3, 6): each press goes through the button's bound operation.
    const Step steps[] = {{"testNext", 1, 2},       {"testNext", 1, 3},
                          {"testPrev", 1, 2},       {"testNextIsland", 2, 1},
                          {"testNextIsland", 3, 1}, {"testPrevIsland", 2, 1},
                          {"testPrev", 1, 1}};
    // The steps build on one another, so their order matters: the last testPrev leaves from island
    // 2, level 1 and lands on level 1 of island 1, not on its level 6.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        GameObject* button = panel->find(s.button);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(engine->click(*button));
        EXPECT_EQ(perm().currentIslandNo, s.island);
        EXPECT_EQ(perm().currentLevelNo, s.level);
        EXPECT_EQ(text("Canvas/panels/testArea/leveltext"),
                  "Bölüm: " + std::to_string(s.level) + "/6");
        EXPECT_EQ(text("Canvas/panels/testArea/islandtext"),
                  "Ada: " + std::to_string(s.island) + "/3");
    }
    // The last move is also stored, under a key that ends in the language code; play() without a
    // scene name runs in TR.
    EXPECT_EQ(engine->prefs().getInt("currentIslandNoTR"), 1);
}

TEST_F(Controller, NavigationAtIslandBorders) {
    GlobalManager& g = *play().globalManager;  // 3 islands of 6 levels
    // Sets the number and the zero-based index together, since level 6 is index 5 and the two must
    // agree. It changes the progress in memory without saving, so the stored island checked below
    // comes from nextLevel() itself.
    auto at = [&](int island, int levelNo) {
        perm().currentIslandNo = island;
        perm().currentLevelNo = levelNo;
        perm().currentLevelIndex = levelNo - 1;
    };
    auto where = [&] { return std::make_pair(perm().currentIslandNo, perm().currentLevelNo); };

    at(3, 1);
    g.prevLevel();
    EXPECT_EQ(where(), std::make_pair(2, 1)) << "level 1 of the previous island, not its last";
    at(1, 6);
    g.nextLevel();
    EXPECT_EQ(where(), std::make_pair(2, 1));
    EXPECT_EQ(engine->prefs().getInt("currentIslandNoTR"), 2);
    g.nextLevel();
    EXPECT_EQ(where(), std::make_pair(2, 2));
    g.prevLevel();
    EXPECT_EQ(where(), std::make_pair(2, 1));
    // Both ends of the game hold still: nextLevel() at 3/6 and prevLevel() at 1/1 change nothing
    // rather than wrapping round.
    at(3, 6);
    g.nextLevel();
    EXPECT_EQ(where(), std::make_pair(3, 6)) << "the last level of the last island stays";
    at(1, 1);
    g.prevLevel();
    EXPECT_EQ(where(), std::make_pair(1, 1));
    g.nextIsland();
    EXPECT_EQ(where(), std::make_pair(2, 1));
    g.prevIsland();
    EXPECT_EQ(where(), std::make_pair(1, 1));
}

TEST_F(Controller, ClueReplacesTheCategoryAndStaysUntilAnotherClue) {
    GlobalManager& g = *play().globalManager;
    g.initLevel();  // level 1: one word with the clue "Miyavlar"
    // Puts a category-style text in the label first, so that finding the clue afterwards proves
    // checkSoruText() wrote it.
    setLabel(g.catText, "Hayvanlar 0");
    g.checkSoruText();
    EXPECT_EQ(text("Canvas/gameArea/catText"), "Miyavlar");
    g.board->currentWords = {Lettrails{"KED", "KED", {"00", "01", "02"}, "   "},
                             Lettrails{"KED", "KED", {"10", "11", "12"}, ""}};
    g.checkSoruText();
    EXPECT_EQ(text("Canvas/gameArea/catText"), "Miyavlar") << "a blank clue keeps the label";
    // With no words left there is no first word to take a clue from, and the call must still leave
    // the label as it was.
    g.board->currentWords.clear();
    g.checkSoruText();
    EXPECT_EQ(text("Canvas/gameArea/catText"), "Miyavlar");
}

TEST_F(Controller, RatingPromptRule) {
    struct Case {
        int storedSessions, island, rated;
        bool shows;
    } cases[] = {
        {5, 2, 0, true}, {6, 2, 0, false}, {5, 1, 0, false}, {5, 2, 1, false}, {2, 3, 0, true}};
    // The preferences are cleared and seeded between boot() and play(), so no case inherits a
    // rating or session count from the one before. The session judged is the stored count plus
    // one: 5 and 2 make sessions 6 and 3, which show the prompt, while 6 makes session 7, which
    // does not. It also needs an island past the first and no earlier rating.
    for (const Case& c : cases) {
        boot();
        engine->prefs().deleteAll();
        engine->prefs().setInt("sessionStart", c.storedSessions);
        engine->prefs().setInt("currentIslandNoTR", c.island);
        engine->prefs().setInt("rateus", c.rated);
        play();
        GameObject* panel = engine->scenes().activeScene()->find("Canvas/panels/rateUsPanel");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->activeSelf(), c.shows) << c.storedSessions + 1 << " " << c.island;
        if (c.shows) {
            EXPECT_EQ(text("Canvas/panels/rateUsPanel/rateUsTitle"), "Bizi destekler misin?");
            EXPECT_EQ(text("Canvas/panels/rateUsPanel/sureButton/sureText"), "EVET");
        }
    }
}

TEST_F(Controller, PanelsAlertsAndLogo) {
    GlobalManager& g = *play("MainDE").globalManager;
    Scene& scene = *engine->scenes().activeScene();
    for (const char* panel :
         {"endGameArea", "islandArea", "chestArea", "endLevelPanel", "endSetPanel"}) {
        EXPECT_FALSE(scene.find(std::string("Canvas/panels/") + panel)->activeSelf()) << panel;
    }
    EXPECT_FALSE(scene.find("Canvas/mainMenu/logo")->activeSelf());
    EXPECT_TRUE(scene.find("Canvas/mainMenu/logoEn")->activeSelf());

    // Both effects are switched on by hand, as the check after disableVictoryParticles() would
    // prove nothing if they were already off.
    scene.find("Canvas/panels/endSetPanel/VictoryParticle")->setActive(true);
    scene.find("Canvas/gameArea/fireworks")->setActive(true);
    g.disableVictoryParticles();
    EXPECT_FALSE(scene.find("Canvas/panels/endSetPanel/VictoryParticle")->activeSelf());
    EXPECT_FALSE(scene.find("Canvas/gameArea/fireworks")->activeSelf());

    g.showGameAlert("", "ignored", "NEUES THEMA FREIGESCHALTET!");
    EXPECT_TRUE(scene.find("Canvas/panels/gameAlertPanel")->activeSelf());
    EXPECT_EQ(text("Canvas/panels/gameAlertPanel/title"), "NEUES THEMA FREIGESCHALTET!");
    EXPECT_EQ(scene.find("Canvas/panels/gameAlertPanel/icon")->image()->picture, "newTheme")
        << "the new-theme alert is good news: a gift, not a warning sign";
    // A picture named in the first argument goes to the icon unchanged.
    g.showGameAlert("theme3", "", "x");
    EXPECT_EQ(scene.find("Canvas/panels/gameAlertPanel/icon")->image()->picture, "theme3");

    GameObject* area = g.board->spawnArea.get();
    ASSERT_NE(area, nullptr);
    area->addChild(std::make_unique<GameObject>("00"));
    area->addChild(std::make_unique<GameObject>("01"));
    g.destroySpawnArea();
    // One frame passes before the count, so the letters need not leave the area within the call
    // itself.
    frames(1);
    EXPECT_EQ(area->childCount(), 0u);
}

}  // namespace
}  // namespace lettrail
