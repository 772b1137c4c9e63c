/*
 * Keeps each box in two views: stacks_ holds the order within a column, cells_ the present cell by
 * id. Looking up a cell reads the stacks, looking up a box reads cells_, and remove() is the one
 * place that changes them after construction. Falling needs no simulation, because erasing from a
 * stack already moves the boxes above it down one index.
 */
#include "common/GravityBoard.h"

#include <algorithm>
#include <cstdlib>

namespace lettrail {

bool sideBySide(BoardCell a, BoardCell b) {
    const int dr = std::abs(a.row - b.row);
    const int dc = std::abs(a.column - b.column);
    // The same cell gives 0 and a diagonal neighbour 2, so neither counts.
    return dr + dc == 1;
}

GravityBoard::GravityBoard(int rows, int columns)
    : rows_(std::max(rows, 1)), columns_(std::max(columns, 1)) {
    stacks_.resize(static_cast<std::size_t>(columns_));
    cells_.resize(static_cast<std::size_t>(rows_ * columns_));
    for (int c = 0; c < columns_; ++c) {
        // Going from the bottom row up puts the lowest box at index 0: column 1 of a 3x3 board
        // becomes 7, 4, 1.
        for (int r = rows_ - 1; r >= 0; --r) {
            const BoxId id = r * columns_ + c;
            stacks_[static_cast<std::size_t>(c)].push_back(id);
            cells_[static_cast<std::size_t>(id)] = BoardCell{r, c};
        }
    }
}

BoardCell GravityBoard::origin(BoxId id) const {
    if (id < 0 || id >= rows_ * columns_) return BoardCell{-1, -1};
    return BoardCell{id / columns_, id % columns_};
}

GravityBoard::BoxId GravityBoard::idAt(BoardCell cell) const {
    if (cell.row < 0 || cell.row >= rows_ || cell.column < 0 || cell.column >= columns_) return -1;
    return cell.row * columns_ + cell.column;
}

std::optional<BoardCell> GravityBoard::cellOf(BoxId id) const {
    if (id < 0 || id >= rows_ * columns_) return std::nullopt;
    return cells_[static_cast<std::size_t>(id)];
}

std::optional<GravityBoard::BoxId> GravityBoard::boxAt(BoardCell cell) const {
    if (cell.row < 0 || cell.row >= rows_ || cell.column < 0 || cell.column >= columns_) {
        return std::nullopt;
    }
    const auto& stack = stacks_[static_cast<std::size_t>(cell.column)];
    const int index = rows_ - 1 - cell.row;
    // An index past the stack's end is the empty space above the column's top box.
    if (index >= static_cast<int>(stack.size())) return std::nullopt;
    return stack[static_cast<std::size_t>(index)];
}

int GravityBoard::height(int column) const {
    if (column < 0 || column >= columns_) return 0;
    return static_cast<int>(stacks_[static_cast<std::size_t>(column)].size());
}

int GravityBoard::boxCount() const {
    int count = 0;
    for (const auto& stack : stacks_)
        count += static_cast<int>(stack.size());
    return count;
}

void GravityBoard::remove(const std::vector<BoxId>& ids) {
    for (const BoxId id : ids) {
        const std::optional<BoardCell> cell = cellOf(id);
        // A box listed twice is skipped the second time, since its cell was reset below; this also
        // means the find that follows always meets the id.
        if (!cell) continue;
        auto& stack = stacks_[static_cast<std::size_t>(cell->column)];
        stack.erase(std::find(stack.begin(), stack.end(), id));
        cells_[static_cast<std::size_t>(id)].reset();
    }
    // Rows are stale until this pass, but columns never change, so the loop above could rely on
    // them. Taking 4 out of 7, 4, 1 leaves box 1 at index 1, and its row goes from 0 to 1.
    for (int c = 0; c < columns_; ++c) {
        const auto& stack = stacks_[static_cast<std::size_t>(c)];
        for (std::size_t i = 0; i < stack.size(); ++i) {
            cells_[static_cast<std::size_t>(stack[i])] =
                BoardCell{rows_ - 1 - static_cast<int>(i), c};
        }
    }
}

}  // namespace lettrail
