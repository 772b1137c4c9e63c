#pragma once
// BoardState: the board's live state while a level is played: the level's grid and its words
// still to find, the box a drag started on and whether touches count at all. The level manager
// keeps it; the selection, hints, tutorial and the level flow read and change it.

#include <string>
#include <vector>

#include "levels/LevelData.h"
#include "platform/ObjectHandle.h"

namespace lettrail {

struct BoardState {
    /// The box the open drag started on; empty while no finger is down on the board.
    ObjectHandle touchedLetter;
    /// Whether touches on the board count: off while boxes drop, panels show or a level ends.
    bool actionAllowed = false;
    /// The current level's letters, [row][column], row 0 the top row as stored.
    std::vector<std::vector<std::string>> currentGrid;
    /// The level's words still to find, in hint order: a found word leaves the list.
    std::vector<Lettrails> currentWords;
    /// The area the boxes drop into (the board's own object).
    ObjectHandle spawnArea;
};

}  // namespace lettrail
