#include "platform/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace lettrail {

namespace {

// FNV-1a, 64 bits.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void mix(std::uint64_t& hash, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) {
        hash ^= (word >> (8 * i)) & 0xFF;
        hash *= kFnvPrime;
    }
}

std::uint64_t fingerprintOf(int sampleRate, const std::vector<float>& samples) {
    std::uint64_t hash = kFnvOffset;
    mix(hash, static_cast<std::uint32_t>(sampleRate));
    for (float s : samples) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &s, sizeof bits);
        mix(hash, bits);
    }
    return hash;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate < 1 ? 1 : sampleRate),
      samples_(std::move(samples)),
      frames_(samples_.size()),
      fingerprint_(fingerprintOf(sampleRate_, samples_)) {}

AudioClip AudioClip::outline(std::string name, int sampleRate, std::size_t frames) {
    AudioClip clip(std::move(name), sampleRate, {});
    clip.frames_ = frames;
    // Not the fingerprint of any made clip of that length: a cache keyed on it never mixes the
    // two up.
    mix(clip.fingerprint_, static_cast<std::uint32_t>(frames));
    mix(clip.fingerprint_, 0xFFFFFFFFu);
    return clip;
}

double AudioClip::duration() const {
    return static_cast<double>(frames_) / sampleRate_;
}

AudioClip AudioClip::resampled(double pitch, int outputRate) const {
    if (!(pitch > 0) || !std::isfinite(pitch)) pitch = 1;
    if (outputRate < 1) outputRate = 1;
    if (samples_.empty()) return AudioClip(name_, outputRate, {});

    // Source frames advanced per output frame.
    const double step = pitch * sampleRate_ / outputRate;
    const std::size_t last = samples_.size() - 1;
    // As many frames as keep the duration at duration / pitch; reading past the last source
    // frame holds it.
    const auto count = static_cast<std::size_t>(
        std::max(1.0, std::ceil(static_cast<double>(samples_.size()) / step)));
    std::vector<float> out;
    out.reserve(count + 1);
    for (std::size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto index = static_cast<std::size_t>(at);
        if (index >= last) {
            out.push_back(samples_[last]);
            continue;
        }
        const auto frac = static_cast<float>(at - static_cast<double>(index));
        out.push_back(samples_[index] + (samples_[index + 1] - samples_[index]) * frac);
    }
    // A step larger than one frame can jump over the last frame; it still closes the clip,
    // because a clip that stops short of its end clicks.
    if (static_cast<double>(count - 1) * step < static_cast<double>(last)) {
        out.push_back(samples_[last]);
    }
    return AudioClip(name_, outputRate, std::move(out));
}

}  // namespace lettrail
