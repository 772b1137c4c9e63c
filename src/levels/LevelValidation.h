#pragma once
// LevelValidation: whether the levels of a level file can be played to their end on the board.
// The game runs it on every level file it loads or stores, and the level tools run it as the
// structural part of their check, so both refuse exactly the same files.
//
// A level passes when
// - its levelarea reads (LevelFileCodec::parseGrid);
// - the grid has at least one row and one column and every row as many cells as row 0;
// - it has at least one word and no more words than boxes, every word at least one box, every
//   mapList entry names a box of the grid, and no box is named by two words;
// - kelimeCount is the number of words (so never negative);
// - the board can play the grid: at most kMaxRows rows and kMaxColumns columns, no two boxes
//   share a name, and at the box size the board gives the grid the neighbour rule holds (side by
//   side and stacked boxes adjacent, diagonal ones and boxes two columns apart not).
// A catalog passes when it has islands numbered 1, 2, 3 ... without a gap, none empty, and every
// level passes. One faulty level fails the whole catalog: dropping it would move every later
// level to another position, and positions are what the player's progress and collected steps
// are stored as.
//
// Not checked here (the level tools' stricter part): the row and column members, the letters in
// the cells, that the boxes spell the words, that the words can be traced under gravity.

#include <cstddef>
#include <map>
#include <string_view>
#include <utility>

#include "levels/LevelData.h"
#include "platform/Result.h"

namespace lettrail {

class LevelValidation {
public:
    LevelValidation() = delete;

    /// The name of the rules below, recorded in a fingerprint (LevelFileCodec::fingerprint())
    /// when a file passes them. Change it with any rule, so that a file checked under the old
    /// rules is checked again instead of being trusted.
    static constexpr std::string_view kRules = "rules 2";

    /// Above these the board cannot play a grid: from 11 columns on boxes two columns apart pass
    /// the neighbour limit, and frame costs grow with the number of boxes.
    static constexpr int kMaxRows = 12;
    static constexpr int kMaxColumns = 10;

    /// The board space a grid is fitted into, UI units; the overloads without one take the
    /// game's own, 500 x 700.
    struct BoardSpace {
        float width = 500;
        float height = 700;
    };

    /// Whether the board can play a `rows` x `columns` grid in `board`: the size limits above,
    /// unique box names and the neighbour rule at the grid's box size. The message names the
    /// first rule broken: "the 13x5 grid has more than 12 rows".
    static Status checkGridSize(int rows, int columns, BoardSpace board);
    static Status checkGridSize(int rows, int columns) {
        return checkGridSize(rows, columns, BoardSpace{});
    }

    /// The neighbour rule alone at the box size of a `rows` x `columns` grid in `board`, tried
    /// on every pair of the board's layout (world positions are rounded, so the place matters)
    /// and on one pair of each kind from the origin. "boxes of 223.5 UI units: side-by-side boxes
    /// in a row are not adjacent".
    static Status checkNeighbourLimit(int rows, int columns, BoardSpace board);

    /// The level's shape without the board: every rule of a level above except checkGridSize.
    static Status checkShape(const LevelData& level);

    /// Every rule of a level. The message is the first fault alone ("the level has no words");
    /// the caller names the level.
    static Status validateLevel(const LevelData& level, BoardSpace board);
    static Status validateLevel(const LevelData& level) {
        return validateLevel(level, BoardSpace{});
    }

    /// Every rule of a catalog. The message names island, level index (from 0) and id of the
    /// first faulty level: "island 3, level 2 (id 3002): kelimeCount 3 but 2 words".
    static Status validateCatalog(const LevelCatalog& catalog, BoardSpace board);
    static Status validateCatalog(const LevelCatalog& catalog) {
        return validateCatalog(catalog, BoardSpace{});
    }

    /// True when `name` is the name of a box of a `rows` x `columns` grid, in any reading of its
    /// digits ("110" is row 1 column 10 and row 11 column 0).
    static bool namesBox(std::string_view name, std::size_t rows, std::size_t columns);

private:
    /// checkGridSize() results by rows and columns, so a catalog judges each size once.
    using GridSizes = std::map<std::pair<int, int>, Status>;
    static Status shapeOf(const LevelData& level, const TheGrid& grid);
    static Status validateLevel(const LevelData& level, BoardSpace board, GridSizes& sizes);
};

}  // namespace lettrail
