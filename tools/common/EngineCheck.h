#pragma once
// EngineCheck: the seam through which the level tools hold their column-gravity model against
// the game's own engine. The model (GravitySolver, WordOrders) says which orders of words finish
// a level; the engine, played headless, is the oracle. A level is sound only when both agree on
// every order tried: the list order and a few orders drawn from the model's finishing orders.
//
// Without a `play` function the tools reason on the model alone.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "levels/LevelData.h"

namespace lettrail {

/// Plays the words of `level` in `order` (indices into its word list) in the engine; true when
/// every word was accepted and the level ended, else false with `why` naming the first word the
/// engine refused (its index, realWord and box names).
using EnginePlay = std::function<bool(const LevelData& level, const std::vector<std::size_t>& order,
                                      std::string& why)>;

struct EngineCheck {
    EnginePlay play;               ///< empty: no engine pass
    std::size_t randomOrders = 3;  ///< finishing orders tried besides the list order
    std::uint64_t seed = 1;        ///< picks them; the level's id picks its own stream
};

}  // namespace lettrail
