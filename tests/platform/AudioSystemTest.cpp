/*
 * Checks when sounds start and end, where clips come from and how they are resampled. Without a
 * device, time passes only through update(), so the tests step it by 1/60 s, count frames until a
 * player falls silent, and read the recorded events for what was played or stopped and with which
 * settings. Resampling is tested on clips alone, with no AudioSystem. The last test opens
 * SDL_mixer on SDL's dummy driver, first inside an AudioSystem and then directly, and the first
 * device must be gone before the second can open.
 */
#include "platform/AudioSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frontend/window/MixerAudioBackend.h"
#include "ui/ClipSynth.h"

namespace lettrail {
namespace {

constexpr double kFrame = 1.0 / 60;

/// A clip of `seconds` at 1000 frames per second: short enough to reason about by hand.
AudioClip tone(const std::string& name, double seconds) {
    // The number of samples sets the length: 0.25 s gives 250 samples at 1000 per second.
    return AudioClip(name, 1000,
                     std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.5f));
}

/// Frames of 1/60 s until `player` falls silent; nullopt when it still sounds after 600.
std::optional<int> framesUntilSilent(AudioSystem& audio, const AudioPlayer& player) {
    // Asks before it steps, so the result is the number of updates needed, and 0 for a player that
    // is already silent. The bound of 600 frames, 10 s, keeps a sound that never ends from hanging
    // the test.
    for (int frames = 0; frames <= 600; ++frames) {
        if (!player.isPlaying()) return frames;
        audio.update(kFrame);
    }
    return std::nullopt;
}

TEST(AudioSystemRecording, SoundsForDurationOverPitch) {
    struct Case {
        double seconds;
        float pitch;
        int frames;
    };
    // Frames are seconds / pitch * 60: 0.25 s at pitch 1.5 lasts 1/6 s, which is 10 frames. Every
    // row ends exactly on a frame, so rounding in the summed 1/60 steps must not cost an extra
    // one.
    const Case cases[] = {
        {0.5, 1, 30}, {0.5, 2, 15}, {0.5, 0.5f, 60}, {1.0, 1, 60}, {0.25, 1.5f, 10}};
    for (const Case& c : cases) {
        AudioSystem audio;
        AudioPlayer& p = audio.player("p");
        p.setPitch(c.pitch);
        p.playOneShot(tone("t", c.seconds));
        EXPECT_EQ(framesUntilSilent(audio, p), c.frames) << c.seconds << " s at pitch " << c.pitch;
    }
}

TEST(AudioSystemRecording, OneShotsLayerAndKeepTheirOwnPitch) {
    AudioSystem audio;
    AudioPlayer& p = audio.player("p");
    const AudioClip clip = tone("t", 0.5);
    p.playOneShot(clip);  // ends at 0.5 s
    // Six frames make 0.1 s, the start of the second sound.
    for (int i = 0; i < 6; ++i)
        audio.update(kFrame);
    p.setPitch(2);
    p.playOneShot(clip);  // from 0.1 s, ends at 0.35 s
    // The later, shorter sound neither replaces the first nor re-times it.
    EXPECT_EQ(framesUntilSilent(audio, p), 24);

    ASSERT_EQ(audio.events().size(), 2u);
    EXPECT_FLOAT_EQ(audio.events()[0].pitch, 1);
    EXPECT_FLOAT_EQ(audio.events()[1].pitch, 2);
    EXPECT_NEAR(audio.events()[1].time, 0.1, 1e-9);
    EXPECT_EQ(audio.events()[1].kind, "play");
    EXPECT_EQ(audio.events()[1].clip, "t");
}

TEST(AudioSystemRecording, StopSilencesOnlyItsPlayer) {
    AudioSystem audio;
    AudioPlayer& a = audio.player("a");
    AudioPlayer& b = audio.player("b");
    a.setVolume(0.25f);
    a.playOneShot(tone("one", 1));
    a.playOneShot(tone("two", 1));
    b.playOneShot(tone("three", 1));
    // Moves the clock on by one frame, so the stop event has a time other than zero to be checked.
    audio.update(kFrame);
    a.stop();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    const AudioEvent& stop = audio.events().back();
    EXPECT_EQ(stop.kind, "stop");
    EXPECT_EQ(stop.player, "a");
    // The stop event also carries the volume the player had at that moment.
    EXPECT_FLOAT_EQ(stop.volume, 0.25f);
    EXPECT_NEAR(stop.time, kFrame, 1e-12);

    a.playOneShot(tone("four", 0.1));  // a stopped player starts afresh
    EXPECT_TRUE(a.isPlaying());
    audio.clearEvents();
    EXPECT_TRUE(audio.events().empty());
}

TEST(AudioSystemRecording, PlayersAreNamedOnceAndKeepPitchAndVolumeInRange) {
    AudioSystem audio;
    AudioPlayer& p = audio.player("p");
    EXPECT_EQ(&audio.player("p"), &p);
    // Adding "q" must not move "p" in memory, since callers keep the reference, as the loop below
    // does.
    EXPECT_NE(&audio.player("q"), &p);
    EXPECT_EQ(p.name(), "p");
    EXPECT_FLOAT_EQ(p.pitch(), 1);
    EXPECT_FLOAT_EQ(p.volume(), 1);

    const struct {
        float set;
        float pitch;
        float volume;
    } cases[] = {{0.5f, 0.5f, 0.5f},
                 {10, AudioPlayer::kMaxPitch, 1},
                 {-1, AudioPlayer::kMinPitch, 0},
                 {0, AudioPlayer::kMinPitch, 0},
                 {NAN, AudioPlayer::kMinPitch, 0}};
    // One number is given to both setters, whose ranges differ: 10 becomes the highest pitch and
    // volume 1, and 0 the lowest pitch and volume 0. NaN must end at the lower bounds; every
    // comparison with it is false, so a bare std::clamp would let it through.
    for (const auto& c : cases) {
        p.setPitch(c.set);
        p.setVolume(c.set);
        EXPECT_FLOAT_EQ(p.pitch(), c.pitch) << c.set;
        EXPECT_FLOAT_EQ(p.volume(), c.volume) << c.set;
    }
}

TEST(AudioSystemClips, ComeFromTheInstalledSourceAndAreMadeOnce) {
    AudioSystem audio;
    // This miss must not be remembered, for the same name is found once a source is installed.
    EXPECT_EQ(audio.clip("beep"), nullptr) << "the platform knows no clips of its own";
    int made = 0;
    audio.setClipSource([&made](std::string_view name) -> std::optional<AudioClip> {
        if (name != "beep") return std::nullopt;
        ++made;
        return AudioClip("beep", 1000, {0.0f, 0.5f, 0.0f});
    });
    const AudioClip* beep = audio.clip("beep");
    ASSERT_NE(beep, nullptr);
    // The same pointer and a count of 1 show that the clip is kept, so callers may hold on to the
    // pointer.
    EXPECT_EQ(audio.clip("beep"), beep);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(audio.clip("boop"), nullptr);
}

// Without a device nothing is heard: the outline source (names and lengths) is asked instead of
// the one that makes samples, and a sound of it lasts its outline's length.
TEST(AudioSystemClips, WithoutADeviceComeFromTheOutlines) {
    AudioSystem audio;
    int made = 0;
    audio.setClipSource(
        [&made](std::string_view) -> std::optional<AudioClip> {
            // Answers to any name, so a wrong turn to this source would show twice: in the count,
            // and in "boop" being found.
            ++made;
            return AudioClip("beep", 1000, std::vector<float>(1000, 0.5f));
        },
        [](std::string_view name) -> std::optional<AudioClip> {
            if (name != "beep") return std::nullopt;
            // 500 frames at 1000 per second last 0.5 s, half the length of the other source's
            // clip. The 30 frames counted at the end can therefore come only from the outline.
            return AudioClip::outline("beep", 1000, 500);
        });
    const AudioClip* beep = audio.clip("beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(made, 0) << "no samples made for a run that cannot hear them";
    EXPECT_TRUE(beep->samples().empty());
    EXPECT_DOUBLE_EQ(beep->duration(), 0.5);
    EXPECT_EQ(audio.clip("boop"), nullptr);
    AudioPlayer& p = audio.player("player");
    p.playOneShot(*beep);
    EXPECT_EQ(framesUntilSilent(audio, p), 30);
}

TEST(AudioClipResampled, KeepsTheLastFrameAndTheLength) {
    std::vector<float> ramp;
    // 101 samples rising from 0 to 1, so the last one is the only sample equal to 1 and its loss
    // would be seen.
    for (int i = 0; i <= 100; ++i)
        ramp.push_back(static_cast<float>(i) / 100);
    const AudioClip clip("ramp", 1000, ramp);
    const struct {
        double pitch;
        int rate;
    } cases[] = {{1, 1000},  {2, 1000},     {0.5, 1000}, {1.5, 1000},
                 {1, 44100}, {1.05, 44100}, {3, 700}};
    for (const auto& c : cases) {
        // At pitch 1.5 the reading position moves 1.5 frames a step, and the last frame, 100, is
        // no multiple of that. Stepping alone would end at 99 with 0.99, so the end has to be
        // handled on its own.
        const AudioClip out = clip.resampled(c.pitch, c.rate);
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " rate " << c.rate);
        ASSERT_FALSE(out.samples().empty());
        EXPECT_EQ(out.sampleRate(), c.rate);
        EXPECT_FLOAT_EQ(out.samples().front(), 0);
        EXPECT_FLOAT_EQ(out.samples().back(), 1) << "the tail must not be dropped";
        EXPECT_NEAR(out.duration(), clip.duration() / c.pitch, 2.0 / c.rate);
        for (std::size_t i = 1; i < out.samples().size(); ++i) {
            ASSERT_GE(out.samples()[i], out.samples()[i - 1]) << "a ramp stays a ramp, at " << i;
        }
    }
    // Halfway points land between the frames they lie between.
    EXPECT_FLOAT_EQ(clip.resampled(0.5, 1000).samples()[3], 0.015f);
    EXPECT_EQ(clip.resampled(1, 1000).samples(), ramp);
    EXPECT_TRUE(AudioClip("none", 1000, {}).resampled(2, 1000).samples().empty());
}

/// SDL_AUDIODRIVER=dummy for one test: a device without sound hardware.
class DummyAudioDriver : public ::testing::Test {
protected:
    DummyAudioDriver() {
        // Copied into a string at once, because the setenv that follows may invalidate the pointer
        // getenv returned.
        if (const char* was = std::getenv("SDL_AUDIODRIVER")) previous_ = was;
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~DummyAudioDriver() override {
        if (previous_) {
            ::setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        } else {
            ::unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    // Empty when the variable was not set at all, in which case it is removed afterwards and not
    // set to an empty value.
    std::optional<std::string> previous_;
};

TEST_F(DummyAudioDriver, PlaysAtAnyPitchAndStopsByPlayer) {
    {
        // The inner block ends the life of the device along with its AudioSystem, which the second
        // open below depends on.
        Result<std::unique_ptr<MixerAudioBackend>> device = MixerAudioBackend::open();
        if (!device)
            GTEST_SKIP() << "no SDL audio even with the dummy driver: " << device.error().message;
        AudioSystem audio(std::move(device.value()));
        // A device's clips start as outlines and get their samples at their first play.
        audio.setClipSource(&ClipSynth::make, &ClipSynth::outline);
        EXPECT_TRUE(audio.hasDevice());
        EXPECT_FALSE(MixerAudioBackend::open()) << "SDL_mixer has one mixer per process";
        const AudioClip* select = audio.clip("select");
        ASSERT_NE(select, nullptr);
        EXPECT_TRUE(select->samples().empty()) << "nothing synthesized before it is played";
        const std::size_t frames = select->frameCount();
        audio.player("first").playOneShot(*select);
        // The samples are filled into the existing clip, so pointers handed out while it was an
        // outline stay good. Its frame count must not change either, or lengths worked out from
        // the outline would be wrong.
        EXPECT_EQ(audio.clip("select"), select) << "made whole in its own place";
        EXPECT_FALSE(select->samples().empty());
        EXPECT_EQ(select->frameCount(), frames);
        // Drops the first player's event, so the three counted below are two plays and one stop.
        audio.clearEvents();

        AudioPlayer& p = audio.player("player");
        AudioPlayer& other = audio.player("clapPlayer");
        p.setPitch(1.5f);
        p.setVolume(0.15f);
        p.playOneShot(*audio.clip("select"));
        other.playOneShot(*audio.clip("clap"));
        p.stop();
        EXPECT_FALSE(p.isPlaying());
        ASSERT_EQ(audio.events().size(), 3u);
        EXPECT_FLOAT_EQ(audio.events()[0].pitch, 1.5f);
        other.stop();
        EXPECT_FALSE(other.isPlaying());
    }

    // More pitches than the cache holds, and more sounds at once than there are channels.
    Result<std::unique_ptr<MixerAudioBackend>> opened = MixerAudioBackend::open();
    ASSERT_TRUE(opened) << "the device closed with its system and opens again";
    MixerAudioBackend& mixer = *opened.value();
    const std::optional<AudioClip> blip = ClipSynth::make("select");
    // Each round uses a new pitch, 1.00, 1.01 and so on, so no round can reuse an earlier
    // resampled chunk and the cache has to evict.
    for (std::size_t i = 0; i < MixerAudioBackend::kMaxCachedChunks + 10; ++i) {
        mixer.play(i % 2 ? "a" : "b", *blip, 1 + static_cast<float>(i) / 100, 0.5f);
    }
    EXPECT_LE(mixer.cachedChunks(), MixerAudioBackend::kMaxCachedChunks);
    // Ten seconds long, so that no sound ends by itself and frees a channel while the loop runs.
    const AudioClip hum("hum", 8000, std::vector<float>(8000 * 10, 0.1f));
    for (int i = 0; i < MixerAudioBackend::kMaxChannels + 10; ++i) {
        mixer.play(i % 3 ? "a" : "b", hum, 1, 0.5f);
    }
    // A clip without samples has nothing to play and must simply do no harm.
    mixer.play("a", AudioClip("empty", 44100, {}), 1, 1);
    mixer.stop("a");
    EXPECT_FALSE(mixer.isPlaying("a"));
    mixer.stop("b");
    EXPECT_FALSE(mixer.isPlaying("b"));
    // Asking about a player that never played is allowed and answers false.
    EXPECT_FALSE(mixer.isPlaying("nobody"));
}

}  // namespace
}  // namespace lettrail
