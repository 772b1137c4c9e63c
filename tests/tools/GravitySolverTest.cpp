#include "common/GravitySolver.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Utf8.h"

namespace lettrail {
namespace {

struct Word {
    std::string text;
    std::vector<std::string> boxes;
};

// Rows top first, one letter per character; words in list order.
TheGrid gridOf(const std::vector<std::string>& rows, const std::vector<Word>& words) {
    TheGrid grid;
    for (const std::string& row : rows) {
        auto& cells = grid.theGrid.emplace_back();
        for (std::size_t c = 0; c < utf8::letterCount(row); ++c) {
            cells.push_back(utf8::letterAt(row, c));
        }
    }
    for (const Word& word : words)
        grid.lettrails.push_back({word.text, word.text, word.boxes, ""});
    return grid;
}

// B C T      FOX is the middle row. Once it bursts, B falls onto E, so BEE is a path only
// F O X      then; once BEE bursts too, C falls next to A, so CAT is a path only then.
// E E A
const std::vector<std::string> kFallGrid = {"BCT", "FOX", "EEA"};
const Word kFox{"FOX", {"10", "11", "12"}};
const Word kBee{"BEE", {"00", "20", "21"}};
const Word kCat{"CAT", {"01", "22", "02"}};

// S U N      SUN is a path at the start. ARC takes two boxes of column 0 and one of column 1,
// R C P      so afterwards S and U stand diagonally: SUN must come before ARC.
// A T O
const std::vector<std::string> kSunGrid = {"SUN", "RCP", "ATO"};
const Word kSun{"SUN", {"00", "01", "02"}};
const Word kArc{"ARC", {"20", "10", "11"}};
const Word kTop{"TOP", {"21", "22", "12"}};

TEST(GravitySolver, ReplaysWordsOnTheBoardAsItStandsAfterEachFall) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        std::vector<Word> words;
        std::optional<std::size_t> stuckAt;  // nullopt: every word can be traced
        std::string message;
    } cases[] = {
        {"a word traceable only after an earlier one fell", kFallGrid, {kFox, kBee, kCat}, {}, ""},
        {"the same words before the fall that joins them",
         kFallGrid,
         {kBee, kFox, kCat},
         0,
         "word 0 \"BEE\": box \"20\" is not next to box \"00\" when traced"},
        {"a word traceable only before a fall, taken first", kSunGrid, {kSun, kArc, kTop}, {}, ""},
        {"the same word after the fall that parts it",
         kSunGrid,
         {kArc, kSun, kTop},
         1,
         "word 1 \"SUN\": box \"01\" is not next to box \"00\" when traced"},
        {"a diagonal step",
         kSunGrid,
         {{"SCO", {"00", "11", "22"}}},
         0,
         "word 0 \"SCO\": box \"11\" is not next to box \"00\" when traced"},
        {"a box the grid does not have",
         kSunGrid,
         {kSun, {"ARCH", {"20", "10", "11", "30"}}},
         1,
         "word 1 \"ARCH\": box \"30\" names no box of the 3x3 grid"},
        {"a box that burst with an earlier word",
         kSunGrid,
         {kSun, {"NAP", {"02", "12", "22"}}},
         1,
         "word 1 \"NAP\": box \"02\" is gone, it burst with word 0 \"SUN\""},
        {"a box traced twice",
         kSunGrid,
         {{"SUS", {"00", "01", "00"}}},
         0,
         "word 0 \"SUS\": box \"00\" comes twice"},
        {"a word without boxes", kSunGrid, {kSun, {"", {}}}, 1, "word 1 \"\": it has no boxes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TraceFault> fault = GravitySolver::firstFault(gridOf(c.rows, c.words));
        if (!c.stuckAt) {
            EXPECT_FALSE(fault.has_value()) << fault->message;
            continue;
        }
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->word, *c.stuckAt);
        EXPECT_EQ(fault->message, c.message);
    }
}

TEST(GravitySolver, RefusesANameThatTwoBoxesShare) {
    // On 12 rows and 11 columns "110" is row 1 column 10 and also row 11 column 0.
    const std::vector<std::string> rows(12, std::string(11, 'A'));
    const std::optional<TraceFault> fault =
        GravitySolver::firstFault(gridOf(rows, {{"AA", {"110", "100"}}}));
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->message,
              "word 0 \"AA\": box name \"110\" belongs to row 1 column 10 and row 11 column 0");
}

}  // namespace
}  // namespace lettrail
