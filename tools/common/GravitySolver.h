#pragma once
// GravitySolver: plays a level's words in list order the way the board does and says where that
// breaks. Each word is traced on the board as it stands after all earlier words burst and the
// boxes above them fell: consecutive boxes of its mapList must share a side, no box may come
// twice, and every box must still be on the board.
//
// A box is named by its STARTING cell (LevelFileCodec::boxName) and keeps the name as it falls.
// The letters are not looked at; LevelChecker compares them.

#include <cstddef>
#include <optional>
#include <string>

#include "levels/LevelData.h"

namespace lettrail {

/// Where a replay stops.
struct TraceFault {
    std::size_t word = 0;  ///< index in lettrails, from 0
    /// One line naming the word, as in `word 2 "ELMA": box "41" is not next to box "23" when
    /// traced`; the word is its realWord.
    std::string message;
};

class GravitySolver {
public:
    GravitySolver() = delete;

    /// The first word of `grid` that cannot be traced in list order; nullopt when all can and
    /// the board is then empty or not. The grid's size is row 0's length times its row count; a
    /// mapList name that no cell has, or that two cells share (11 rows or columns and more), is
    /// a fault of its word.
    static std::optional<TraceFault> firstFault(const TheGrid& grid);
};

}  // namespace lettrail
