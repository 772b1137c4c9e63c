// The tutorial hand on a real board: when it appears, where it glides and how fast, and that a
// demonstration can always be stopped and never runs twice.

#include <algorithm>
#include <cmath>
#include <map>

#include "board/TutorialManager.h"
#include "game/GlobalManager.h"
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

/// Levels of `rows` x `cols` with one word, through the boxes `word` in order.
LevelCatalog wordLevels(int rows, int cols, const std::vector<std::string>& word) {
    TheGrid grid;
    for (int r = 0; r < rows; ++r) {
        grid.theGrid.emplace_back();
        for (int c = 0; c < cols; ++c)
            grid.theGrid.back().emplace_back(1, static_cast<char>('A' + (r * cols + c) % 26));
    }
    Lettrails w;
    for (const std::string& name : word) {
        w.mapList.push_back(name);
        w.word += grid.theGrid[name[0] - '0'][name[1] - '0'];
    }
    w.realWord = w.word;
    grid.lettrails.push_back(w);
    LevelCatalog catalog;
    for (int level = 0; level < 3; ++level) {
        catalog[1].push_back(
            LevelData{level + 1, "Harfler", rows, cols, 1, LevelFileCodec::gridJson(grid), "TR"});
    }
    return catalog;
}

constexpr double kFrame = 1.0 / 60;

class Tutorial : public test::GameFixture {
protected:
    GlobalManager& startLevel(int rows, int cols) {
        return startLevel(squareLevels(rows, cols, 3));
    }
    GlobalManager& startLevel(const LevelCatalog& levels) {
        assets.write("dataTR.json", test::levelFile(levels));
        GlobalManager& g = *play().globalManager;
        g.gameButtonManager->startGame();
        return g;
    }
    TutorialManager& tutorial() { return *GlobalManager::instance()->tutorialManager; }
    GameObject& hand() { return *tutorial().hand.get(); }
    GameObject* box(const std::string& name) {
        return GlobalManager::instance()->board->spawnArea->find(name);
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

// The hand shows the word without hiding it. On every board size and for straight, bent and
// edge words, in every frame of the glide the glove as drawn lies over no box of the word and
// stays on the canvas, and wherever the hand stands on a box its picture touches that box. A word
// that folds round on itself leaves no placement free: there the glove is veiled exactly while
// it lies over a box of the word.
TEST_F(Tutorial, TheHandPointsFromBesideTheBoxNeverOverIt) {
    struct Case {
        const char* shape;
        int rows, cols;
        std::vector<std::string> word;
        bool free;  // some placement keeps the whole glide clear of the word
    };
    const Case cases[] = {
        {"a row filling the top", 3, 3, {"00", "01", "02"}, true},
        {"along the bottom edge", 3, 3, {"20", "21", "22"}, true},
        {"down the right edge", 3, 3, {"02", "12", "22"}, true},
        {"stairs up to the left (GÜBRE)", 3, 3, {"22", "21", "11", "10", "00"}, true},
        {"stairs down to the right", 3, 3, {"00", "10", "11", "21"}, true},
        {"a hook", 3, 3, {"00", "01", "11", "21", "20"}, false},
        {"a square (ZOLL)", 3, 3, {"11", "01", "00", "10"}, false},
        {"an S (SWEEP)", 3, 3, {"10", "20", "21", "11", "12"}, false},
        {"a bend in the middle", 4, 4, {"10", "11", "12", "22", "32"}, true},
        {"up the left edge", 4, 4, {"30", "20", "10", "00"}, true},
        {"a row filling the middle", 5, 5, {"20", "21", "22", "23", "24"}, true},
        {"an L", 5, 5, {"00", "10", "20", "21", "22"}, true},
        {"down the right edge", 6, 6, {"05", "15", "25", "35", "45", "55"}, true},
        {"a U", 6, 6, {"22", "32", "33", "34", "24"}, false},
        {"stairs", 7, 7, {"33", "34", "44", "45", "55", "56"}, true},
        {"a row along the bottom", 7, 7, {"60", "61", "62", "63", "64", "65", "66"}, true},
        {"a row filling the top", 8, 8, {"00", "01", "02", "03", "04", "05", "06", "07"}, true},
        {"a row along the bottom", 8, 8, {"70", "71", "72", "73", "74", "75", "76", "77"}, true},
        {"down the left edge", 8, 8, {"00", "10", "20", "30", "40", "50", "60", "70"}, true},
        {"a bend at a corner", 8, 8, {"05", "06", "07", "17", "27"}, true},
    };
    auto overlap = [](const TutorialManager::Area& a, const TutorialManager::Area& b) {
        return std::min(a.right, b.right) - std::max(a.left, b.left) > 0.5f &&
               std::min(a.top, b.top) - std::max(a.bottom, b.bottom) > 0.5f;
    };
    auto areaOf = [](const GameObject& o) {
        const Vec2 c = o.worldPosition(), s = o.worldSize();
        return TutorialManager::Area{c.x - std::abs(s.x) / 2, c.x + std::abs(s.x) / 2,
                                     c.y - std::abs(s.y) / 2, c.y + std::abs(s.y) / 2};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols) + ", " + c.shape);
        startLevel(wordLevels(c.rows, c.cols, c.word));
        for (int frame = 0; frame < 8 * 60 && !hand().activeSelf(); ++frame)
            frames(1);
        ASSERT_TRUE(hand().activeSelf()) << "the hand appears";
        EXPECT_EQ(tutorial().placement().crosses, !c.free);
        const GameObject& picture = *hand().find("handImage");
        EXPECT_EQ(picture.image()->picture, TutorialManager::pictureOf(tutorial().side()));
        std::vector<TutorialManager::Area> word;
        for (const std::string& name : c.word)
            word.push_back(areaOf(*box(name)));
        std::map<std::string, bool> reached;  // the hand stood there
        bool crossed = false;
        const int glideFrames =
            static_cast<int>(c.word.size() * TutorialManager::kBoxSeconds * 60) + 2;
        for (int frame = 0; frame <= glideFrames; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const TutorialManager::Area g = tutorial().glove(), p = areaOf(picture);
            ASSERT_TRUE(g.left > p.left - 0.01f && g.right < p.right + 0.01f &&
                        g.bottom > p.bottom - 0.01f && g.top < p.top + 0.01f)
                << "the glove lies in its picture";
            ASSERT_TRUE(g.left >= -540 && g.right <= 540 && g.bottom >= -960 && g.top <= 960)
                << "the glove leaves the canvas";
            const bool over =
                std::any_of(word.begin(), word.end(), [&](const auto& b) { return overlap(g, b); });
            ASSERT_FALSE(c.free && over) << "the glove covers a box of its word";
            crossed = crossed || over;
            EXPECT_FLOAT_EQ(picture.image()->color.a, over ? TutorialManager::kVeiledAlpha : 1.0f)
                << "veiled exactly while over the word";
            for (const std::string& name : c.word) {
                if (offStand(*box(name)) < 2.0f) reached[name] = true;
            }
            frames(1);
        }
        EXPECT_EQ(reached.size(), c.word.size()) << "it points at every box of the word";
        EXPECT_EQ(crossed, !c.free);
        for (std::size_t i = 0; i < c.word.size(); ++i) {
            SCOPED_TRACE(c.word[i]);
            GameObject& b = *box(c.word[i]);
            hand().setWorldPosition(tutorial().pointingAt(b, tutorial().side()));
            const TutorialManager::Area p = areaOf(picture), r = areaOf(b);
            const float apartX = std::max(p.left - r.right, r.left - p.right);
            const float apartY = std::max(p.bottom - r.top, r.bottom - p.top);
            EXPECT_NEAR(std::max(apartX, apartY), 0.0f, 0.01f) << "the picture touches its box";
        }
        // The next glide over the same word shows it the same way.
        const TutorialManager::Placement was = tutorial().placement();
        const int glides = linesOf("ANIM STARTED!");
        for (int frame = 0; frame < 3 * 60 && linesOf("ANIM STARTED!") == glides; ++frame)
            frames(1);
        ASSERT_EQ(linesOf("ANIM STARTED!"), glides + 1);
        EXPECT_EQ(tutorial().side(), was.side);
        EXPECT_EQ(tutorial().placement().scale, was.scale);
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
    tutorial().startTutorial(g.board->currentWords, 1);
    frames(1);
    tutorial().startTutorial(g.board->currentWords, 1);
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
    ASSERT_TRUE(g.board->currentWords.empty() || perm().currentLevelNo == 2);
    seconds(3);
    EXPECT_TRUE(engine->log().contains("WAITER CATCHED"));
    EXPECT_FALSE(hand().activeSelf());
    EXPECT_FALSE(tutorial().hand2->activeSelf());
    ASSERT_EQ(perm().currentLevelNo, 2) << "the game moved on to level 2";
    EXPECT_FALSE(tutorial().running()) << "level 2 of island 1 has no tutorial";
}

}  // namespace
}  // namespace lettrail
