// The tutorial hand on a real board: when it appears, where it glides and how fast, and that a
// demonstration can always be stopped and never runs twice.

#include <algorithm>
#include <cmath>
#include <map>

#include "board/TutorialManager.h"
#include "platform/Input.h"
#include "support/GameFixture.h"
#include "ui/GameButtonManager.h"

namespace lettrail {
namespace {

/// Levels of `rows` x `cols` whose words are the grid's rows, top row first.
LevelCatalog squareLevels(int rows, int cols, int levels) {
    TheGrid grid;
    for (int r = 0; r < rows; ++r) {
        Lettrails w;
        std::vector<std::string> cells;
        for (int c = 0; c < cols; ++c) {
            cells.emplace_back(1, static_cast<char>('A' + (r * cols + c) % 26));
            w.word += cells.back();
            w.mapList.push_back(std::to_string(r) + std::to_string(c));
        }
        w.realWord = w.word;
        grid.theGrid.push_back(cells);
        grid.lettrails.push_back(w);
    }
    LevelCatalog catalog;
    for (int level = 0; level < levels; ++level) {
        catalog[1].push_back(LevelData{level + 1, "Harfler", rows, cols, rows,
                                       LevelFileCodec::gridJson(grid), "TR"});
    }
    return catalog;
}

constexpr double kFrame = 1.0 / 60;

class Tutorial : public test::GameFixture {
protected:
    GlobalManager& startLevel(int rows, int cols) {
        assets.write("dataTR.json", test::levelFile(squareLevels(rows, cols, 3)));
        GlobalManager& g = play();
        g.gameButtonManager->startGame();
        return g;
    }
    TutorialManager& tutorial() { return *GlobalManager::instance()->tutorialManager; }
    GameObject& hand() { return *tutorial().hand.get(); }
    GameObject* box(const std::string& name) {
        return GlobalManager::instance()->spawnArea->find(name);
    }
    int linesOf(const std::string& line) {
        const auto& lines = engine->log().lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    static float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
    /// How far the hand is from where it stands to point at `b` in the glide under way.
    float offStand(GameObject& b) {
        return distance(hand().worldPosition(), tutorial().pointingAt(b, tutorial().side()));
    }

    struct Glide {
        double shown = -1;                      ///< seconds after the level start
        std::map<std::string, double> reached;  ///< first time the hand stood on each box
        std::map<std::string, double> born;     ///< first time each box of the word existed
    };
    /// Watches the hand frame by frame for `seconds` from the level start over `word`'s boxes.
    Glide watch(const std::vector<std::string>& word, double seconds) {
        Glide g;
        for (int frame = 1; frame <= static_cast<int>(seconds * 60); ++frame) {
            frames(1);
            const double t = frame * kFrame;
            for (const std::string& name : word) {
                GameObject* b = box(name);
                if (!b) continue;
                g.born.emplace(name, t);
                if (g.shown >= 0 && offStand(*b) < 0.5f) g.reached.emplace(name, t);
            }
            if (g.shown < 0 && hand().activeSelf()) {
                g.shown = t;
                for (const std::string& name : word) {
                    if (GameObject* b = box(name); b && offStand(*b) < 0.5f)
                        g.reached.emplace(name, t);
                }
            }
        }
        return g;
    }
};

TEST_F(Tutorial, OnASmallBoardTheHandGlidesFromTwoSecondsAtAThirdOfASecondABox) {
    startLevel(3, 3);
    EXPECT_FALSE(hand().activeSelf());
    EXPECT_FALSE(hand().find("handImage")->image()->raycastTarget)
        << "the hand must never keep a touch from the box under it";
    Glide glide = watch({"00", "01", "02"}, 3);
    EXPECT_NEAR(glide.shown, 2.0, 2 * kFrame);
    ASSERT_EQ(glide.reached.size(), 3u);
    EXPECT_NEAR(glide.reached["00"], glide.shown, kFrame) << "it starts on the first box";
    // The first move stays on the first box; each further box takes 0.3 s.
    EXPECT_NEAR(glide.reached["01"] - glide.shown, 0.6, 2 * kFrame);
    EXPECT_NEAR(glide.reached["02"] - glide.shown, 0.9, 2 * kFrame);
    EXPECT_TRUE(tutorial().hand2->activeSelf()) << "the second hand shows with the first";
    EXPECT_TRUE(engine->log().contains("--->01"));

    // The glide is over; the next one starts at the routine's next look, 1.2 s after the first.
    seconds(0.25);
    EXPECT_LT(offStand(*box("00")), 0.5f);
    EXPECT_EQ(linesOf("ANIM STARTED!"), 2);
}

// The hand shows the word without hiding it: wherever it stands on a box of the glide, its
// picture lies beside the box (touching it, not over it) and on the canvas.
TEST_F(Tutorial, TheHandPointsFromBesideTheBoxNeverOverIt) {
    struct Case {
        int rows, cols;
        std::vector<std::string> word;
        TutorialManager::Side side;
    };
    const Case cases[] = {
        {3, 3, {"00", "01", "02"}, TutorialManager::Side::Right},
        {8, 8, {"00", "01", "02", "03", "04", "05", "06", "07"}, TutorialManager::Side::Below},
    };
    struct Rect {
        float left, right, bottom, top;
    };
    auto rectOf = [](const GameObject& o) {
        const Vec2 c = o.worldPosition(), s = o.worldSize();
        return Rect{c.x - std::abs(s.x) / 2, c.x + std::abs(s.x) / 2, c.y - std::abs(s.y) / 2,
                    c.y + std::abs(s.y) / 2};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols));
        startLevel(c.rows, c.cols);
        Glide glide = watch(c.word, 6);
        ASSERT_EQ(glide.reached.size(), c.word.size());
        EXPECT_EQ(tutorial().side(), c.side);
        const GameObject& picture = *hand().find("handImage");
        EXPECT_EQ(picture.image()->picture,
                  c.side == TutorialManager::Side::Below ? "hand" : "handBeside");
        for (const std::string& name : c.word) {
            SCOPED_TRACE(name);
            GameObject& b = *box(name);
            hand().setWorldPosition(tutorial().pointingAt(b, tutorial().side()));
            const Rect h = rectOf(picture), r = rectOf(b);
            const float apartX = std::max(h.left - r.right, r.left - h.right);
            const float apartY = std::max(h.bottom - r.top, r.bottom - h.top);
            EXPECT_GE(std::max(apartX, apartY), -0.01f) << "the hand covers its box";
            EXPECT_LE(std::max(apartX, apartY), 1.0f) << "the hand is not at its box";
            EXPECT_NEAR(h.top, r.bottom, 1.0f) << "the hand stands below the box's lower edge";
            if (c.side != TutorialManager::Side::Below) {
                EXPECT_LE(h.right, 540.0f) << "off the canvas";
                EXPECT_GE(h.left, -540.0f) << "off the canvas";
            }
        }
        GlobalManager::instance()->gameButtonManager->backFromGameArea();
    }
}

TEST_F(Tutorial, OnALargeBoardTheGlideWaitsForTheWordsBoxes) {
    startLevel(8, 8);
    std::vector<std::string> word;
    for (int c = 0; c < 8; ++c)
        word.push_back("0" + std::to_string(c));
    Glide glide = watch(word, 6);
    ASSERT_GE(glide.shown, 0) << "the hand appears";
    ASSERT_EQ(glide.born.size(), 8u);
    double lastBorn = 0;
    for (const auto& [name, at] : glide.born)
        lastBorn = std::max(lastBorn, at);
    EXPECT_GT(lastBorn, 2.0) << "the top row drops after the start delay";
    EXPECT_GT(glide.shown, lastBorn) << "no glide over boxes that are not there";
    EXPECT_LT(glide.shown, lastBorn + 1.5) << "but soon after they have settled";
    EXPECT_FALSE(engine->log().contains("WAITER CATCHED"));
    EXPECT_EQ(glide.reached.size(), 8u) << "it reaches every box where the box rests";
}

TEST_F(Tutorial, KillingStopsTheHandWhereItIsAndHidesBoth) {
    startLevel(3, 3);
    seconds(2.5);  // in the middle of the glide
    ASSERT_TRUE(hand().activeSelf());
    GlobalManager::instance()->killTutorial();
    const Vec2 at = hand().worldPosition();
    EXPECT_FALSE(hand().activeSelf());
    EXPECT_FALSE(tutorial().hand2->activeSelf());
    EXPECT_FALSE(tutorial().running());
    seconds(3);
    EXPECT_EQ(hand().worldPosition().x, at.x) << "the glide's tween was stopped too";
    EXPECT_EQ(hand().worldPosition().y, at.y);
    EXPECT_FALSE(hand().activeSelf());

    // Leaving the board ends it too: no demonstration waits behind the menu for boxes.
    GlobalManager::instance()->gameButtonManager->startGame();
    seconds(2.5);
    ASSERT_TRUE(tutorial().running());
    GlobalManager::instance()->gameButtonManager->backFromGameArea();
    EXPECT_FALSE(tutorial().running());
    EXPECT_FALSE(hand().activeSelf());
}

TEST_F(Tutorial, TwoQuickStartsLeaveOneDemonstration) {
    GlobalManager& g = startLevel(3, 3);
    seconds(2.5);
    const int before = linesOf("ANIM STARTED!");
    tutorial().startTutorial(g.currentWords, 1);
    frames(1);
    tutorial().startTutorial(g.currentWords, 1);
    EXPECT_FALSE(hand().activeSelf()) << "parked and hidden until the delay ends";
    seconds(1.1);
    EXPECT_EQ(linesOf("ANIM STARTED!"), before + 1);
    seconds(1.2);  // the next look of one routine: one more glide, not two
    EXPECT_EQ(linesOf("ANIM STARTED!"), before + 2);
    EXPECT_TRUE(tutorial().running());
}

TEST_F(Tutorial, TheLastWordEndsTheDemonstrationAndOtherLevelsHaveNone) {
    GlobalManager& g = startLevel(3, 3);
    seconds(3);
    for (const char* row : {"0", "1", "2"}) {
        const std::string r = row;
        engine->input().queue(Input::PointerPressed{box(r + "0")->handle()});
        frames(1);
        for (const char* c : {"1", "2"}) {
            engine->input().queue(Input::PointerEntered{box(r + c)->handle()});
            frames(1);
        }
        engine->input().queue(Input::PointerReleased{});
        frames(1);
        seconds(1.5);
    }
    ASSERT_TRUE(g.currentWords.empty() || perm().currentLevelNo == 2);
    seconds(3);
    EXPECT_TRUE(engine->log().contains("WAITER CATCHED"));
    EXPECT_FALSE(hand().activeSelf());
    EXPECT_FALSE(tutorial().hand2->activeSelf());
    ASSERT_EQ(perm().currentLevelNo, 2) << "the game moved on to level 2";
    EXPECT_FALSE(tutorial().running()) << "level 2 of island 1 has no tutorial";
}

}  // namespace
}  // namespace lettrail
