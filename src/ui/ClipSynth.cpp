#include "ui/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lettrail {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kRate = ClipSynth::kSampleRate;

// Equal-tempered notes, Hz.
constexpr double kG4 = 392.00, kC5 = 523.25, kE5 = 659.26, kG5 = 783.99, kA5 = 880.00;
constexpr double kC6 = 1046.50, kD6 = 1174.66, kE6 = 1318.51, kG6 = 1567.98, kA6 = 1760.00;
constexpr double kB6 = 1975.53, kC7 = 2093.00, kD7 = 2349.32, kE7 = 2637.02, kG7 = 3135.96;
constexpr double kA7 = 3520.00;

/// xorshift32: tiny, and the same numbers on every platform, unlike std::rand.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    /// 0 <= u < 1.
    double unit() { return next() / 4294967296.0; }
    double between(double low, double high) { return low + (high - low) * unit(); }
    /// -1 <= w < 1.
    double white() { return unit() * 2 - 1; }

private:
    std::uint32_t state_;
};

/// One sine partial of a tone: its frequency as a multiple of the tone's, its level, and how
/// much faster than the fundamental it dies away (bells and plucks lose their top first).
struct Partial {
    double ratio = 1;
    double gain = 1;
    double decayScale = 1;
};

struct Tone {
    double start = 0;     // seconds into the clip
    double length = 0.1;  // seconds, release included
    double freq = 440;    // Hz at the start
    double endFreq = 0;   // Hz at the end of an exponential glide; 0 keeps freq
    double amp = 1;
    double attack = 0.005;  // seconds of smooth rise
    double decay = 0.1;     // seconds for the level to fall to 1/e after the attack; 0 holds it
    double release = 0.01;  // seconds of fade to silence at the end of `length`
    double vibratoHz = 0;
    double vibratoDepth = 0;  // fraction of the frequency
    std::vector<Partial> partials = {{1, 1, 1}};
};

enum class Band { low, band, high };

struct Burst {
    double start = 0;
    double length = 0.02;
    double amp = 1;
    double attack = 0.001;
    double decay = 0.01;  // as a tone's
    double release = 0.003;
    double center = 1000;  // Hz of the filter
    double damping = 1.0;  // 1/Q of the filter: lower rings more narrowly
    Band band = Band::band;
};

std::size_t frames(double seconds) {
    return seconds <= 0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kRate));
}

/// The attack and release of a sound of `count` frames: a smooth rise over the first
/// `attack` seconds and a smooth fall to exactly 0 over the last `release` (shortened to fit).
std::vector<double> edges(std::size_t count, double attack, double release) {
    std::vector<double> shape(count, 1.0);
    const std::size_t rise = std::min(frames(attack), count);
    for (std::size_t i = 0; i < rise; ++i)
        shape[i] = 0.5 - 0.5 * std::cos(kPi * i / rise);
    const std::size_t fall = std::min(frames(release), count);
    for (std::size_t i = 1; i <= fall; ++i) {
        shape[count - i] *= 0.5 - 0.5 * std::cos(kPi * (i - 1) / fall);
    }
    return shape;
}

/// Per frame, what an exponential fall to 1/e in `decay` seconds multiplies the level by.
double fallPerFrame(double decay) {
    return decay > 0 ? std::exp(-1.0 / (decay * kRate)) : 1.0;
}

// Frames over which an oscillator keeps one frequency: a glide or a vibrato moves in steps of
// 0.7 ms, far too fine to hear, and the sines are computed once a block instead of once a frame.
constexpr std::size_t kBlock = 32;

void addTone(std::vector<double>& mix, const Tone& tone) {
    const std::size_t first = std::min(frames(tone.start), mix.size());
    const std::size_t count = std::min(frames(tone.length), mix.size() - first);
    if (count == 0) return;
    const std::vector<double> shape = edges(count, tone.attack, tone.release);
    // Plain pointers in the inner loops: unoptimised test builds would otherwise pay a call
    // per element, and every game scene makes these clips.
    double* out = mix.data() + first;
    const double* edge = shape.data();
    const std::size_t attackFrames = frames(tone.attack);
    const double glide =
        tone.endFreq > 0 && count > 1 ? std::pow(tone.endFreq / tone.freq, 1.0 / count) : 1.0;
    for (const Partial& partial : tone.partials) {
        const double fall = fallPerFrame(tone.decay * partial.decayScale);
        double level = 1;
        // A rotating phasor: its imaginary part is the sine, and turning it costs four
        // multiplications a frame.
        double re = 1;
        double im = 0;
        double turnRe = 1;
        double turnIm = 0;
        double gain = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (i % kBlock == 0) {
                const double t = static_cast<double>(i) / kRate;
                const double f = tone.freq * std::pow(glide, static_cast<double>(i)) *
                                 partial.ratio *
                                 (1 + tone.vibratoDepth * std::sin(2 * kPi * tone.vibratoHz * t));
                turnRe = std::cos(2 * kPi * f / kRate);
                turnIm = std::sin(2 * kPi * f / kRate);
                // A partial above the top of what the clip can hold would fold back as a
                // false tone.
                gain = f < kRate * 0.45 ? partial.gain : 0;
            }
            if (i >= attackFrames) level *= fall;
            out[i] += tone.amp * gain * level * edge[i] * im;
            const double nextRe = re * turnRe - im * turnIm;
            im = re * turnIm + im * turnRe;
            re = nextRe;
        }
    }
}

/// Noise through a state-variable filter; a fresh filter per burst, so bursts never share a
/// ringing tail.
void addBurst(std::vector<double>& mix, const Burst& burst, Noise& noise) {
    const std::size_t first = std::min(frames(burst.start), mix.size());
    const std::size_t count = std::min(frames(burst.length), mix.size() - first);
    if (count == 0) return;
    const std::vector<double> shape = edges(count, burst.attack, burst.release);
    double* into = mix.data() + first;
    const double* edge = shape.data();
    const std::size_t attackFrames = frames(burst.attack);
    const double fall = fallPerFrame(burst.decay);
    const double f = 2 * std::sin(kPi * std::min(burst.center, kRate / 6) / kRate);
    double level = 1;
    double low = 0;
    double band = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double in = noise.white();
        const double high = in - low - burst.damping * band;
        band += f * high;
        low += f * band;
        const double out = burst.band == Band::low ? low : burst.band == Band::high ? high : band;
        if (i >= attackFrames) level *= fall;
        into[i] += burst.amp * level * edge[i] * out;
    }
}

/// Fades both ends to exactly 0, then scales the loudest sample to `peak`.
AudioClip finish(std::string name, std::vector<double> mix, double peak) {
    const std::size_t fadeIn = std::min(frames(0.001), mix.size());
    const std::size_t fadeOut = std::min(frames(0.005), mix.size());
    for (std::size_t i = 0; i < fadeIn; ++i) {
        mix[i] *= 0.5 - 0.5 * std::cos(kPi * i / fadeIn);
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        mix[mix.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / fadeOut);
    }
    double loudest = 0;
    for (double s : mix)
        loudest = std::max(loudest, std::abs(s));
    const double gain = loudest > 0 ? std::min(peak, double{ClipSynth::kMaxPeak}) / loudest : 0;
    std::vector<float> samples;
    samples.reserve(mix.size());
    for (double s : mix)
        samples.push_back(static_cast<float>(s * gain));
    return AudioClip(std::move(name), ClipSynth::kSampleRate, std::move(samples));
}

// A rounded, slightly bright timbre for blips and chimes.
std::vector<Partial> chime() {
    return {{1, 1, 1}, {2, 0.3, 0.5}, {3, 0.1, 0.3}};
}
// Inharmonic partials of a small bell: what makes a chime sparkle rather than beep.
std::vector<Partial> bell() {
    return {{1, 1, 1}, {2, 0.35, 0.5}, {2.76, 0.22, 0.35}, {5.4, 0.08, 0.2}};
}
// A mellow marimba-like bar for the arpeggio.
std::vector<Partial> bar() {
    return {{1, 1, 1}, {2, 0.35, 0.5}, {3, 0.12, 0.35}, {4, 0.05, 0.25}};
}
// Brass: a full row of harmonics falling off gently, all sustained.
std::vector<Partial> brass() {
    return {{1, 1, 1}, {2, 0.55, 1}, {3, 0.4, 1}, {4, 0.25, 1}, {5, 0.15, 1}, {6, 0.08, 1}};
}

AudioClip select() {
    std::vector<double> mix(frames(0.08));
    // Played up to about twice as high as made, so it stays short of the device's top octave.
    addTone(mix, Tone{.length = 0.08,
                      .freq = kA5,
                      .endFreq = kA5 * 1.12,
                      .attack = 0.003,
                      .decay = 0.035,
                      .release = 0.015,
                      .partials = chime()});
    return finish("select", std::move(mix), 0.7);
}

AudioClip ground() {
    std::vector<double> mix(frames(0.12));
    Noise noise(0x67726E64u);
    addTone(mix, Tone{.length = 0.12,
                      .freq = 150,
                      .endFreq = 55,
                      .attack = 0.004,
                      .decay = 0.045,
                      .release = 0.03,
                      .partials = {{1, 1, 1}, {2, 0.2, 0.5}}});
    addBurst(mix,
             Burst{.length = 0.03,
                   .amp = 0.6,
                   .attack = 0.001,
                   .decay = 0.008,
                   .release = 0.01,
                   .center = 400,
                   .band = Band::low},
             noise);
    return finish("ground", std::move(mix), 0.7);
}

AudioClip broke() {
    std::vector<double> mix(frames(0.25));
    Noise noise(0x62726B65u);
    // The crack: a bright noise hit over in a few milliseconds.
    addBurst(mix,
             Burst{.length = 0.04,
                   .amp = 1.0,
                   .attack = 0.0008,
                   .decay = 0.01,
                   .release = 0.01,
                   .center = 3200,
                   .damping = 1.2},
             noise);
    // The pop: a falling bubble of a tone.
    addTone(mix, Tone{.length = 0.12,
                      .freq = 520,
                      .endFreq = 140,
                      .amp = 0.8,
                      .attack = 0.002,
                      .decay = 0.03,
                      .release = 0.03,
                      .partials = {{1, 1, 1}, {1.5, 0.3, 0.5}}});
    // Fragments scattering after it.
    for (int i = 0; i < 7; ++i) {
        addBurst(mix,
                 Burst{.start = noise.between(0.015, 0.15),
                       .length = 0.006,
                       .amp = noise.between(0.25, 0.5),
                       .attack = 0.0006,
                       .decay = 0.0015,
                       .release = 0.002,
                       .center = noise.between(2000, 5000),
                       .damping = 0.5},
                 noise);
    }
    addBurst(mix,
             Burst{.length = 0.25,
                   .amp = 0.35,
                   .attack = 0.002,
                   .decay = 0.06,
                   .release = 0.05,
                   .center = 1200,
                   .damping = 0.8},
             noise);
    return finish("broke", std::move(mix), 0.75);
}

AudioClip victory() {
    constexpr double kLength = 0.9;
    std::vector<double> mix(frames(kLength));
    const double notes[] = {kC5, kE5, kG5, kC6};
    for (int i = 0; i < 4; ++i) {
        const double start = 0.11 * i;
        const bool last = i == 3;
        addTone(mix, Tone{.start = start,
                          .length = kLength - start,
                          .freq = notes[i],
                          .amp = last ? 0.8 : 0.6,
                          .attack = 0.006,
                          .decay = last ? 0.5 : 0.3,
                          .release = 0.08,
                          .partials = bar()});
    }
    // An octave above the top note, softly, so the end rings out brighter.
    addTone(mix, Tone{.start = 0.33,
                      .length = kLength - 0.33,
                      .freq = kC7,
                      .amp = 0.15,
                      .attack = 0.01,
                      .decay = 0.25,
                      .release = 0.08});
    return finish("victory", std::move(mix), 0.7);
}

AudioClip diamond() {
    constexpr double kLength = 0.6;
    std::vector<double> mix(frames(kLength));
    Noise noise(0x646D6E64u);
    const double strikes[] = {kE6, kB6, kE7};
    const double levels[] = {0.8, 0.6, 0.35};
    for (int i = 0; i < 3; ++i) {
        const double start = 0.08 * i;
        addTone(mix, Tone{.start = start,
                          .length = kLength - start,
                          .freq = strikes[i],
                          .amp = levels[i],
                          .attack = 0.002,
                          .decay = 0.18,
                          .release = 0.08,
                          .partials = bell()});
    }
    const double sparkles[] = {kE7, 2959.96, kG7, kA7, 3951.07, 4186.01};
    for (int i = 0; i < 10; ++i) {
        const double start = noise.between(0.02, 0.45);
        addTone(mix, Tone{.start = start,
                          .length = 0.06,
                          .freq = sparkles[noise.next() % std::size(sparkles)],
                          .amp = noise.between(0.12, 0.2),
                          .attack = 0.002,
                          .decay = 0.015,
                          .release = 0.02});
    }
    return finish("diamond", std::move(mix), 0.65);
}

AudioClip stepSound() {
    constexpr double kLength = 0.4;
    std::vector<double> mix(frames(kLength));
    addTone(mix, Tone{.length = kLength,
                      .freq = kG5,
                      .amp = 0.8,
                      .attack = 0.004,
                      .decay = 0.12,
                      .release = 0.05,
                      .partials = chime()});
    addTone(mix, Tone{.start = 0.11,
                      .length = kLength - 0.11,
                      .freq = kC6,
                      .attack = 0.004,
                      .decay = 0.14,
                      .release = 0.05,
                      .partials = chime()});
    return finish("stepSound", std::move(mix), 0.7);
}

AudioClip ipucu() {
    constexpr double kLength = 0.4;
    std::vector<double> mix(frames(kLength));
    // A run up a pentatonic scale, each grain swelling softly so the run blurs into a shimmer.
    const double run[] = {kC6, kD6, kE6, kG6, kA6, kC7, kD7, kE7, kG7, kA7};
    for (int i = 0; i < 10; ++i) {
        const double start = 0.03 * i;
        addTone(mix, Tone{.start = start,
                          .length = std::min(0.12, kLength - start),
                          .freq = run[i],
                          .amp = 0.35,
                          .attack = 0.012,
                          .decay = 0.05,
                          .release = 0.03,
                          .vibratoHz = 7,
                          .vibratoDepth = 0.004});
    }
    // A quiet open fifth underneath, rising and falling slowly.
    for (double f : {kC6, kG6}) {
        addTone(mix, Tone{.length = kLength,
                          .freq = f,
                          .amp = 0.2,
                          .attack = 0.08,
                          .decay = 0.4,
                          .release = 0.15,
                          .vibratoHz = 5,
                          .vibratoDepth = 0.003});
    }
    return finish("ipucu", std::move(mix), 0.6);
}

AudioClip treasureArea() {
    constexpr double kLength = 1.0;
    std::vector<double> mix(frames(kLength));
    Noise noise(0x74727372u);
    // Ta-ta-taaa: two short pickups and a held major chord.
    for (double start : {0.0, 0.16}) {
        addTone(mix, Tone{.start = start,
                          .length = 0.13,
                          .freq = kG4,
                          .amp = 0.6,
                          .attack = 0.012,
                          .decay = 0.3,
                          .release = 0.03,
                          .partials = brass()});
    }
    const double chord[] = {kC5, kE5, kG5};
    const double levels[] = {0.55, 0.4, 0.35};
    for (int i = 0; i < 3; ++i) {
        addTone(mix, Tone{.start = 0.32,
                          .length = kLength - 0.32,
                          .freq = chord[i],
                          .amp = levels[i],
                          .attack = 0.015,
                          .decay = 1.2,
                          .release = 0.2,
                          .vibratoHz = 5,
                          .vibratoDepth = 0.006,
                          .partials = brass()});
    }
    // A splash of cymbal on the chord.
    addBurst(mix,
             Burst{.start = 0.32,
                   .length = kLength - 0.32,
                   .amp = 0.12,
                   .attack = 0.002,
                   .decay = 0.25,
                   .release = 0.2,
                   .center = 6000,
                   .damping = 1.0},
             noise);
    return finish("treasureArea", std::move(mix), 0.72);
}

AudioClip clap() {
    constexpr double kLength = 1.5;
    std::vector<double> mix(frames(kLength));
    Noise noise(0x636C6170u);
    // Each clapper claps at a steady pace of their own, slightly off the beat each time; the
    // crowd swells in and dies away.
    for (int clapper = 0; clapper < 24; ++clapper) {
        const double period = noise.between(0.17, 0.28);
        const double center = noise.between(900, 2500);
        const double loudness = noise.between(0.5, 1.0);
        for (double t = noise.between(0, period); t < kLength - 0.03; t += period) {
            const double at = std::max(0.0, t + noise.between(-0.03, 0.03));
            const double crowd = std::min({1.0, at / 0.08, (kLength - at) / 0.5});
            addBurst(mix,
                     Burst{.start = at,
                           .length = 0.025,
                           .amp = loudness * crowd * noise.between(0.6, 1.0),
                           .attack = 0.0008,
                           .decay = noise.between(0.005, 0.01),
                           .release = 0.005,
                           .center = center,
                           .damping = 0.7},
                     noise);
        }
    }
    addBurst(mix,
             Burst{.length = kLength,
                   .amp = 0.08,
                   .attack = 0.08,
                   .decay = 0,
                   .release = 0.5,
                   .center = 1500,
                   .damping = 1.0},
             noise);
    return finish("clap", std::move(mix), 0.7);
}

}  // namespace

std::optional<AudioClip> ClipSynth::make(std::string_view name) {
    if (name == "select") return select();
    if (name == "ground") return ground();
    if (name == "broke") return broke();
    if (name == "victory") return victory();
    if (name == "diamond") return diamond();
    if (name == "stepSound") return stepSound();
    if (name == "ipucu") return ipucu();
    if (name == "treasureArea") return treasureArea();
    if (name == "clap") return clap();
    return std::nullopt;
}

std::optional<AudioClip> ClipSynth::outline(std::string_view name) {
    // The lengths the clips above are made with; a test holds each outline to its clip.
    struct Length {
        std::string_view name;
        double seconds;
    };
    static constexpr Length kLengths[] = {
        {"select", 0.08}, {"ground", 0.12},      {"broke", 0.25},
        {"victory", 0.9}, {"diamond", 0.6},      {"stepSound", 0.4},
        {"ipucu", 0.4},   {"treasureArea", 1.0}, {"clap", 1.5}};
    for (const Length& l : kLengths) {
        if (l.name == name)
            return AudioClip::outline(std::string(name), kSampleRate, frames(l.seconds));
    }
    return std::nullopt;
}

std::vector<AudioClip> ClipSynth::makeAll() {
    std::vector<AudioClip> clips;
    clips.reserve(kClipNames.size());
    for (std::string_view name : kClipNames)
        clips.push_back(*make(name));
    return clips;
}

}  // namespace lettrail
