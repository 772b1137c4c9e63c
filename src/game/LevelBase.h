#pragma once
// LevelBase: the level catalog of the scene's language — islands, their levels, and each level's
// grid and words. Replaced whole by every load (PermData::load). The queries read the player's
// position from PermData and the set size from GlobalManager::checkPointLevelCount. An island's
// levels are read from the file when a query first needs them (LazyCatalog), so a start reads
// the island it shows and no other.
//
// A download may land while a level is on the board and replace `data`. The level on the board
// still ends as it would have with the file it was prepared from: prepareGridData() holds that
// file (a copy of a catalog costs a count) and every query reads it until the controller
// releases it, when the next level is prepared or the player leaves the board. Otherwise a
// shorter island would skip its reward, and a report would name a level the board does not show.

#include <cstdint>
#include <optional>

#include "game/Manager.h"
#include "levels/LazyCatalog.h"
#include "levels/LevelData.h"

namespace lettrail {

class LevelBase : public Manager {
public:
    static constexpr const char* kName = "LevelBase";

    explicit LevelBase(Engine& engine) : Manager(engine, kName) {}

    LazyCatalog data;

    /// The catalog the queries read: the one the level on the board was prepared from while it
    /// is held, else `data`.
    const LazyCatalog& catalog() const { return board_ ? *board_ : data; }
    /// The level on the board, as it was prepared; none while no level is held.
    const std::optional<LevelData>& boardLevel() const { return boardLevel_; }
    /// The level on the board is over (the next one is about to be prepared, or the player
    /// left the board and its end has been settled): the queries read `data` again.
    void releaseBoardLevel();

    /// The record at the current position; none (and "****getCurrentLevelData ERROR") when the
    /// catalog lacks the island or the index.
    std::optional<LevelData> getCurrentLevelData() const;
    /// The record at that island and index; none when the catalog lacks it.
    std::optional<LevelData> getLevelData(int islandNo, int levelDataIndex) const;
    /// Levels of the island after the index: count - 1 - index.
    int getLevelLeft(int currentIslandNo, int currentLevelDataIndex) const;
    int getLevelLeft() const;
    int getCurrentIslandsLevelCount() const;
    int getIslandCount() const { return static_cast<int>(catalog().size()); }
    int getIslandCount(int /*islandNo, unused*/) const { return getIslandCount(); }
    int getCurrentSetsLevelLeft() const;
    int getWordCountOfLevelsOfSet() const;
    int getWordCountOfLevelsTillCurrentSet() const;
    /// The words of the next `nextXLevels` levels of the current set after the current one.
    int getWordCountOfNextLevelsOfSet(int nextXLevels) const;
    /// Parses the current level's grid into the board's currentGrid and currentWords, and
    /// holds the catalog it came from for the level's whole life (see above). False (and one
    /// log line) when there is no current level or its grid does not parse.
    bool prepareGridData();

private:
    std::optional<LazyCatalog> board_;
    std::optional<LevelData> boardLevel_;

    int levelsPerSet() const;
    /// Sum of kelimeCount over [from, to) of the current island, stopping at its end.
    int sumWords(int from, int to) const;
};

}  // namespace lettrail
