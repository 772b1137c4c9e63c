#pragma once
// LevelReplay: plays levels in the game itself, headless and in-process: the oracle for level
// content. Each play loads the language's game scene afresh on its own clock, starts the level
// at its position as a player would, lets the boxes drop, and traces words box by box with the
// pointer events a finger gives, so what it reports is what a player meets. Waiting is cut
// short, not skipped: the replay moves on as soon as nothing on the board moves.
//
// One replay at a time: each holds a whole game, and a game has one controller (the scene's
// GlobalManager::instance).
//
// While it plays it holds the board against the column-gravity picture of it: every box in its
// grid column, rows in order, each at the height of the boxes still below it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levels/LevelData.h"
#include "platform/Vec2.h"

namespace lettrail {

class Engine;

struct ReplayOptions {
    std::string language = "TR";
    /// Played instead of the level file the scene loads (levelcheck's file, levelgen's draft).
    std::optional<LevelCatalog> catalog;
    /// Frame lengths in seconds, used in turn; none means 1/60 s frames.
    std::vector<double> frameLengths;
    std::uint32_t seed = 1;
    /// Game time played on after the last word, so the end of the level (its routine, a move to
    /// the next level or a reward panel) is part of the play.
    double afterLastWord = 0;
};

struct ReplayBox {
    std::string name;
    std::string letter;
    Vec2 position;  ///< the board's own frame, UI units
};

struct ReplayOutcome {
    bool started = false;   ///< the level's boxes all dropped and came to rest
    bool finished = false;  ///< every word accepted; the end of the level began
    int failedWord = -1;    ///< index into the level's word list of the first word refused
    std::string failure;    ///< why the play stopped, naming the level, the word and its boxes
    /// The first place the board left the column-gravity picture ("" when it never did).
    std::string gridFault;
    float box = 0;       ///< box size, UI units of the board's frame
    float floorTop = 0;  ///< where the bottom row rests, board frame
    std::vector<float> columnX;
    std::vector<ReplayBox> dropped;                 ///< the board after the drop
    std::vector<std::vector<ReplayBox>> afterWord;  ///< the board after each accepted word
    float maxColumnDrift = 0;  ///< largest sideways distance of a box from its column, any frame
    float maxDropError = 0;    ///< largest distance of a box from its cell after the drop
    float maxCellError = 0;    ///< the same after any word
    double seconds = 0;        ///< game time the play took
    /// The preferences store after the play, one "key=value" a line in key order.
    std::string stored;
};

class LevelReplay {
public:
    /// How far (UI units of the board's frame) a resting box may stand from its cell: after the
    /// drop, and after boxes fell into a gap (the physics' contact slop adds up along a column
    /// then; both are far below the 0.1 world units = 9 UI units the neighbour rule rounds to).
    static constexpr float kDropTolerance = 2.0f;
    static constexpr float kCellTolerance = 3.0f;

    explicit LevelReplay(ReplayOptions options);
    ~LevelReplay();
    LevelReplay(const LevelReplay&) = delete;
    LevelReplay& operator=(const LevelReplay&) = delete;

    /// Plays the level `levelNo` (1-based) of island `islandNo`, tracing its words in `order`
    /// (indices into its word list; empty: list order). Stops at the first refused word.
    ReplayOutcome play(int islandNo, int levelNo, const std::vector<int>& order = {});

    /// The catalog the plays use (the scene's level file, or the one given).
    const LevelCatalog& catalog();
    /// The engine every play runs on (its log, its stores), for measurements.
    Engine& engine() { return *engine_; }

private:
    class Run;
    bool loadScene();

    ReplayOptions options_;
    std::unique_ptr<Engine> engine_;
    LevelCatalog loaded_;
};

}  // namespace lettrail
