#pragma once
// GravityBoard: where the boxes of a level stand while its words are found. Boxes are known by
// their starting cell (their BoxId, the name they keep in mapList); removing boxes lets every box
// above a gap fall straight down its column, so empty space collects at the top and columns never
// shift sideways.
//
// Rows count from 0 at the TOP, as in theGrid; a box's row therefore grows as it falls.

#include <cstddef>
#include <optional>
#include <vector>

namespace lettrail {

/// A cell of the board: row from the top, column from the left, both from 0.
struct BoardCell {
    int row = 0;
    int column = 0;

    friend bool operator==(const BoardCell&, const BoardCell&) = default;
};

/// Whether `a` and `b` share a side (same column and rows one apart, or the other way round).
bool sideBySide(BoardCell a, BoardCell b);

class GravityBoard {
public:
    /// The box that starts at `row`, `column` has id row * columns + column.
    using BoxId = int;

    /// A full board of `rows` x `columns` boxes (both at least 1).
    GravityBoard(int rows, int columns);

    int rows() const { return rows_; }
    int columns() const { return columns_; }

    /// The starting cell of box `id` (its name); ids outside the board give {-1, -1}.
    BoardCell origin(BoxId id) const;
    /// The id of the box that starts at `cell`; -1 outside the board.
    BoxId idAt(BoardCell start) const;

    /// Where box `id` stands now; nullopt once it was removed (or for an unknown id).
    std::optional<BoardCell> cellOf(BoxId id) const;
    /// The box standing in `cell` now; nullopt when the cell is empty or off the board.
    std::optional<BoxId> boxAt(BoardCell cell) const;

    /// How many boxes stand in `column` now.
    int height(int column) const;
    /// How many boxes stand on the board now.
    int boxCount() const;

    /// Removes the given boxes (unknown or already removed ones are ignored), then lets the
    /// boxes above each gap fall.
    void remove(const std::vector<BoxId>& ids);

private:
    int rows_;
    int columns_;
    // stacks_[c] lists the ids in column c from the BOTTOM up; a box's row is rows_ - 1 - index.
    std::vector<std::vector<BoxId>> stacks_;
    std::vector<std::optional<BoardCell>> cells_;  // by id
};

}  // namespace lettrail
