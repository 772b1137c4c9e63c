/*
 * Plays a level in LevelReplay and turns the outcome into a yes or no with a reason. The
 * constructor indexes the catalog by level id; play() uses that index to choose between a replay
 * kept for the level's language and a throwaway one built around the level alone. check() wraps
 * play() for callers that know only EngineCheck.
 */
#include "common/EngineReplay.h"

namespace lettrail {

EngineReplay::EngineReplay(LevelCatalog catalog) : catalog_(std::move(catalog)) {
    for (const auto& [island, levels] : catalog_) {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // Level numbers start at 1, vector positions at 0. emplace keeps the first entry, so
            // an id that occurs twice stays with its first place.
            places_.emplace(levels[i].id, std::make_pair(island, static_cast<int>(i) + 1));
        }
    }
}

EngineCheck EngineReplay::check(std::size_t randomOrders, std::uint64_t seed) {
    EngineCheck check;
    check.randomOrders = randomOrders;
    check.seed = seed;
    check.play = [this](const LevelData& level, const std::vector<std::size_t>& order,
                        std::string& why) { return play(level, order, why); };
    return check;
}

bool EngineReplay::play(const LevelData& level, const std::vector<std::size_t>& order,
                        std::string& why) {
    const std::vector<int> sequence(order.begin(), order.end());
    ReplayOutcome outcome;
    const auto place = places_.find(level.id);
    // The id alone is not enough: a level that differs from the catalog's one under the same id
    // must be played with its own content, so the whole level is compared.
    const bool inCatalog =
        place != places_.end() &&
        catalog_.at(place->second.first)[static_cast<std::size_t>(place->second.second - 1)] ==
            level;
    if (inCatalog) {
        std::unique_ptr<LevelReplay>& replay = replays_[level.language];
        if (!replay) {
            replay = std::make_unique<LevelReplay>(
                ReplayOptions{.language = level.language, .catalog = catalog_});
        }
        outcome = replay->play(place->second.first, place->second.second, sequence);
    } else {
        // Levels before it on its island are stand-ins: only their word counts are read, for the
        // progress of the set.
        std::int32_t island = level.id / 1000;
        // Id 3007 gives island 3, number 7: seven copies of the level are laid out and the seventh
        // is played.
        int number = level.id % 1000;
        // An id such as 3000 or 12 names no place, so the level is played as the first of island
        // 1.
        if (island < 1 || number < 1) island = number = 1;
        LevelCatalog alone{
            {island, std::vector<LevelData>(static_cast<std::size_t>(number), level)}};
        LevelReplay replay(ReplayOptions{.language = level.language, .catalog = std::move(alone)});
        outcome = replay.play(island, number, sequence);
    }
    if (!outcome.finished) {
        why = outcome.failure.empty() ? "level " + std::to_string(level.id) + " did not end"
                                      : outcome.failure;
        return false;
    }
    if (!outcome.gridFault.empty()) {
        why =
            "level " + std::to_string(level.id) + ": the board left its grid: " + outcome.gridFault;
        return false;
    }
    return true;
}

}  // namespace lettrail
