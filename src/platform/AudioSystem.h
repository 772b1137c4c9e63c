#pragma once
// AudioSystem: the sound of one running game — its named players, the synthesized clips, a
// record of every play and stop, and the device the sounds go to, if any.
//
//  - A default-made system has no device: nothing is heard, and a sound counts as sounding for
//    its clip's duration / pitch on the audio clock that update() advances (tests, the
//    simulator, a headless game). Its clips need only their names and lengths: with an outline
//    source installed, no samples are made at all.
//  - A system made with a device (the window's SDL2_mixer backend) is heard, and a player's
//    isPlaying() follows the device's own clock instead.
//  - Either way every play and stop is recorded (events()), stamped with the audio clock.
//
// update(seconds) belongs in the frame loop, once a frame with the frame's delta time; without
// it no recorded sound ever ends.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AudioBackend.h"
#include "platform/AudioClip.h"
#include "platform/AudioEvent.h"
#include "platform/AudioPlayer.h"
#include "platform/RecordingAudioBackend.h"

namespace lettrail {

class AudioSystem {
public:
    /// No device: sounds are only recorded.
    AudioSystem() = default;
    /// Sounds go to `device` as well as into the record, and isPlaying() follows `device`.
    /// A null device is the same as none.
    explicit AudioSystem(std::unique_ptr<AudioBackend> device) : device_(std::move(device)) {}
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// True when the sounds reach a device.
    bool hasDevice() const { return device_ != nullptr; }

    /// The player called `name`, made (pitch 1, volume 1) on first use.
    AudioPlayer& player(std::string_view name);
    /// Makes the clip called `name`, or nullopt for a name it does not know. The game installs
    /// its own (its clips are synthesized, not read from files); the platform knows no clips.
    using ClipSource = std::function<std::optional<AudioClip>(std::string_view name)>;
    /// `outlines` gives the same clips without their samples (AudioClip::outline), when
    /// installed: a system without a device never needs more, since nothing hears its sounds,
    /// and one with a device makes a clip's samples only when it is first played, so the
    /// game's start does not wait for sounds it may never play.
    void setClipSource(ClipSource source, ClipSource outlines = {}) {
        clipSource_ = std::move(source);
        clipOutlines_ = std::move(outlines);
    }
    const ClipSource& clipSource() const { return clipSource_; }
    const ClipSource& clipOutlines() const { return clipOutlines_; }

    /// The clip called `name`, from the outline source if there is one (else the clip source),
    /// or nullptr when it has none of that name. Each clip is made on its first call and kept;
    /// the pointer stays valid as long as the system (its samples filled in on the first play
    /// on a device).
    const AudioClip* clip(std::string_view name);

    /// Moves the audio clock on by `seconds` (the frame's delta); negative steps are ignored.
    void update(double seconds);
    /// Seconds of audio clock.
    double now() const { return recorder_.now(); }

    /// Every play and stop, oldest first (at most RecordingAudioBackend::kMaxKeptEvents).
    const std::vector<AudioEvent>& events() const { return recorder_.events(); }
    void clearEvents() { recorder_.clearEvents(); }

private:
    friend class AudioPlayer;
    void play(const AudioPlayer& player, const AudioClip& clip);
    void stop(const AudioPlayer& player);
    bool isPlaying(const AudioPlayer& player) const;
    /// `clip` with its samples: an outline of this system's own is made whole, in place.
    const AudioClip& withSamples(const AudioClip& clip);

    RecordingAudioBackend recorder_;
    std::unique_ptr<AudioBackend> device_;
    std::map<std::string, std::unique_ptr<AudioPlayer>, std::less<>> players_;
    std::map<std::string, AudioClip, std::less<>> clips_;
    ClipSource clipSource_;
    ClipSource clipOutlines_;
};

}  // namespace lettrail
