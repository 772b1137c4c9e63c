#include "common/DifficultyCurve.h"

#include <algorithm>
#include <array>
#include <utility>

namespace lettrail {
namespace {

constexpr int kScale = 10000;  // progress through the whole map, in ten-thousandths

struct Stage {
    int rows, columns;
};

// Rows before columns: the board space is taller than wide, so tall boards get bigger boxes.
constexpr std::array<Stage, 11> kStages = {{
    {3, 3},
    {4, 3},
    {4, 4},
    {5, 4},
    {5, 5},
    {6, 5},
    {6, 6},
    {7, 6},
    {7, 7},
    {8, 7},
    {8, 8},
}};

constexpr int cellsOf(std::size_t stage) {
    return kStages[stage].rows * kStages[stage].columns;
}

// The mean board a level aims at, in hundredths of a cell: from 12 cells at the start of the
// map to the 64 of 8x8 at its end, evenly.
constexpr int kFirstCells100 = 1200;
constexpr int kLastCells100 = 6400;

// Six letters from the start: a first island of 12-cell boards asks three words of four letters
// on average, and with sixes allowed two of six do too, which everyday words give more readily.
int maxLettersAt(int progress) {
    if (progress < 2500) return 6;
    if (progress < 5000) return 7;
    return 8;
}

// A threshold in thousandths that spreads evenly over consecutive levels (the golden ratio's
// fractional part), so that a share of levels on the larger size is met within any few levels.
int dither(int level) {
    return (level * 618 + 309) % 1000;
}

LevelShape straightRows(int rows, int columns) {
    LevelShape shape;
    shape.rows = rows;
    shape.columns = columns;
    shape.words = rows;
    shape.maxLetters = columns;
    shape.straight = true;
    return shape;
}

}  // namespace

DifficultyCurve::DifficultyCurve(int islands, int levels)
    : islands_(std::max(islands, 1)), levels_(std::max(levels, 1)) {}

LevelShape DifficultyCurve::shape(int island, int level) const {
    island = std::clamp(island, 1, islands_);
    level = std::clamp(level, 0, levels_ - 1);
    const std::int64_t index = static_cast<std::int64_t>(island - 1) * levels_ + level;
    const int progress =
        static_cast<int>(index * kScale / (static_cast<std::int64_t>(islands_) * levels_));

    // The gentle start: straight rows first, three words of four letters on 3 rows of 4 (words
    // of three letters are too few in a category to fill 3x3 rows twice), then 3x3 with bent
    // words.
    if (island == 1 && level < kStraightLevels) return straightRows(3, 4);
    LevelShape shape;
    std::size_t stage = 0;
    const bool lastIsland = island == islands_ && islands_ > 1;
    if (lastIsland) {
        stage = kStages.size() - 1;  // the map ends on the biggest boards
    } else if (island == 1 && level < kFirstSquares) {
        stage = 0;
    } else {
        const int target = kFirstCells100 + (kLastCells100 - kFirstCells100) * progress / kScale;
        stage = 1;
        while (stage + 1 < kStages.size() && cellsOf(stage + 1) * 100 <= target)
            ++stage;
        if (stage + 1 < kStages.size()) {
            const int share = (target - cellsOf(stage) * 100) * 10 /
                              (cellsOf(stage + 1) - cellsOf(stage));  // thousandths
            if (share > dither(level)) ++stage;
        }
        if (level % 5 == 4 && stage > 1) --stage;
    }
    shape.rows = kStages[stage].rows;
    shape.columns = kStages[stage].columns;
    if (level % 2 == 1 && shape.rows != shape.columns) std::swap(shape.rows, shape.columns);
    shape.maxLetters = maxLettersAt(progress);

    // Words grow from about 4.1 letters on average to about 6.8 (everyday words are seldom
    // shorter); the count wobbles by one from level to level so that neighbouring levels do not
    // feel the same.
    const int cells = shape.rows * shape.columns;
    const int averageTimes100 = 410 + 270 * progress / kScale;
    constexpr std::array<int, 4> kWobble = {0, 1, 0, -1};
    int words = (cells * 200 + averageTimes100) / (2 * averageTimes100) +
                kWobble[static_cast<std::size_t>(level % 4)];
    // Never so few words that all of them need the longest length: a category rarely has
    // eight words of eight letters, but always has a mix around it.
    const int fewest = (cells + shape.maxLetters - 1) / shape.maxLetters;
    // Never so many that the level asks a mean below 3.8 letters: words of three letters are
    // the scarcest of all.
    const int most = std::max(fewest, cells * 10 / 38);
    shape.words = std::clamp(words, fewest, most);
    return shape;
}

}  // namespace lettrail
