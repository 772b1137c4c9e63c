#pragma once
// TrailPlanner: where the words of one level lie, planned by playing the level forwards. From a
// full board it picks a path of boxes for one word on the board as it stands, bursts it, lets
// the boxes fall and goes on with the next, backing up when the boxes left can no longer be
// split into the words left. Every word is a path on the board of its own turn, so the plan is
// solvable in its order by construction; gravity lets later words run through boxes that were
// far apart at the start.
//
// Trap: a column once empty stays empty (columns never move sideways), so the board can fall
// apart into pieces that each must hold whole words; the planner prunes on that.

#include <cstddef>
#include <optional>
#include <vector>

#include "common/DeterministicRandom.h"
#include "common/GravityBoard.h"

namespace lettrail {

/// The words of a level in list order, each as the boxes it is traced through.
struct TrailPlan {
    std::vector<std::size_t> order;  ///< order[k] indexes the lengths given to plan()
    std::vector<std::vector<GravityBoard::BoxId>> paths;  ///< paths[k]: the boxes of word k
};

class TrailPlanner {
public:
    TrailPlanner() = delete;

    /// A plan for words of `lengths` letters (each at least 1, summing to rows * columns) on a
    /// full `rows` x `columns` board; nullopt when none was found within `budget` tried paths
    /// (or the lengths do not fill the board). The same random state gives the same plan.
    static std::optional<TrailPlan> plan(int rows, int columns, const std::vector<int>& lengths,
                                         DeterministicRandom& random, int budget);
};

}  // namespace lettrail
