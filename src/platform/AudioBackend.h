#pragma once
// AudioBackend: where the sounds of the players go — the recording backend (simulated time, no
// device) or the SDL2_mixer device. Players are named; a backend keeps each player's sounds
// apart so that stopping one player leaves the others sounding.
//
// Every call comes from the game's thread. A backend that has a thread of its own (the device's
// audio callback) hides it entirely.

#include <string>

#include "platform/AudioClip.h"

namespace lettrail {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Starts `clip` once on `player`, on top of whatever that player is sounding. `pitch` > 0
    /// (2 = an octave up and half as long), `volume` 0..1.
    virtual void play(const std::string& player, const AudioClip& clip, float pitch,
                      float volume) = 0;
    /// Silences every sound of `player` at once; nothing when it sounds nothing.
    virtual void stop(const std::string& player) = 0;
    /// True while some sound started on `player` is still sounding by this backend's clock.
    virtual bool isPlaying(const std::string& player) const = 0;
    /// Moves a simulated clock on by `seconds` of game time; a device keeps its own clock and
    /// ignores it.
    virtual void advance(double seconds) = 0;
};

}  // namespace lettrail
