// The game's own sound clips, synthesized: well made, distinct, and the same every time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>

#include "platform/AudioSystem.h"
#include "ui/ClipSynth.h"

namespace lettrail {
namespace {

TEST(ClipSynth, TheGameClipsAreMadeWellAndTheSameEveryTime) {
    const struct {
        const char* name;
        double seconds;
    } cases[] = {{"select", 0.08}, {"ground", 0.12},      {"broke", 0.25},
                 {"victory", 0.9}, {"diamond", 0.6},      {"stepSound", 0.4},
                 {"ipucu", 0.4},   {"treasureArea", 1.0}, {"clap", 1.5}};
    // A clip name added to kClipNames without a row here stops the test before any clip is made.
    ASSERT_EQ(std::size(cases), ClipSynth::kClipNames.size());
    AudioSystem audio;
    audio.setClipSource(&ClipSynth::make);
    std::set<std::uint64_t> fingerprints;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioClip* clip = audio.clip(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip, audio.clip(c.name)) << "made once";
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->sampleRate(), ClipSynth::kSampleRate);
        EXPECT_NEAR(clip->duration(), c.seconds, 0.001);

        // make() is called directly, past the clip that the audio system keeps, so equal samples
        // show that synthesis gives the same result on every run.
        std::optional<AudioClip> again = ClipSynth::make(c.name);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->samples(), clip->samples());
        fingerprints.insert(clip->fingerprint());

        // A run without a device times its sounds by the outline: it must last exactly as long.
        std::optional<AudioClip> outline = ClipSynth::outline(c.name);
        ASSERT_TRUE(outline);
        EXPECT_EQ(outline->name(), clip->name());
        EXPECT_EQ(outline->sampleRate(), clip->sampleRate());
        EXPECT_EQ(outline->frameCount(), clip->frameCount());
        EXPECT_TRUE(outline->samples().empty());
        // Name, rate and frame count agree, so only the absent samples can set the two
        // fingerprints apart.
        EXPECT_NE(outline->fingerprint(), clip->fingerprint());

        const std::vector<float>& s = clip->samples();
        float peak = 0;
        double energy = 0;
        for (float v : s) {
            peak = std::max(peak, std::abs(v));
            energy += static_cast<double>(v) * v;
        }
        EXPECT_LE(peak, ClipSynth::kMaxPeak);
        EXPECT_GT(peak, 0.3f) << "not silent";
        // This is the root mean square over the whole clip. A single spike of 0.5 among 1000
        // silent samples would pass the peak check but gives only about 0.016 here, and fails.
        EXPECT_GT(std::sqrt(energy / s.size()), 0.03) << "sounds for more than an instant";
        // A clip that starts or stops away from 0 clicks.
        EXPECT_EQ(s.front(), 0);
        EXPECT_NEAR(s.back(), 0, 1e-6);
        // One sample near 0 may be just a wave crossing the line; a bound on the last 44 shows
        // that the sound has really faded out.
        for (std::size_t i = s.size() - 44; i < s.size(); ++i)
            EXPECT_LT(std::abs(s[i]), 0.05f);
    }
    // The set drops duplicates, so two names with the same sound would leave fewer than nine
    // entries.
    EXPECT_EQ(fingerprints.size(), std::size(cases)) << "every clip is its own sound";
    EXPECT_EQ(audio.clip("applause"), nullptr);
    EXPECT_FALSE(ClipSynth::make(""));
    EXPECT_FALSE(ClipSynth::outline("applause"));
}

}  // namespace
}  // namespace lettrail
