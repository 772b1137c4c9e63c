/*
 * Answers questions about the player's place in the level catalog and puts the current level's
 * grid on the board. The queries read the catalog through catalog() and take the position afresh
 * from PermData on each call, so they follow it as it moves. The word counts work out a range of
 * level indices from the set size and leave the adding to sumWords(). prepareGridData() drops the
 * held catalog first and takes a new one only once the grid has parsed.
 */
#include "game/LevelBase.h"

#include "game/GlobalManager.h"
#include "levels/LevelFileCodec.h"
#include "progress/PermData.h"

namespace lettrail {

namespace {
const char* const kCurrentLevelError = "****getCurrentLevelData ERROR";
}

// Falls back to 3 without a controller. The result is at least 1, which the divisions and
// remainders below rely on.
int LevelBase::levelsPerSet() const {
    GlobalManager* g = GlobalManager::instance();
    int n = g ? g->checkPointLevelCount : 3;
    return n >= 1 ? n : 1;  // a set of fewer than one level would divide by zero
}

std::optional<LevelData> LevelBase::getLevelData(int islandNo, int levelDataIndex) const {
    const std::vector<LevelData>* island = catalog().levels(islandNo);
    if (!island || levelDataIndex < 0 || levelDataIndex >= static_cast<int>(island->size())) {
        return std::nullopt;
    }
    // Hands out a copy, so the caller's record does not depend on the catalog staying in place.
    return (*island)[static_cast<std::size_t>(levelDataIndex)];
}

std::optional<LevelData> LevelBase::getCurrentLevelData() const {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->permData) {
        log(kCurrentLevelError);
        return std::nullopt;
    }
    auto level = getLevelData(g->permData->currentIslandNo, g->permData->currentLevelIndex);
    if (!level) log(kCurrentLevelError);
    return level;
}

int LevelBase::getLevelLeft(int currentIslandNo, int currentLevelDataIndex) const {
    const std::vector<LevelData>* island = catalog().levels(currentIslandNo);
    int count = island ? static_cast<int>(island->size()) : 0;
    // With 10 levels, index 7 leaves 2 and index 9 leaves 0. A missing island counts as 0 levels,
    // so the result is then negative.
    return count - 1 - currentLevelDataIndex;
}

int LevelBase::getLevelLeft() const {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->permData) return 0;
    return getLevelLeft(g->permData->currentIslandNo, g->permData->currentLevelIndex);
}

int LevelBase::getCurrentIslandsLevelCount() const {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->permData) return 0;
    const std::vector<LevelData>* island = catalog().levels(g->permData->currentIslandNo);
    return island ? static_cast<int>(island->size()) : 0;
}

// Works from the level number, which counts from 1, not from the index: with sets of 3, level 4
// leaves 2 (levels 5 and 6) and level 6 leaves 0.
int LevelBase::getCurrentSetsLevelLeft() const {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->permData) return 0;
    const int n = levelsPerSet();
    const int levelNo = g->permData->currentLevelNo;
    log("islandLevelCount " + std::to_string(getCurrentIslandsLevelCount()) + " currentLevel " +
        std::to_string(levelNo));
    int r = levelNo % n;
    return r == 0 ? 0 : n - r;
}

int LevelBase::sumWords(int from, int to) const {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->permData) return 0;
    const std::vector<LevelData>* island = catalog().levels(g->permData->currentIslandNo);
    int sum = 0;
    // The end is exclusive, and from >= to gives 0. The first index outside the island logs the
    // error and returns the sum so far, so a set cut short by the island's end still counts its
    // existing levels.
    for (int i = from; i < to; ++i) {
        if (!island || i < 0 || i >= static_cast<int>(island->size())) {
            log(kCurrentLevelError);
            return sum;
        }
        sum += (*island)[static_cast<std::size_t>(i)].kelimeCount;
    }
    return sum;
}

int LevelBase::getWordCountOfLevelsOfSet() const {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->permData) return 0;
    const int n = levelsPerSet();
    // Integer division rounds down to the set's first index: with n = 3 and index 4, s is 3 and
    // the sum covers indices 3, 4 and 5.
    const int s = n * (g->permData->currentLevelIndex / n);
    log("LAST NODE : " + std::to_string(s + n));
    return sumWords(s, s + n);
}

int LevelBase::getWordCountOfLevelsTillCurrentSet() const {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->permData) return 0;
    const int n = levelsPerSet();
    const int index = g->permData->currentLevelIndex;
    const int s = n * (index / n);
    // Leaves out the current level: at index 5 with sets of 3 this adds indices 3 and 4, and at
    // index 3 nothing.
    return sumWords(s, index);
}

int LevelBase::getWordCountOfNextLevelsOfSet(int nextXLevels) const {
    GlobalManager* g = GlobalManager::instance();
    if (!g || !g->permData || nextXLevels <= 0) return 0;
    const int n = levelsPerSet();
    const int index = g->permData->currentLevelIndex;
    const int setEnd = n * (index / n) + n;
    // The range begins after the current level and is cut at the set's end: with n = 3, index 3
    // and nextXLevels = 5, setEnd is 6 and to is min(6, 9) = 6, so indices 4 and 5 count.
    const int to = std::min(setEnd, index + 1 + nextXLevels);
    return sumWords(index + 1, to);
}

void LevelBase::releaseBoardLevel() {
    board_.reset();
    boardLevel_.reset();
}

bool LevelBase::prepareGridData() {
    GlobalManager* g = GlobalManager::instance();
    // A level is prepared from the file loaded last, whatever the level before it came from.
    releaseBoardLevel();
    // Must follow the release, because getCurrentLevelData() reads through catalog() and would
    // otherwise still see the previous level's file.
    auto level = getCurrentLevelData();
    if (!g || !level) return false;
    auto grid = LevelFileCodec::parseGrid(level->levelarea);
    if (!grid) {
        log("prepareGridData ERR: " + grid.error().message);
        return false;
    }
    g->board->currentGrid = std::move(grid.value().theGrid);
    g->board->currentWords = std::move(grid.value().lettrails);
    // Held only after the parse succeeded, so a failed call leaves no level held and the queries
    // keep reading `data`.
    board_ = data;
    boardLevel_ = std::move(level);
    log("ROW SIZE: " + std::to_string(g->board->currentGrid.size()));
    log("COL SIZE: " +
        std::to_string(g->board->currentGrid.empty() ? 0 : g->board->currentGrid[0].size()));
    return true;
}

}  // namespace lettrail
