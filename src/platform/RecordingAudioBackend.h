#pragma once
// RecordingAudioBackend: the audio of a run without a device (tests, the simulator, a headless
// game). Nothing is heard; each play and stop becomes an AudioEvent, and a sound counts as
// sounding for its clip's duration / pitch on a clock that only advance() moves, so a script
// replays the same way every time.
//
// A sound ends when the clock reaches its end to within a nanosecond, so that sixty steps of
// 1/60 s end a one-second sound although the steps do not add up to 1 exactly.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/AudioBackend.h"
#include "platform/AudioEvent.h"

namespace lettrail {

class RecordingAudioBackend final : public AudioBackend {
public:
    /// How many events stay; when the record reaches this, the older half is dropped (a long
    /// session must not grow). Far more than a test or a script looks back on: at 20000 the
    /// record alone was most of what a hundred level restarts added to the process (~5 MB).
    static constexpr std::size_t kMaxKeptEvents = 2048;

    void play(const std::string& player, const AudioClip& clip, float pitch, float volume) override;
    /// A stop recorded with pitch 1 and volume 1.
    void stop(const std::string& player) override { stop(player, 1, 1); }
    /// A stop recorded with the player's `pitch` and `volume`.
    void stop(const std::string& player, float pitch, float volume);
    bool isPlaying(const std::string& player) const override;
    void advance(double seconds) override;

    /// Seconds of audio clock: the sum of advance() steps (negative steps are ignored).
    double now() const { return now_; }
    /// Every kept event, oldest first.
    const std::vector<AudioEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }

private:
    void keep(AudioEvent event);

    double now_ = 0;
    std::vector<AudioEvent> events_;
    // When each player's sounding sounds end, in seconds of audio clock.
    std::map<std::string, std::vector<double>, std::less<>> endsAt_;
};

}  // namespace lettrail
