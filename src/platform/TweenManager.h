#pragma once
// TweenManager: runs every playing tween and sequence; advanced once a frame by the frame loop.
//
// Timing: a tween played during frame N starts in frame N's tween step (its start callback
// runs and its start value is read, with no time elapsed yet) and then advances by each later
// frame's time step. So a 0.5 s tween played in frame N is done in frame N + 30 at 60 frames a
// second, and a tween of 0 s or an empty sequence completes in frame N itself.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Sequence.h"
#include "platform/Tween.h"

namespace lettrail {

/// Identifies a playing tween or sequence; 0 is none.
struct TweenId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(TweenId, TweenId) = default;
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();

    TweenId play(Tween tween);
    TweenId play(Sequence sequence);

    /// Stops it where it is, without its completion callbacks. With `complete`, jumps to its end
    /// first, setting every final value and running the completions in order.
    void kill(TweenId id, bool complete = false);
    /// Stops everything silently (a scene unload).
    void killAll();
    bool isPlaying(TweenId id) const;
    std::size_t playingCount() const;

    /// Advances every tween by `seconds` (the frame's time step).
    void advance(double seconds);

private:
    struct Playing;
    bool step(Playing& p, double seconds);  // false when it ended or was killed

    std::vector<std::unique_ptr<Playing>> playing_;
    std::uint64_t nextId_ = 1;
    bool advancing_ = false;
};

}  // namespace lettrail
