#pragma once
// LevelGenerator: one language's level catalog built from its word lists. Each level takes its
// words from one category, distinct, with letter counts that fill its grid exactly; the grid and
// word count come from DifficultyCurve, the layout from TrailPlanner or, where its layouts leave
// a dead end, StackPlanner, and every level is checked with LevelChecker (dead ends included,
// and the engine when one is given) before it is kept, so a catalog that comes back is playable
// throughout, in any order the board allows.
//
// Spreading: categories are taken least-used first and never twice in a row when another fits;
// within a category the least-used words come first, so the whole list gets played.
//
// Deterministic: the same categories, options and seed give the same catalog on every machine
// (DeterministicRandom, one stream per language).

#include <cstdint>
#include <string>
#include <vector>

#include "common/BoxSpacing.h"
#include "common/EngineCheck.h"
#include "common/Languages.h"
#include "common/WordList.h"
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

    /// Whether `options` can be built from: counts in range and every grid size of the curve
    /// keeping the neighbour rule on the board space. Fails naming the first fault.
    static Status checkOptions(const GeneratorOptions& options);

    /// The catalog of `language` from `categories`. Fails on checkOptions() faults, and when no
    /// category can fill a level even with one word more or fewer ("TR: island 4 level 7: no
    /// category of TR has 5 words of 3 to 6 letters that fill 5x5").
    static Result<LevelCatalog> generate(const std::vector<WordCategory>& categories,
                                         const languages::Language& language,
                                         const GeneratorOptions& options);

    /// One line about `catalog`: "TR: 25 islands, 750 levels, 4711 words, grids 3x3 (52),
    /// 3x4 (10), ...", sizes as rows x columns in the order of their first use.
    static std::string summary(const std::string& code, const LevelCatalog& catalog);
};

}  // namespace lettrail
