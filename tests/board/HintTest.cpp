// Hints on a real board: which boxes each hint reveals, what it costs, when it completes the
// word, and when it must do nothing at all.

#include "board/IpucuManager.h"
#include "board/LetterControl.h"
#include "game/GlobalManager.h"
#include "platform/Input.h"
#include "platform/Utf8.h"
#include "progress/DiamondManager.h"
#include "support/GameFixture.h"
#include "ui/GameButtonManager.h"

namespace lettrail {
namespace {

/// One level whose words are the grid's rows, top row first, so that finding them in list
/// order never moves a box of a word still to come. Letters are code points ("İ" is one).
LevelCatalog rowWords(const std::vector<std::string>& rows) {
    TheGrid grid;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Lettrails w{rows[r], rows[r], {}, ""};
        std::vector<std::string> cells;
        const std::size_t n = utf8::letterCount(rows[r]);
        for (std::size_t c = 0; c < n; ++c) {
            cells.push_back(utf8::letterAt(rows[r], c));
            w.mapList.push_back(std::to_string(r) + std::to_string(c));
        }
        grid.theGrid.push_back(cells);
        grid.lettrails.push_back(w);
    }
    const int count = static_cast<int>(rows.size());
    const int cols = static_cast<int>(grid.theGrid[0].size());
    LevelCatalog catalog;
    for (int level = 0; level < 3; ++level) {
        catalog[1].push_back(LevelData{level + 1, "Kelimeler", count, cols, count,
                                       LevelFileCodec::gridJson(grid), "TR"});
    }
    return catalog;
}

class Hints : public test::GameFixture {
protected:
    GlobalManager& startLevel(const std::vector<std::string>& rows, int balance = 1000) {
        assets.write("dataTR.json", test::levelFile(rowWords(rows)));
        GlobalManager& g = *play().globalManager;
        g.diamondManager->increaseDiamond(balance - perm().diamonds);
        g.gameButtonManager->startGame();
        seconds(3);
        return g;
    }
    IpucuManager& hints() { return *GlobalManager::instance()->ipucuManager; }
    GameObject* box(const std::string& name) {
        return GlobalManager::instance()->board->spawnArea->find(name);
    }
    bool revealed(const std::string& name) {
        GameObject* b = box(name);
        return b && b->image()->color == IpucuManager::kRevealed &&
               b->find("Text")->text()->color == Color{1, 1, 1, 1};
    }
    /// The hint button as the player presses it.
    void hint() {
        ASSERT_TRUE(engine->invokeOperation("GameButtonManager.applyIpucu"));
        frames(1);
    }
    int balance() { return perm().diamonds; }
    int storedBalance() { return engine->prefs().getInt("diamonds", -1); }
    void input(Input::Event e) {
        engine->input().queue(std::move(e));
        frames(1);
    }
};

TEST_F(Hints, FiveDifferentLettersRevealOneByOneAndTheFifthCompletesTheWord) {
    GlobalManager& g = startLevel({"KALEM", "DOLAP", "KİTAP"});
    const std::vector<std::string> boxes = {"00", "01", "02", "03", "04"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("hint " + std::to_string(i + 1));
        ASSERT_EQ(g.board->currentWords.front().realWord, "KALEM");
        hint();
        EXPECT_EQ(balance(), 1000 - 50 * (i + 1));
        EXPECT_EQ(storedBalance(), balance());
        if (i < 4) {
            for (int k = 0; k < 5; ++k)
                EXPECT_EQ(revealed(boxes[k]), k <= i) << boxes[k];
            EXPECT_EQ(hints().ipucuIndex, i + 1);
        }
    }
    EXPECT_EQ(g.board->currentWords.front().realWord, "DOLAP") << "the fifth hint found KALEM";
    EXPECT_EQ(box("00"), nullptr) << "its boxes burst";
    EXPECT_TRUE(engine->log().contains("NO MORE IPUCU"));
    EXPECT_TRUE(engine->log().contains("Index : 5 Letter: M"));
    EXPECT_EQ(hints().ipucuIndex, 0) << "the next word starts from its first letter";
    EXPECT_TRUE(hints().usedIpucu.empty());
}

TEST_F(Hints, ALetterOnTwoBoxesIsRevealedAtOnceAndSkippedLaterForFree) {
    GlobalManager& g = startLevel({"ANNA", "KEDİ", "MASA"});
    hint();
    EXPECT_TRUE(revealed("00"));
    EXPECT_TRUE(revealed("03")) << "both A boxes in one hint";
    EXPECT_FALSE(revealed("01"));
    EXPECT_EQ(balance(), 950) << "one charge for both";
    EXPECT_EQ(hints().multipleLetters, std::vector<std::string>{"A"});
    EXPECT_TRUE(engine->log().contains("IPUCU! : 03 "));

    hint();
    EXPECT_TRUE(revealed("01"));
    EXPECT_TRUE(revealed("02"));
    EXPECT_EQ(balance(), 900);
    EXPECT_EQ(g.board->currentWords.size(), 3u);
    EXPECT_TRUE(engine->log().contains("IPUCU! : 02 A,A,"));

    hint();  // N and A were revealed already: nothing to show, nothing to pay
    EXPECT_EQ(balance(), 900);
    EXPECT_EQ(g.board->currentWords.size(), 2u) << "the word is complete";
    EXPECT_EQ(box("00"), nullptr);
    EXPECT_EQ(g.board->currentWords.front().realWord, "KEDİ");
}

TEST_F(Hints, TurkishLettersAreWholeLetters) {
    GlobalManager& g = startLevel({"ŞİŞE", "KEDİ", "MASA"});
    EXPECT_EQ(box("01")->find("Text")->text()->text, "İ");
    hint();
    EXPECT_TRUE(revealed("00"));
    EXPECT_TRUE(revealed("02")) << "both Ş";
    EXPECT_FALSE(revealed("01"));
    EXPECT_TRUE(engine->log().contains("Index : 1 Letter: Ş"));
    hint();
    EXPECT_TRUE(revealed("01"));
    EXPECT_TRUE(engine->log().contains("Index : 2 Letter: İ"));
    hint();  // skips the second Ş, reveals E and completes the word
    EXPECT_TRUE(engine->log().contains("Index : 4 Letter: E"));
    EXPECT_EQ(balance(), 850);
    EXPECT_EQ(g.board->currentWords.front().realWord, "KEDİ");

    for (int i = 0; i < 3; ++i)
        hint();
    EXPECT_EQ(hints().ipucuIndex, 3);
    EXPECT_FALSE(revealed("13"));
    hint();  // the dotted capital İ, the last letter: revealed, paid, and the word is found
    EXPECT_TRUE(engine->log().contains("IPUCU! : 13 "));
    EXPECT_TRUE(engine->log().contains("Index : 4 Letter: İ"));
    EXPECT_EQ(g.board->currentWords.front().realWord, "MASA");
    EXPECT_EQ(balance(), 650);
}

TEST_F(Hints, ABalanceUnderThePriceOnlyPulsesTheBalanceAndTheVideoButton) {
    GlobalManager& g = startLevel({"KALEM", "DOLAP", "KİTAP"}, 49);
    hint();
    frames(3);
    EXPECT_EQ(balance(), 49);
    EXPECT_FALSE(revealed("00"));
    EXPECT_EQ(hints().ipucuIndex, 0);
    EXPECT_GT(g.diamondBarText->localScale().x, 1) << "the balance pulses";
    EXPECT_GT(g.adButton->localScale().x, 1) << "the video button pulses";
    seconds(1);
    EXPECT_EQ(g.diamondBarText->localScale().x, 1);
}

TEST_F(Hints, FindingAnotherWordByHandStartsTheHintsAgainAtTheFirstLetter) {
    GlobalManager& g = startLevel({"KEDİ", "MASA", "SOBA"});
    hint();
    hint();
    ASSERT_EQ(hints().usedIpucu, (std::vector<std::string>{"00", "01"}));
    ASSERT_EQ(balance(), 900);
    // MASA, the second word, traced by hand.
    input(Input::PointerPressed{box("10")->handle()});
    for (const char* name : {"11", "12", "13"})
        input(Input::PointerEntered{box(name)->handle()});
    input(Input::PointerReleased{});
    ASSERT_EQ(g.board->currentWords.size(), 2u);
    EXPECT_EQ(hints().ipucuIndex, 0);
    EXPECT_TRUE(hints().usedIpucu.empty());
    EXPECT_TRUE(revealed("00")) << "revealed boxes stay green";
    seconds(1.5);
    // The current word is KEDİ again: its K is revealed, and paid, once more.
    hint();
    EXPECT_EQ(hints().usedIpucu, std::vector<std::string>{"00"});
    EXPECT_EQ(hints().ipucuIndex, 1);
    EXPECT_EQ(balance(), 850);
}

TEST_F(Hints, NothingHappensWhileTheBoardTakesNoTouchesOrAWordIsBeingTraced) {
    assets.write("dataTR.json", test::levelFile(rowWords({"KEDİ", "MASA", "SOBA"})));
    GlobalManager& g = *play().globalManager;
    g.diamondManager->increaseDiamond(1000 - perm().diamonds);
    g.gameButtonManager->startGame();
    double elapsed = 0;
    for (double at : {0.05, 1.0, 2.0}) {  // before the boxes drop, while they drop, after
        seconds(at - elapsed);
        elapsed = at;
        hint();
        EXPECT_EQ(balance(), 1000) << "a hint " << at << " s into the level";
        EXPECT_EQ(hints().ipucuIndex, 0);
    }
    seconds(1);
    ASSERT_TRUE(g.board->actionAllowed);
    // The end-of-level wait and the collect panels close the board the same way.
    g.disableAction();
    hint();
    EXPECT_EQ(balance(), 1000);
    g.allowAction();

    // A drag over K, E and M: a hint now would burst boxes under the finger.
    input(Input::PointerPressed{box("00")->handle()});
    input(Input::PointerEntered{box("01")->handle()});
    hint();
    EXPECT_EQ(balance(), 1000);
    EXPECT_EQ(g.letterControl->selectedString, "KE");
    EXPECT_EQ(box("00")->image()->color, LetterControl::kSelected) << "the drag is untouched";
    input(Input::PointerReleased{});

    hint();
    EXPECT_EQ(balance(), 950);
    EXPECT_TRUE(revealed("00"));
    // A traced selection over the revealed box repaints it; the release gives the green back.
    input(Input::PointerPressed{box("00")->handle()});
    input(Input::PointerEntered{box("10")->handle()});
    EXPECT_EQ(box("00")->image()->color, LetterControl::kSelected);
    input(Input::PointerReleased{});
    EXPECT_TRUE(revealed("00"));
    EXPECT_EQ(box("10")->image()->color, LetterControl::kRest);
}

TEST_F(Hints, OnALargeBoardAHintWaitsForTheWordsLastBoxes) {
    std::vector<std::string> rows;
    for (int r = 0; r < 8; ++r) {
        std::string row;
        for (int c = 0; c < 8; ++c)
            row += static_cast<char>('A' + (r * 8 + c) % 26);
        rows.push_back(row);
    }
    assets.write("dataTR.json", test::levelFile(rowWords(rows)));
    GlobalManager& g = *play().globalManager;
    g.diamondManager->increaseDiamond(1000 - perm().diamonds);
    g.gameButtonManager->startGame();
    seconds(2.6);  // the board takes touches, but the top row, the first word, still drops in
    ASSERT_TRUE(g.board->actionAllowed);
    ASSERT_EQ(box("07"), nullptr);
    hint();
    EXPECT_EQ(balance(), 1000);
    EXPECT_EQ(hints().ipucuIndex, 0);
    seconds(1);
    hint();
    EXPECT_EQ(balance(), 950);
    EXPECT_TRUE(revealed("00"));
}

TEST_F(Hints, AHintWhoseBoxesBurstInThisFrameCostsNothing) {
    GlobalManager& g = startLevel({"KEDİ", "MASA", "SOBA"});
    // A restart of the level destroys the board at the end of the frame; the boxes can still
    // be found until then.
    for (const char* name : {"00", "01", "02", "03"})
        box(name)->destroy();
    hints().applyIpucu();
    EXPECT_EQ(balance(), 1000);
    EXPECT_TRUE(hints().usedIpucu.empty());
    EXPECT_EQ(hints().ipucuIndex, 0);
    EXPECT_EQ(g.board->currentWords.size(), 3u);
}

}  // namespace
}  // namespace lettrail
