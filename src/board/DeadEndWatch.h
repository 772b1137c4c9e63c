#pragma once
// DeadEndWatch: notices a board on which no remaining word can be traced any more and offers the
// player a restart of the level from its first word.
//
// Words found in some orders leave another word's boxes apart for good (a column falls, the path
// turns diagonal). Level files are made to avoid that, but a downloaded file may not be, and a
// player must never be left on a board that cannot be finished. Whenever the board has changed
// and come to rest, the watch traces every remaining word over its own boxes with the game's own
// neighbour rule on their real positions; when none can be traced it shows "deadEndPanel" with a
// message in the scene's language and a restart button ("DeadEndWatch.restartLevel").

#include <string>
#include <vector>

#include "game/Manager.h"
#include "levels/LevelData.h"

namespace lettrail {

class DeadEndWatch : public Manager {
public:
    static constexpr const char* kName = "DeadEndWatch";
    /// Seconds between two looks at the board.
    static constexpr double kInterval = 0.25;
    /// Seconds the board must have kept its boxes and stood still before it is traced: in the
    /// frame after a word bursts, the boxes above the gap have not begun to fall yet.
    static constexpr double kQuiet = 0.3;

    explicit DeadEndWatch(Engine& engine) : Manager(engine, kName) {}
    void start() override;

    ObjectHandle deadEndPanel;
    ObjectHandle deadEndText;

    /// True when `word` can be traced now: some orthogonal path over exactly its mapList boxes
    /// (each once), by the neighbour rule of the selection, spells its realWord letter by letter.
    static bool traceable(const GameObject& board, const Lettrails& word);
    /// Looks at the board now; true (and the offer shown) when it is a dead end. A board that
    /// changed is traced only once it has kept still for kQuiet seconds.
    bool check();
    /// The restart the offer's button makes: the level again from its first word.
    void restartLevel();

private:
    Routine watch();
    bool boardAtRest() const;

    std::size_t boxesSeen_ = 0;  // boxes on the board when it was last traced
    std::size_t boxesNow_ = 0;   // boxes at the last look
    double quietSince_ = 0;      // game time since which nothing moved or went
};

}  // namespace lettrail
