#include "platform/AudioSystem.h"

#include <optional>

namespace lettrail {

// Out of line so that the device backend is destroyed where its type is complete.
AudioSystem::~AudioSystem() = default;

AudioPlayer& AudioSystem::player(std::string_view name) {
    auto it = players_.find(name);
    if (it == players_.end()) {
        std::string key(name);
        it = players_.emplace(key, std::make_unique<AudioPlayer>(key, *this)).first;
    }
    return *it->second;
}

const AudioClip* AudioSystem::clip(std::string_view name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        const ClipSource& source = clipOutlines_ ? clipOutlines_ : clipSource_;
        if (!source) return nullptr;
        std::optional<AudioClip> made = source(name);
        if (!made) return nullptr;
        it = clips_.emplace(std::string(name), std::move(*made)).first;
    }
    return &it->second;
}

void AudioSystem::update(double seconds) {
    recorder_.advance(seconds);
    if (device_) device_->advance(seconds);
}

void AudioSystem::play(const AudioPlayer& player, const AudioClip& clip) {
    recorder_.play(player.name(), clip, player.pitch(), player.volume());
    if (device_) device_->play(player.name(), withSamples(clip), player.pitch(), player.volume());
}

const AudioClip& AudioSystem::withSamples(const AudioClip& clip) {
    if (!clip.samples().empty() || clip.frameCount() == 0 || !clipSource_) return clip;
    // Only an outline this system handed out is replaced, in its own place: every pointer the
    // game keeps to it stays good and now sounds.
    auto it = clips_.find(clip.name());
    if (it == clips_.end() || &it->second != &clip) return clip;
    std::optional<AudioClip> made = clipSource_(clip.name());
    if (!made) return clip;
    it->second = std::move(*made);
    return it->second;
}

void AudioSystem::stop(const AudioPlayer& player) {
    recorder_.stop(player.name(), player.pitch(), player.volume());
    if (device_) device_->stop(player.name());
}

bool AudioSystem::isPlaying(const AudioPlayer& player) const {
    return device_ ? device_->isPlaying(player.name()) : recorder_.isPlaying(player.name());
}

}  // namespace lettrail
