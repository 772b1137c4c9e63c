/*
 * Plays the game scene's sounds on players and clips fetched once in the constructor. The named
 * operations pick a player, a clip and a pitch and pass them to play, which checks the sound
 * switch, stops the player if asked and starts the clip. Letters, breaking boxes and ground sounds
 * share `player`, so its volume carries over from one to the next and stopFirst can cut off
 * another of them.
 */
#include "ui/SoundManager.h"

#include <exception>

#include "board/BoardState.h"
#include "game/Managers.h"
#include "platform/NumberText.h"
#include "progress/PermData.h"
#include "ui/ClipSynth.h"

namespace lettrail {

namespace {
// The game's clips are its own, synthesized: a sound system that knows none gets them here. A
// system without a device takes their outlines: synthesizing them was half of a headless start.
AudioSystem& withGameClips(AudioSystem& audio) {
    if (!audio.clipSource()) audio.setClipSource(&ClipSynth::make, &ClipSynth::outline);
    return audio;
}
}  // namespace

// Members are initialized in the order the class declares them, and `player` is the first. Its
// initializer runs withGameClips, so the clip source is in place before the audio.clip calls
// below; moving a clip ahead of `player` would look it up too early.
SoundManager::SoundManager(Engine& engine, AudioSystem& audio)
    : Manager(engine, kName),
      player(withGameClips(audio).player("player")),
      clapPlayer(audio.player("clapPlayer")),
      diamondPlayer(audio.player("diamondPlayer")),
      musicPlayer(audio.player("musicPlayer")),
      otherPlayer(audio.player("otherPlayer")),
      victoryPlayer(audio.player("victoryPlayer")),
      ipucuPlayer(audio.player("ipucuPlayer")),
      select(audio.clip("select")),
      ground(audio.clip("ground")),
      broke(audio.clip("broke")),
      victory(audio.clip("victory")),
      diamond(audio.clip("diamond")),
      stepSound(audio.clip("stepSound")),
      ipucu(audio.clip("ipucu")),
      treasureArea(audio.clip("treasureArea")),
      clap(audio.clip("clap")) {}

// The pitch climbs by a tenth per letter: index 0 gives 1, index 5 gives 1.5.
void SoundManager::playSelect(bool stopFirst, float index) {
    player.setVolume(kSelectVolume);
    play(player, stopFirst, select, 1 + index / 10);
}

void SoundManager::playBreak(bool stopFirst) {
    player.setVolume(kBreakVolume);
    play(player, stopFirst, broke, 1);
}

void SoundManager::playGroundSound(bool stopFirst) {
    play(player, stopFirst, ground, 1);
}

void SoundManager::playDiamondCollect(bool stopFirst) {
    play(diamondPlayer, stopFirst, diamond, 1);
}

void SoundManager::playClaps() {
    play(clapPlayer, true, clap, 1);
}

void SoundManager::playStepSound() {
    play(otherPlayer, true, stepSound, 1);
}

void SoundManager::playTreasureSound() {
    play(otherPlayer, true, treasureArea, 1);
}

void SoundManager::playVictory() {
    play(victoryPlayer, true, victory, 1);
}

void SoundManager::playIpucu() {
    play(ipucuPlayer, true, ipucu, 1);
}

// The stop and the pitch come before the clip test, so a null clip still silences the player when
// stopFirst is set. Exceptions end as a log line here, so a failing sound does not interrupt the
// caller's game step.
void SoundManager::play(AudioPlayer& source, bool stopFirst, const AudioClip* clip, float pitch) {
    if (!soundsOn()) return;
    try {
        if (stopFirst && source.isPlaying()) source.stop();
        log("PITCH ---> " + formatFloat(pitch));
        source.setPitch(pitch);
        if (!clip) {
            log("SoundManager: no clip to play on " + source.name());
            return;
        }
        source.playOneShot(*clip);
    } catch (const std::exception& e) {
        log(e.what());
    } catch (...) {
        log("SoundManager: playing failed on " + source.name());
    }
}

void SoundManager::stop(AudioPlayer& source) {
    try {
        if (source.isPlaying()) source.stop();
    } catch (const std::exception& e) {
        log(e.what());
    } catch (...) {
        log("SoundManager: stopping failed on " + source.name());
    }
}

// A stored value other than 1 counts as off, not just 0.
bool SoundManager::soundsOn() const {
    const PermData* permData = peer(&Managers::permData);
    if (!permData) return true;
    return permData->sounds == 1;
}

}  // namespace lettrail
