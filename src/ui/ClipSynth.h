#pragma once
// ClipSynth: makes the game's sound clips from oscillators, envelopes and seeded noise, so the
// game ships no sound files and every run gets the same samples.
//
// Every clip is mono at kSampleRate, starts and ends at exactly 0 (short fades at both ends, so
// no clip clicks however it is cut into the mix), and peaks at no more than 0.8, leaving the
// players' volumes to set the loudness. "select", which the game raises a tenth per letter,
// keeps its partials low enough to stay clear of aliasing even at AudioPlayer::kMaxPitch.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/AudioClip.h"

namespace lettrail {

class ClipSynth {
public:
    static constexpr int kSampleRate = 44100;  ///< frames per second of every clip
    static constexpr float kMaxPeak = 0.8f;    ///< no sample's magnitude exceeds this

    /// The names the game plays, with roughly how long each lasts:
    /// "select" 80 ms, "ground" 120 ms, "broke" 250 ms, "victory" 900 ms, "diamond" 600 ms,
    /// "stepSound" 400 ms, "ipucu" 400 ms, "treasureArea" 1 s, "clap" 1.5 s.
    static constexpr std::array<std::string_view, 9> kClipNames = {
        "select",    "ground", "broke",        "victory", "diamond",
        "stepSound", "ipucu",  "treasureArea", "clap"};

    /// The clip called `name` (a name of kClipNames); nullopt for any other name.
    static std::optional<AudioClip> make(std::string_view name);
    /// The same clip's outline (AudioClip::outline): its name, rate and exact length, no
    /// samples; nullopt for any other name. Nothing is synthesized.
    static std::optional<AudioClip> outline(std::string_view name);
    /// Every clip of kClipNames, in that order.
    static std::vector<AudioClip> makeAll();
};

}  // namespace lettrail
