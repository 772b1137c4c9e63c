#pragma once
// LevelGenerator: one language's level catalog built from its word lists and island map. Each
// level takes its words from one category of its own island (islands.map), distinct, with letter
// counts that fill its grid exactly; the grid and word count come from DifficultyCurve, the
// layout from straight rows (the gentle start), TrailPlanner or, where its layouts leave a dead
// end, StackPlanner, and every level is checked with LevelChecker (dead ends included, and the
// engine when one is given) before it is kept, so a catalog that comes back is playable
// throughout, in any order the board allows.
//
// What a level may hold, so that the levels read as written by hand:
// - an island rotates through its own categories, the least recently played first, and a
//   category comes back only after 5 levels of others (by its display name);
// - words of the tiers the island plays (IslandMap::highestTier), everyday words first, then
//   the least used;
// - a word plays in at most 2 levels of the language, and no level repeats an earlier level's
//   word set;
// - no two words of a level are of one stem or a gender or number pair (StemRules), and no clue
//   names another answer of its level or its stem (ClueRules);
// - on islands 1-3 at least two words can be traced on the full board;
// - the straight rows that open the first island each come from a category of their own,
//   planned together; a row is one letter longer (or shorter) than the curve's where the
//   category lacks words of its length.
// When an island's lists cannot fill a level the build fails, naming the island, the level and
// what is missing; it never borrows another island's category.
//
// Deterministic: the same content, options and seed give the same catalog on every machine
// (DeterministicRandom, one stream per language).

#include <cstdint>
#include <string>
#include <vector>

#include "common/BoxSpacing.h"
#include "common/EngineCheck.h"
#include "common/LanguageContent.h"
#include "common/Languages.h"
#include "levels/LevelData.h"
#include "platform/Result.h"

namespace lettrail {

/// What to build.
struct GeneratorOptions {
    int islands = 25;  ///< 1 to 999
    int levels = 30;   ///< per island, 1 to 999 (ids are island * 1000 + level + 1)
    /// The map the difficulty curve is stretched over, when more islands than are built (the
    /// first islands of a longer map, for a look at its start); 0: `islands`.
    int curveIslands = 0;
    std::uint64_t seed = 1;
    boxspacing::BoardSpace board;  ///< every grid size used must keep the neighbour rule here
    EngineCheck engine;  ///< with a play function, only levels the engine plays through are kept
};

class LevelGenerator {
public:
    LevelGenerator() = delete;

    static constexpr int kMaxCount = 999;
    static constexpr int kCategoryGap = 5;  ///< levels of other categories before one comes back
    static constexpr int kWordLevels = 2;   ///< levels a word may play in
    static constexpr int kTraceableIslands = 3;  ///< islands that open with two ways in

    /// Whether `options` can be built from: counts in range and every grid size of the curve
    /// keeping the neighbour rule on the board space. Fails naming the first fault.
    static Status checkOptions(const GeneratorOptions& options);

    /// The catalog of `language` from `content`. Fails on checkOptions() faults, a map with
    /// fewer islands than are built, and a level that no category of its island can fill even
    /// with one word more or fewer, naming what is missing ("TR: island 4 \"Deniz\" level 7
    /// (5x4, 5 words of 3-6 letters, tier 1): ...").
    static Result<LevelCatalog> generate(const LanguageContent& content,
                                         const languages::Language& language,
                                         const GeneratorOptions& options);

    /// One line about `catalog`: "TR: 25 islands, 750 levels, 4711 words, grids 3x3 (52),
    /// 3x4 (10), ...", sizes as rows x columns in the order of their first use.
    static std::string summary(const std::string& code, const LevelCatalog& catalog);
};

}  // namespace lettrail
