#pragma once
// BoardGeometry: the arithmetic of the board that the game and the level tools share — the box
// size a grid gets in the board space, and the neighbour rule of the selection.

#include <cstdint>

namespace lettrail::board {

/// The square box size, in UI units, of a grid of `rows` x `columns` in a board space of
/// `width` x `height`: 90 % of the width split over the columns and the height over the rows,
/// 2 units off each, the smaller one; grids of 3 rows or 3 columns that are nearly square get
/// three quarters of it.
struct BoxSize {
    float usableWidth;
    float maxWidth;
    float maxHeight;
    float cell;  ///< before the small-grid reduction
    float box;   ///< the size the boxes get
};
BoxSize boxSize(float width, float height, int rows, int columns);

/// Horizontal distance between the centres of neighbouring spawn points, UI units: the spawn
/// row is `columns` boxes plus one unit between each, spread evenly.
float columnPitch(float box, int columns);

/// The largest centre distance, in world units, at which two boxes of UI width `w` still count
/// as neighbours. The first rows are single-precision values widened to double, as the rule was
/// tuned with them; the row for 150 and more is smaller than the row before it.
double neighbourLimit(float w);

/// Rounds to one decimal place in double precision, halves to the even neighbour.
double roundOneDecimal(double value);

/// The neighbour rule on world positions (world units): both distances under the limit and
/// their difference above 0.3 (which rejects diagonals and a box compared with itself).
struct NeighbourTest {
    double diffX, diffY, diffXY;
    bool adjacent;
};
NeighbourTest checkNeighbours(float oldX, float oldY, float newX, float newY, float oldWidth);

}  // namespace lettrail::board
