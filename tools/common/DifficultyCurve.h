#pragma once
// DifficultyCurve: how big a level is, by where it stands in the map. Boards grow from 3x3 on
// the first island through 4x3, 4x4, 5x4, 5x5, 6x5, 6x6, 7x6, 7x7 and 8x7 to 8x8 on the last
// islands, and the words grow longer and more numerous with them. Every fifth level steps one
// size back as a breather; odd levels turn a non-square board on its side (3x4 for 4x3), so both
// shapes appear.
//
// The curve is stretched over however many islands and levels are asked for, so the first level
// is always 3x3 with two words and the last ones always 8x8. It uses integer arithmetic only,
// so every machine gets the same curve.

#include <cstdint>

namespace lettrail {

/// The size of one level.
struct LevelShape {
    int rows = 0;
    int columns = 0;
    int words = 0;       ///< how many words fill its rows * columns cells
    int maxLetters = 0;  ///< the longest word it may use (3 is the shortest)
};

class DifficultyCurve {
public:
    /// A curve over `islands` islands of `levels` levels each (both at least 1).
    DifficultyCurve(int islands, int levels);

    /// The shape of level `level` (from 0) of island `island` (from 1); out-of-range numbers
    /// are clamped. The word count always fits, with room: words * 3 <= cells and
    /// cells <= words * (maxLetters - 1/2).
    LevelShape shape(int island, int level) const;

private:
    int islands_;
    int levels_;
};

}  // namespace lettrail
