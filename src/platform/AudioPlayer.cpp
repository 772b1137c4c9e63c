/*
 * Keeps pitch and volume in range and leaves playing, stopping and the sounding state to the
 * owning system.
 */
#include "platform/AudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/AudioSystem.h"

namespace lettrail {

bool AudioPlayer::isPlaying() const {
    return system_.isPlaying(*this);
}

void AudioPlayer::stop() {
    system_.stop(*this);
}

void AudioPlayer::setPitch(float pitch) {
    // std::clamp would return a NaN unchanged, because its comparisons with NaN are false.
    if (std::isnan(pitch)) return;
    pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
}

void AudioPlayer::setVolume(float volume) {
    if (std::isnan(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioPlayer::playOneShot(const AudioClip& clip) {
    system_.play(*this, clip);
}

}  // namespace lettrail
