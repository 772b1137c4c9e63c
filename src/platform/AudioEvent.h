#pragma once
// AudioEvent: one thing a player was asked to do, as the audio system's record keeps it for
// tests and the simulator. The record says what the game asked for, not what a device did with
// it: a play is recorded even when the device had to drop it.

#include <string>

namespace lettrail {

struct AudioEvent {
    std::string kind;    ///< "play" or "stop"
    std::string player;  ///< the player's name ("clapPlayer")
    std::string clip;    ///< the clip's name; empty for a stop
    float pitch = 1;     ///< the player's pitch when it happened (1 = as made)
    float volume = 1;    ///< the player's volume when it happened, 0..1
    double time = 0;     ///< seconds of audio clock (the sum of AudioSystem::update() steps)
};

}  // namespace lettrail
