#pragma once
// AudioPlayer: one named source of sound as the game sees it ("player", "clapPlayer"). A player
// holds a pitch and a volume; each one-shot takes the values the player has when it starts and
// keeps them, so changing them later shapes only the sounds started afterwards.
//
// Players are made and owned by an AudioSystem (AudioSystem::player) and live as long as it;
// a reference to one stays valid for the system's whole life.

#include <string>

#include "platform/AudioClip.h"

namespace lettrail {

class AudioSystem;

class AudioPlayer {
public:
    static constexpr float kMinPitch = 0.25f;  ///< lower pitches are raised to this
    static constexpr float kMaxPitch = 3.0f;   ///< higher pitches are lowered to this

    /// Made by AudioSystem::player(); the system outlives the player.
    AudioPlayer(std::string name, AudioSystem& system) : name_(std::move(name)), system_(system) {}
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    const std::string& name() const { return name_; }

    /// True while any sound started on this player is still sounding by the audio clock.
    bool isPlaying() const;
    /// Silences every sound of this player; the next one-shot starts fresh.
    void stop();

    /// 1 plays clips as made; 2 an octave up in half the time. Kept within kMinPitch..kMaxPitch;
    /// a value that is not a number leaves the pitch as it was.
    void setPitch(float pitch);
    float pitch() const { return pitch_; }
    /// 0 silent .. 1 as made; kept within 0..1; a value that is not a number is ignored.
    void setVolume(float volume);
    float volume() const { return volume_; }

    /// Plays `clip` once at the current pitch and volume, on top of whatever this player is
    /// already sounding.
    void playOneShot(const AudioClip& clip);

private:
    std::string name_;
    AudioSystem& system_;
    float pitch_ = 1;
    float volume_ = 1;
};

}  // namespace lettrail
