#include "common/DifficultyCurve.h"

#include <algorithm>
#include <array>
#include <utility>

namespace lettrail {
namespace {

constexpr int kScale = 10000;  // progress through the whole map, in ten-thousandths

struct Stage {
    int from;  // progress at which the size takes over
    int rows, columns;
};

// Rows before columns: the board space is taller than wide, so tall boards get bigger boxes.
constexpr std::array<Stage, 11> kStages = {{
    {0, 3, 3},
    {400, 4, 3},
    {1000, 4, 4},
    {1700, 5, 4},
    {2500, 5, 5},
    {3300, 6, 5},
    {4200, 6, 6},
    {5100, 7, 6},
    {6100, 7, 7},
    {7200, 8, 7},
    {8400, 8, 8},
}};

int maxLettersAt(int progress) {
    if (progress < 800) return 5;
    if (progress < 2500) return 6;
    if (progress < 5000) return 7;
    return 8;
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

    std::size_t stage = 0;
    while (stage + 1 < kStages.size() && kStages[stage + 1].from <= progress)
        ++stage;
    // The last levels keep the full size, so the map ends on the biggest boards.
    const bool lastIsland = island == islands_ && islands_ > 1;
    if (level % 5 == 4 && stage > 0 && !lastIsland) --stage;

    LevelShape shape;
    shape.rows = kStages[stage].rows;
    shape.columns = kStages[stage].columns;
    if (level % 2 == 1 && shape.rows != shape.columns) std::swap(shape.rows, shape.columns);
    shape.maxLetters = maxLettersAt(progress);

    // Words grow from about 3.6 letters on average to about 6.8; the count wobbles by one from
    // level to level so that neighbouring levels do not feel the same.
    const int cells = shape.rows * shape.columns;
    const int averageTimes100 = 360 + 320 * progress / kScale;
    constexpr std::array<int, 4> kWobble = {0, 1, 0, -1};
    int words = (cells * 200 + averageTimes100) / (2 * averageTimes100) +
                kWobble[static_cast<std::size_t>(level % 4)];
    // Never so few words that all of them need the longest length: a category rarely has
    // eight words of eight letters, but always has a mix around it.
    const int fewest = (2 * cells + 2 * shape.maxLetters - 2) / (2 * shape.maxLetters - 1);
    if (index == 0) words = fewest;
    shape.words = std::clamp(words, fewest, cells / 3);
    return shape;
}

}  // namespace lettrail
