#pragma once
// AudioClip: one mono sound as samples in memory, the form every backend starts from. The clips
// of the game are made by ClipSynth; nothing is read from files.
//
// Samples are floats in -1..1 at `sampleRate` frames per second. A clip made by hand may hold
// values outside that range; the backends clip them when they convert to the device's format.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lettrail {

class AudioClip {
public:
    AudioClip() = default;
    /// A clip of `samples` at `sampleRate` frames per second (a rate below 1 counts as 1).
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    /// A clip of `frames` frames whose samples were never made: it has a name and a length and
    /// sounds like nothing (samples() is empty). What a run without a device plays, where only
    /// how long a sound lasts matters.
    static AudioClip outline(std::string name, int sampleRate, std::size_t frames);

    const std::string& name() const { return name_; }
    /// Frames per second.
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    /// Frames the clip lasts (an outline's too).
    std::size_t frameCount() const { return frames_; }
    /// Seconds the clip lasts at pitch 1.
    double duration() const;
    /// A hash of the rate and every sample, made once: two clips with the same fingerprint
    /// sound the same (what a backend's cache of converted clips is keyed on, since a clip's
    /// address or name may be reused by a different sound).
    std::uint64_t fingerprint() const { return fingerprint_; }

    /// The clip as it sounds at `pitch` (2 = an octave up and half as long), as samples at
    /// `outputRate` frames per second, by linear interpolation. It lasts duration() / pitch to
    /// within one output frame and always ends on this clip's last frame (a clip cut short of
    /// its end clicks). A pitch that is not above 0 counts as 1; an empty clip stays empty.
    AudioClip resampled(double pitch, int outputRate) const;

private:
    std::string name_;
    int sampleRate_ = 44100;
    std::vector<float> samples_;
    std::size_t frames_ = 0;
    std::uint64_t fingerprint_ = 0;
};

}  // namespace lettrail
