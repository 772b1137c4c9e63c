// The board: measuring, dropping boxes under physics, selection and matching, on a real scene.

#include <filesystem>
#include <map>

#include "board/LetterControl.h"
#include "board/LevelManager.h"
#include "board/MeasureManager.h"
#include "game/GlobalManager.h"
#include "levels/BoardGeometry.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneManager.h"
#include "support/GameFixture.h"
#include "ui/GameButtonManager.h"

namespace lettrail {
namespace {

/// One island of levels whose words are whole rows of the grid ("row r" spells letters of r).
LevelCatalog rowLevels(const std::vector<std::pair<int, int>>& sizes) {
    // Letters run through the alphabet across the rows and wrap after Z. In a 3x4 grid, row 2
    // starts at 2 * 4 + 0 = 8, so its word is IJKL.
    LevelCatalog catalog;
    int id = 1;
    for (auto [rows, cols] : sizes) {
        TheGrid grid;
        for (int r = 0; r < rows; ++r) {
            std::vector<std::string> row;
            std::string word;
            Lettrails w;
            for (int c = 0; c < cols; ++c) {
                std::string letter(1, static_cast<char>('A' + (r * cols + c) % 26));
                row.push_back(letter);
                word += letter;
                // A box is named by its row digit and then its column digit, so "21" is row 2,
                // column 1. Sizes must stay at ten or below: with larger ones, row 1 column 11 and
                // row 11 column 1 would both be "111".
                w.mapList.push_back(std::to_string(r) + std::to_string(c));
            }
            grid.theGrid.push_back(row);
            w.realWord = w.word = word;
            grid.lettrails.push_back(w);
        }
        // Rows fall as a block only when the bottom one goes first.
        std::reverse(grid.lettrails.begin(), grid.lettrails.end());
        // The row count is passed twice, as the height and as the number of words, since each row
        // is one word. The id runs on across the sizes, so no two levels share one.
        catalog[1].push_back(
            LevelData{id++, "Harfler", rows, cols, rows, LevelFileCodec::gridJson(grid), "TR"});
    }
    return catalog;
}

// Plays a level through queued pointer events. useLevels() writes the level file and so has to
// come before play(). The other helpers look up the GlobalManager instance on each call and need a
// running game.
class Board : public test::GameFixture {
protected:
    void useLevels(const std::vector<std::pair<int, int>>& sizes) {
        assets.write("dataTR.json", test::levelFile(rowLevels(sizes)));
    }
    GameObject* spawnArea() { return GlobalManager::instance()->board->spawnArea.get(); }
    GameObject* box(const std::string& name) { return spawnArea()->find(name); }
    // Lists the boxes on the board now. Children without a body are not boxes, and a destroyed box
    // can still hang under its parent until the frame ends, so both are skipped.
    std::vector<std::string> boxNames() {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < spawnArea()->childCount(); ++i) {
            GameObject* c = spawnArea()->child(i);
            if (c->body() && !c->isDestroyed()) names.push_back(c->name());
        }
        return names;
    }
    // The event is only queued here; the frame that follows lets the game handle it before the
    // test looks at the result. The box must exist, because its handle is taken without a null
    // check.
    void press(const std::string& name) {
        engine->input().queue(Input::PointerPressed{box(name)->handle()});
        frames(1);
    }
    void enter(const std::string& name) {
        engine->input().queue(Input::PointerEntered{box(name)->handle()});
        frames(1);
    }
    void release() {
        engine->input().queue(Input::PointerReleased{});
        frames(1);
    }
    // Drags through the boxes in order, one event a frame: four names take five frames, one press,
    // three enters and one release. The list must not be empty.
    void trace(const std::vector<std::string>& names) {
        press(names.front());
        for (std::size_t i = 1; i < names.size(); ++i)
            enter(names[i]);
        release();
    }
    LetterControl& control() { return *GlobalManager::instance()->letterControl; }
    GameButtonManager& buttons() { return *GlobalManager::instance()->gameButtonManager; }
};

TEST_F(Board, SpawnPointsAndBoxSizeFitTheBoardSpace) {
    useLevels({{5, 5}});
    play();
    GlobalManager& g = *GlobalManager::instance();
    buttons().startGame();
    MeasureManager& m = *g.measureManager;
    // The expected size comes from the board's own formula, so what is tested is the space it is
    // given: 500 by 700 for five rows and five columns.
    board::BoxSize expected = board::boxSize(500, 700, 5, 5);
    EXPECT_FLOAT_EQ(m.marbleWidth, expected.box);
    GameObject* points = m.spawnPointArea.get();
    ASSERT_EQ(points->childCount(), 5u);
    EXPECT_FLOAT_EQ(points->rect()->width, expected.box * 5 + 4);
    EXPECT_LT(points->find("pt1")->worldPosition().x, points->find("pt2")->worldPosition().x);
    EXPECT_FLOAT_EQ(points->worldPosition().x, 0);
    // With five points the third is the middle one, so it must lie on the centre line of the row.
    EXPECT_NEAR(points->find("pt3")->worldPosition().x, 0, 1e-3) << "the row is centred";
    EXPECT_TRUE(engine->log().contains("Width: 450"));

    g.nextLevel();  // clears the old points before the next level makes its own
    frames(1);
    EXPECT_EQ(points->childCount(), 0u);
}

TEST_F(Board, BoxesDropRowByRowFromTheBottomRow) {
    useLevels({{4, 5}});
    play();
    buttons().startGame();
    // When each box first appears, in seconds after the level started.
    std::map<std::string, double> born;
    // Two seconds cover the whole drop: the last box is due about 0.2 + 0.9 + 0.32 = 1.42 s after
    // the start. Emplace keeps the first sighting of a name and ignores later ones.
    for (int frame = 1; frame <= 120; ++frame) {
        frames(1);
        for (const std::string& name : boxNames())
            born.emplace(name, frame / 60.0);
    }
    // Checked before the lookups below, because operator[] on the map would add a missing name
    // with the time 0.
    ASSERT_EQ(born.size(), 20u);
    const double first = born["30"];
    EXPECT_NEAR(first, 0.2, 1e-9) << "box 30 is the very first, after the 0.2 s wait";
    for (const auto& [name, at] : born)
        EXPECT_GE(at, first) << name;
    const double frame = 1.0 / 60;
    EXPECT_NEAR(born["34"] - first, 0.32, frame) << "the fifth box of a row 0.32 s after the first";
    // Rows start 0.3 s apart, so box 20 appears just before box 34, the last of the row below it.
    // The tolerance is one frame, since a box is only seen at frame steps.
    EXPECT_NEAR(born["20"] - first, 0.3, frame);
    EXPECT_NEAR(born["10"] - first, 0.6, frame);
    EXPECT_NEAR(born["00"] - first, 0.9, frame);
    EXPECT_LT(born["31"], born["32"]);

    GameObject* b = box("30");
    const float size = GlobalManager::instance()->measureManager->marbleWidth;
    EXPECT_FLOAT_EQ(b->rect()->width, size);
    // The collider keeps the full height, so boxes rest flush on each other, but is 5 narrower
    // than the box, which leaves play between neighbouring columns.
    EXPECT_FLOAT_EQ(b->body()->colliderSize.x, size - 5);
    EXPECT_FLOAT_EQ(b->body()->colliderSize.y, size);
    // Row 3 of five columns starts at letter 3 * 5 = 15, counted from A as 0, which is P.
    EXPECT_EQ(b->find("Text")->text()->text, "P");

    seconds(4);
    std::vector<std::string> all = boxNames();
    EXPECT_EQ(all.size(), 20u);
    for (int c = 0; c < 5; ++c) {
        // Stops at row 2 because each box is compared with the one below it, and row 3 is the
        // lowest.
        for (int r = 0; r < 3; ++r) {
            GameObject* upper = box(std::to_string(r) + std::to_string(c));
            GameObject* lower = box(std::to_string(r + 1) + std::to_string(c));
            // In the board's own frame, where the box size is measured.
            const Vec2 u = Physics::framePositionOf(*upper), l = Physics::framePositionOf(*lower);
            EXPECT_NEAR(u.x, l.x, 1e-3);
            EXPECT_NEAR(u.y - l.y, size, 0.6) << "stacked flush in column " << c;
        }
    }
    EXPECT_EQ(text("Canvas/gameArea/catText"), "Harfler");
    EXPECT_EQ(text("Canvas/gameArea/wordCount"), "Kelime Sayısı: 4");
}

TEST_F(Board, TracingEveryWordPlaysTheLevelToItsEnd) {
    useLevels({{3, 4}});
    GlobalManager& g = *play().globalManager;
    buttons().startGame();
    // Touches are refused for the first 2.5 s of a level, so a test that traces waits longer than
    // that.
    seconds(3);
    ASSERT_TRUE(g.board->actionAllowed);
    // From the bottom up: when a whole row bursts, the rows above sink together, so their words
    // stay straight and their boxes keep their names.
    for (const char* row : {"2", "1", "0"}) {
        std::vector<std::string> names;
        for (int c = 0; c < 4; ++c)
            names.push_back(row + std::to_string(c));
        trace(names);
        EXPECT_EQ(box(names[0]), nullptr) << "burst at the end of the frame of the release";
        seconds(1.5);  // the boxes above fall into the gap
    }
    EXPECT_TRUE(g.board->currentWords.empty());
    EXPECT_TRUE(engine->log().contains("CORRECT! IJKL - "));
    EXPECT_FALSE(g.board->actionAllowed) << "the end-of-level routine took the board";
    EXPECT_EQ(text("Canvas/gameArea/wordCount"), "Kelime Sayısı: 0");
}

TEST_F(Board, SelectionBacktracksAndRefusesWrongBoxes) {
    useLevels({{3, 4}});
    GlobalManager& g = *play().globalManager;
    buttons().startGame();
    seconds(3);
    // Row 2 reads I J K L, from box 20 to box 23.
    press("20");
    enter("21");
    enter("22");
    EXPECT_EQ(control().selectedString, "IJK");
    // During a drag the word count label shows the selected letters instead of the count.
    EXPECT_EQ(text("Canvas/gameArea/wordCount"), "IJK");
    enter("21");  // back onto the previous box
    EXPECT_EQ(control().selectedString, "IJ");
    EXPECT_EQ(box("22")->image()->color, LetterControl::kRest);
    EXPECT_EQ(box("21")->image()->color, LetterControl::kSelected);
    enter("20");
    EXPECT_EQ(control().selectedString, "I");
    enter("21");
    enter("22");
    enter("20");  // back to the first, skipping one: already selected, nothing changes
    EXPECT_EQ(control().selectedString, "IJK");
    enter("11");  // diagonal
    EXPECT_EQ(control().selectedString, "IJK");
    release();
    EXPECT_EQ(g.board->currentWords.size(), 3u) << "IJK is not a word";
    EXPECT_EQ(box("21")->image()->color, LetterControl::kRest);

    // The same four boxes as the word, so only the order of the letters can make the board refuse
    // it.
    trace({"23", "22", "21", "20"});  // backwards spells LKJI
    EXPECT_EQ(g.board->currentWords.size(), 3u);
    trace({"20", "21", "22", "23"});
    EXPECT_EQ(g.board->currentWords.size(), 2u);
}

TEST_F(Board, AnOpenDragIsDroppedWhenTheBoardIsLeft) {
    useLevels({{3, 4}});
    GlobalManager& g = *play().globalManager;
    buttons().startGame();
    seconds(3);
    // No release follows, so the drag is still open when the board is left.
    press("20");
    enter("21");
    ASSERT_EQ(control().selectedString, "IJ");
    buttons().backFromGameArea();
    EXPECT_FALSE(g.board->touchedLetter);
    EXPECT_TRUE(control().selectedLetters.empty());
    EXPECT_EQ(control().selectedString, "");
    buttons().startGame();
    seconds(3);
    // An "IJ" left over from the old drag would keep this trace from spelling IJKL, and three
    // words would remain instead of two.
    trace({"20", "21", "22", "23"});
    EXPECT_EQ(g.board->currentWords.size(), 2u) << "the new board plays from a clean selection";
}

TEST_F(Board, LeavingDuringTheLevelStartWaitDropsNothingBehindTheMenu) {
    useLevels({{3, 4}});
    play();
    buttons().startGame();
    // Five frames are about 0.08 s.
    frames(5);  // inside the 0.2 s wait
    buttons().backFromGameArea();
    seconds(2);
    EXPECT_EQ(spawnArea()->childCount(), 0u);
    buttons().startGame();
    buttons().startGame();  // twice: still one spawner and one row of spawn points
    seconds(3);
    // Three rows of four boxes.
    EXPECT_EQ(boxNames().size(), 12u);
    EXPECT_EQ(GlobalManager::instance()->measureManager->spawnPointArea->childCount(), 4u);
}

TEST_F(Board, TouchesInTheFirstTwoAndAHalfSecondsAreIgnored) {
    useLevels({{3, 4}});
    GlobalManager& g = *play().globalManager;
    buttons().startGame();
    // Box 20 has been on the board since about 0.2 s, so the press has a target and only the start
    // delay can refuse it.
    seconds(2);
    press("20");
    EXPECT_FALSE(g.board->touchedLetter);
    seconds(1);
    press("20");
    EXPECT_TRUE(g.board->touchedLetter);
}

TEST_F(Board, ABoxBelowTheFloorRestartsTheLevel) {
    useLevels({{3, 4}});
    GlobalManager& g = *play().globalManager;
    buttons().startGame();
    seconds(3);
    // Finds a word first, so that the restart has something to lose: the count drops to 2 and must
    // come back to 3.
    trace({"20", "21", "22", "23"});
    seconds(1);
    ASSERT_EQ(g.board->currentWords.size(), 2u);
    GameObject* b = box("10");
    // Only the height changes. Box 10 is still there because only row 2 has burst.
    b->setWorldPosition({b->worldPosition().x, g.groundSpawnPoint->worldPosition().y - 50});
    frames(2);
    seconds(3);
    EXPECT_EQ(g.board->currentWords.size(), 3u) << "the words found in the attempt are lost";
    EXPECT_EQ(boxNames().size(), 12u) << "a fresh board";
}

// The six levels get the word counts 5, 6, 7, 5, 6, 7, and the expected values count only the
// first three: 5 + 6 + 7 = 18 words.
TEST_F(Board, ProgressOfTheSet) {
    GlobalManager& g = *play().globalManager;
    // Word counts the grids do not have, which no level file may carry: set after the load.
    g.levelBase->data = [] {
        LevelCatalog c = test::smallCatalog(1, 6);
        for (int i = 0; i < 6; ++i)
            c[1][static_cast<std::size_t>(i)].kelimeCount = 5 + i % 3;
        return c;
    }();
    LevelManager& lm = *g.levelManager;
    auto progress = [&] { return text("Canvas/gameArea/progressPercent"); };
    auto slider = [&] {
        return engine->scenes().activeScene()->find("Canvas/gameArea/progressBar")->slider()->value;
    };

    // The level number counts from 1 and the index from 0, so the two must be set together.
    perm().currentLevelNo = 2;
    perm().currentLevelIndex = 1;
    // Level 1 gives 5 words and level 2 has 6 - 4 = 2 found, so 7 of 18 are done, about 38.9
    // percent. Blank entries will do, as the result rests on how many words are left.
    g.board->currentWords.assign(4, Lettrails{});  // 6 words, 2 found
    lm.applyProgress();
    EXPECT_EQ(progress(), "%39");
    EXPECT_FLOAT_EQ(slider(), 7.0f / 18);

    perm().currentLevelNo = 3;
    perm().currentLevelIndex = 2;
    // No word left in level 3 makes 5 + 6 + 7 = 18 of 18.
    g.board->currentWords.clear();
    lm.applyProgress();
    EXPECT_EQ(progress(), "%100");
    EXPECT_FLOAT_EQ(slider(), 1);
}

// Removes the level files of the four languages from the asset directory before the test body
// runs, so play() cannot read its levels from them.
class PackagedLevel : public Board {
protected:
    PackagedLevel() {
        for (const char* lang : {"TR", "EN", "ES", "DE"}) {
            std::filesystem::remove(assets.path() + "/data" + lang + ".json");
        }
    }
};

TEST_F(PackagedLevel, TheFirstLevelPlaysThroughByItsWordsInListOrder) {
    GlobalManager& g = *play().globalManager;
    buttons().startGame();
    seconds(3);
    ASSERT_FALSE(g.board->currentWords.empty());
    // The guard ends the loop after 20 words at most, so a word that never leaves the list cannot
    // hang the test.
    for (int guard = 0; guard < 20 && !g.board->currentWords.empty(); ++guard) {
        // A copy, not a reference: the trace takes the word out of the list, and its text is still
        // needed for the log check.
        const Lettrails word = g.board->currentWords.front();
        trace(word.mapList);
        ASSERT_TRUE(engine->log().contains("CORRECT! " + word.realWord + " - ")) << word.realWord;
        // Leaves before the wait, because the next level would fill the list again and the check
        // after the loop would fail.
        if (g.board->currentWords.empty())
            break;     // the level is over; the next one starts by itself
        seconds(1.5);  // the boxes above settle
    }
    EXPECT_TRUE(g.board->currentWords.empty());
}

}  // namespace
}  // namespace lettrail
