/*
 * Keeps a bounded record of plays and stops and, apart from it, the end times of each player's
 * sounds on a simulated clock; isPlaying() compares these with the clock until advance() passes
 * them or stop() clears them.
 */
#include "platform/RecordingAudioBackend.h"

#include <algorithm>
#include <utility>

namespace lettrail {

namespace {
constexpr double kEndTolerance = 1e-9;  // seconds
}  // namespace

void RecordingAudioBackend::play(const std::string& player, const AudioClip& clip, float pitch,
                                 float volume) {
    keep(AudioEvent{"play", player, clip.name(), pitch, volume, now_});
    // Pitch acts as speed: a 2 s clip at pitch 2 ends 1 s from now. A zero or negative pitch takes
    // the plain duration, which avoids dividing by zero.
    const double length = pitch > 0 ? clip.duration() / pitch : clip.duration();
    endsAt_[player].push_back(now_ + length);
}

void RecordingAudioBackend::stop(const std::string& player, float pitch, float volume) {
    auto it = endsAt_.find(player);
    keep(AudioEvent{"stop", player, "", pitch, volume, now_});
    if (it != endsAt_.end()) it->second.clear();
}

bool RecordingAudioBackend::isPlaying(const std::string& player) const {
    auto it = endsAt_.find(player);
    if (it == endsAt_.end()) return false;
    for (double end : it->second) {
        if (now_ < end - kEndTolerance) return true;
    }
    return false;
}

void RecordingAudioBackend::advance(double seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0)) return;
    now_ += seconds;
    for (auto& [player, ends] : endsAt_) {
        ends.erase(std::remove_if(ends.begin(), ends.end(),
                                  [this](double end) { return now_ >= end - kEndTolerance; }),
                   ends.end());
    }
}

void RecordingAudioBackend::keep(AudioEvent event) {
    // At 2048 events the oldest 1024 go in one erase, so the costly shift is rare.
    if (events_.size() >= kMaxKeptEvents) {
        events_.erase(events_.begin(),
                      events_.begin() + static_cast<std::ptrdiff_t>(kMaxKeptEvents / 2));
    }
    events_.push_back(std::move(event));
}

}  // namespace lettrail
