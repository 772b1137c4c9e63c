#pragma once
// SoundManager: every sound of the game scene — the letter blips of a trace, the box sounds,
// the claps, the diamond, the fanfares — through seven named players of the AudioSystem.
//
// The player's sound switch (PermData::sounds, 1 = on) silences plays but never stops: a
// sound already sounding can always be stopped. Without a controller or player state the
// sounds count as on. A play that cannot happen (no clip) is one log line, never a failure.
//
// Traps:
//  - playSelect and playBreak set the volume of `player` even with the sounds off, and
//    playGroundSound keeps whatever volume the last of them set.
//  - Every play logs "PITCH ---> " and the pitch in its shortest exact form ("1.05", "1").

#include "game/Manager.h"
#include "platform/AudioClip.h"
#include "platform/AudioPlayer.h"
#include "platform/AudioSystem.h"

namespace lettrail {

class SoundManager : public Manager {
public:
    static constexpr const char* kName = "SoundManager";
    static constexpr float kSelectVolume = 0.15f;  ///< of `player` for a letter blip
    static constexpr float kBreakVolume = 0.25f;   ///< of `player` for a breaking box

    /// Fetches its players and clips from `audio`, which outlives this manager.
    SoundManager(Engine& engine, AudioSystem& audio);

    // --- fields, in declaration order -----------------------------------------------------------
    AudioPlayer& player;  ///< letters and boxes
    AudioPlayer& clapPlayer;
    AudioPlayer& diamondPlayer;
    AudioPlayer& musicPlayer;
    AudioPlayer& otherPlayer;  ///< steps on the map and the treasure area
    AudioPlayer& victoryPlayer;
    AudioPlayer& ipucuPlayer;
    const AudioClip* select = nullptr;
    const AudioClip* ground = nullptr;
    const AudioClip* broke = nullptr;
    const AudioClip* victory = nullptr;
    const AudioClip* diamond = nullptr;
    const AudioClip* stepSound = nullptr;
    const AudioClip* ipucu = nullptr;
    const AudioClip* treasureArea = nullptr;
    const AudioClip* clap = nullptr;

    // --- operations -----------------------------------------------------------------------------
    /// The blip of the letter at `index` of a trace (0 the first): pitch 1 + index / 10.
    void playSelect(bool stopFirst, float index);
    void playBreak(bool stopFirst);
    /// At the volume the last playSelect or playBreak left on `player`.
    void playGroundSound(bool stopFirst);
    void playDiamondCollect(bool stopFirst);
    void stopDiamondCollect() { stop(diamondPlayer); }
    /// Restarts the applause: a second call stops the first.
    void playClaps();
    void stopClap() { stop(clapPlayer); }
    void playStepSound();
    void playTreasureSound();
    void playVictory();
    void playIpucu();

    /// Plays `clip` once on `source` at `pitch`, after stopping what `source` sounds when
    /// `stopFirst`. Nothing at all while the sounds are off.
    void play(AudioPlayer& source, bool stopFirst, const AudioClip* clip, float pitch);
    /// The same on `player`.
    void play(bool stopFirst, const AudioClip* clip, float pitch) {
        play(player, stopFirst, clip, pitch);
    }
    /// Stops `source` if it is sounding, whether the sounds are on or off.
    void stop(AudioPlayer& source);

    /// True unless the player has switched the sounds off.
    bool soundsOn() const;
};

}  // namespace lettrail
