#pragma once
// StackPlanner: where the words of one level lie so that finding any word, in any order, never
// pulls another word's boxes out of shape. The grid is filled from the floor up in blocks of
// columns. A word sits on the flat floor of its block, a bar of boxes in each of a run of
// columns, and is laid along a path through those bars. Where its bars are all as high, the
// columns stay one block; where two neighbouring columns got bars of different heights (or one
// got none), the block splits there for good.
//
// Why that holds in any order: two columns of one block have had, below the floor, exactly as
// many boxes of every earlier word; whichever words burst, both columns sink by the same amount,
// so a word standing on that floor moves as a whole and its path stays a path. A word within one
// column is a run of that column and stays one.
//
// Trap: the shapes are plainer than TrailPlanner's (no word relies on another one bursting
// first), and some length mixes cannot be laid at all (two words filling 3x3 as 4 + 5): the
// generator tries TrailPlanner first and keeps what the dead-end search passes.

#include <optional>
#include <vector>

#include "common/DeterministicRandom.h"
#include "common/TrailPlanner.h"

namespace lettrail {

class StackPlanner {
public:
    StackPlanner() = delete;

    /// A plan for words of `lengths` letters (each 1 to rows * columns, summing to
    /// rows * columns) on a full `rows` x `columns` board, every word a path whatever was found
    /// before it; the list order is the order of laying, from the floor up. nullopt when none
    /// was found within `budget` tried shapes. The same random state gives the same plan.
    static std::optional<TrailPlan> plan(int rows, int columns, const std::vector<int>& lengths,
                                         DeterministicRandom& random, int budget);
};

}  // namespace lettrail
