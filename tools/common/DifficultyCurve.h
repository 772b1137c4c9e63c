#pragma once
// DifficultyCurve: how big a level is, by where it stands in the map.
//
// The first island starts gently: its first 5 levels lay three words of four letters in
// straight rows on 3 rows of 4, then come 5 levels of 3x3 with bent words (no more than 10 of
// 3x3 in all). From there the mean board grows steadily with the progress
// through the map, from 12 cells to the 8x8 of the last island, over the sizes 4x3, 4x4, 5x4,
// 5x5, 6x5, 6x6, 7x6, 7x7, 8x7 and 8x8: each level takes the size below or above its target,
// dithered, so every island's mean board is larger than the one before (never a flat stretch of
// islands of one size). Every fifth level steps one size back as a breather (never back to 3x3);
// odd levels turn a non-square board on its side (3x4 for 4x3), so both shapes appear.
//
// Words grow longer and more numerous with the boards, from about 4.1 letters on average to 6.8;
// a level asks at most one word for every 3.8 cells (bent levels), so short words are never all
// it can use.
//
// The curve is stretched over however many islands and levels are asked for. It uses integer
// arithmetic only, so every machine gets the same curve.

#include <cstdint>

namespace lettrail {

/// The size of one level.
struct LevelShape {
    int rows = 0;
    int columns = 0;
    int words = 0;          ///< how many words fill its rows * columns cells
    int maxLetters = 0;     ///< the longest word it may use (3 is the shortest)
    bool straight = false;  ///< each word fills one row: `rows` words of `columns` letters
};

class DifficultyCurve {
public:
    /// A curve over `islands` islands of `levels` levels each (both at least 1).
    DifficultyCurve(int islands, int levels);

    static constexpr int kStraightLevels = 5;  ///< island 1's first levels, in straight rows
    static constexpr int kFirstSquares = 10;   ///< island 1 starts with these levels of 3x3 at most

    /// The shape of level `level` (from 0) of island `island` (from 1); out-of-range numbers
    /// are clamped. The word count always fits: words * 3 <= cells <= words * maxLetters.
    LevelShape shape(int island, int level) const;

private:
    int islands_;
    int levels_;
};

}  // namespace lettrail
