#pragma once
// BoxSpacing: whether the selection can work on a grid of a given size. The board gives a grid
// its box size (board::boxSize) and the neighbour rule decides adjacency from world positions
// with a limit that depends on that size; a board space too large makes boxes so big that even
// side-by-side boxes are too far apart, and the words of such a grid cannot be traced.
//
// The check lays the boxes out as the board does (columns columnPitch() apart and centred on
// x = 0, rows one box apart) and tries the rule on every pair of each kind, because the rule
// rounds world positions to one decimal and so depends on where a pair stands; it also tries
// one pair of each kind from the origin, so that a grid too small to hold, say, two boxes two
// columns apart is still judged on that distance.

#include <string>
#include <string_view>

#include "platform/Result.h"

namespace lettrail::boxspacing {

/// The board space in UI units.
struct BoardSpace {
    float width = 500;
    float height = 700;
};

/// "WxH" with positive decimal numbers ("500x700", "1000x1200.5"); fails on anything else.
Result<BoardSpace> parse(std::string_view text);

/// Success when, on a `rows` x `columns` grid in `space`, every horizontal and vertical
/// neighbour counts as adjacent and no diagonal neighbour or box two columns away does. The
/// message names the box size and the first rule broken: "boxes of 223.5 UI units: side-by-side
/// boxes in a row are not adjacent".
Status check(BoardSpace space, int rows, int columns);

}  // namespace lettrail::boxspacing
