#pragma once
// LevelChecker: everything that makes a level file playable, beyond the shape that
// LevelFileCodec reads. A level passes when the codec's validateLevel() passes and also:
// row and column match the grid, the grid is under 10 rows or under 10 columns (beyond, box
// names can clash: "1"+"11" and "11"+"1"), every cell holds exactly one letter (code
// point), every cell is used by exactly one word, each word's boxes spell its word and its
// realWord, the words can be traced in list order under gravity (GravitySolver), the box size
// of its grid keeps the neighbour rule working (BoxSpacing), and no order in which a player
// may find the words leaves the board unwinnable (WordOrders: the first such dead end is named
// with the order of words that leads there). With an engine given (EngineCheck), the list order
// and a few seeded finishing orders are played in it too, and any disagreement with the model is
// a fault.
//
// Faults are reported, never thrown, one line each. Checks that rest on an earlier one are
// skipped when it fails, so one fault is not reported three times: with unclear box names
// nothing that reads mapList runs, a box used twice stops the replay (which would only say the
// box is gone), and a misspelt word or a box of two letters stops the dead-end search (which
// would only say the word can never be traced).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/BoxSpacing.h"
#include "common/EngineCheck.h"
#include "common/ForkedWork.h"
#include "common/WordOrders.h"
#include "levels/LevelData.h"
#include "platform/Result.h"

namespace lettrail {

/// One fault found in a file.
struct LevelProblem {
    std::int32_t island = 0;  ///< 0 for a fault of the whole file
    std::int32_t level = -1;  ///< index in its island from 0; -1 for a fault of the island
    std::int32_t id = 0;      ///< the level's id; 0 when `level` is -1
    std::string fault;
    std::optional<DeadEnd> deadEnd;  ///< set when the fault is a dead end

    friend bool operator==(const LevelProblem&, const LevelProblem&) = default;
};

/// One fault of a level.
struct LevelFault {
    std::string fault;
    std::optional<DeadEnd> deadEnd;  ///< set when the fault is a dead end
};

/// How checkCatalog() spreads its levels, which it checks independently of each other.
struct CatalogRun {
    std::size_t workers = 1;        ///< worker processes (ForkedWork); 1 checks in this one
    ForkedWork::Progress progress;  ///< after each level checked: levels done, levels in all
};

class LevelChecker {
public:
    LevelChecker() = delete;

    /// The faults of one level, in the order described above; empty when it can be played on
    /// the board space `board`.
    static std::vector<std::string> checkLevel(const LevelData& level, boxspacing::BoardSpace board,
                                               const EngineCheck& engine = {});

    /// checkLevel() with the dead end, if any, as a record.
    static std::vector<LevelFault> levelFaults(const LevelData& level, boxspacing::BoardSpace board,
                                               const EngineCheck& engine = {});

    /// The dead-end fault of `grid` as one line, naming the order that leads there:
    /// `dead end after finding "GÜBRE" (word 1): no order finishes "ÇAPA" (word 0); 1 of 4
    /// reachable states is a dead end`.
    static std::string describeDeadEnd(const TheGrid& grid, const WordOrders& orders,
                                       const DeadEnd& end);

    /// Every level's faults plus those of the whole: no islands, islands not numbered 1, 2, 3 ...,
    /// an island without levels, an id used twice, a language other than TR, EN, ES or DE or
    /// one that differs from the first level's. The same problems in the same order whatever
    /// `run.workers`; a worker that dies is one problem of the whole file.
    static std::vector<LevelProblem> checkCatalog(const LevelCatalog& catalog,
                                                  boxspacing::BoardSpace board,
                                                  const EngineCheck& engine = {},
                                                  const CatalogRun& run = {});

    /// checkCatalog() of a level file's text; fails when the pieces, Base64, UTF-8 or JSON
    /// cannot be read (the codec's message).
    static Result<std::vector<LevelProblem>> checkFile(std::string_view text,
                                                       boxspacing::BoardSpace board,
                                                       const EngineCheck& engine = {},
                                                       const CatalogRun& run = {});

    /// `problem` as one line: "dataTR.json: island 3 level 12 (id 3013): <fault>",
    /// "dataTR.json: island 4: <fault>" or "dataTR.json: <fault>".
    static std::string describe(std::string_view file, const LevelProblem& problem);
};

}  // namespace lettrail
