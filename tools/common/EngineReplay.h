#pragma once
// EngineReplay: the game's own engine (LevelReplay) behind EngineCheck, so that the level tools
// hold their model against the real thing: a level is played headless and in-process, its words
// traced box by box along their mapList in the order asked for.
//
// A level is played at its own place in the map (the tutorial and the progress of a set depend
// on it): the place it has in the catalog given, else the one its id names (island * 1000 +
// level + 1), in a catalog of its own.
//
// Trap: play() counts only a clean play: every word accepted, the level ended, and the board
// in the column-gravity picture throughout (LevelReplay's gridFault), since a board that leaves
// it disagrees with the model the tools reason on.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/EngineCheck.h"
#include "game/LevelReplay.h"
#include "levels/LevelData.h"

namespace lettrail {

class EngineReplay {
public:
    /// Plays the levels of `catalog` (one whole level file; may be empty) where they stand.
    explicit EngineReplay(LevelCatalog catalog = {});

    /// A check playing through this object, which must outlive it.
    EngineCheck check(std::size_t randomOrders, std::uint64_t seed);

    /// EnginePlay: `order` indexes the level's words; false with `why` naming the first word
    /// refused (level id, word, boxes) or how the board left its grid.
    bool play(const LevelData& level, const std::vector<std::size_t>& order, std::string& why);

private:
    LevelCatalog catalog_;
    std::map<std::int32_t, std::pair<std::int32_t, int>> places_;  // id -> island, level number
    std::map<std::string, std::unique_ptr<LevelReplay>> replays_;  // of catalog_, by language
};

}  // namespace lettrail
