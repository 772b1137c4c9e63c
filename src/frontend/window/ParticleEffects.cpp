/*
 * Turns an effect name, a seed and an elapsed time into a list of particles by evaluating
 * formulas, one function per effect, chosen by name in at(). The formulas draw their random
 * numbers from noise() by particle index and a small salt per property, so renumbering either
 * changes the picture a seed gives. Once-only effects add nothing after their life reaches 1.
 * Repeating ones fold the time into rounds and feed the round number to noise(), so that places
 * change from one round to the next.
 */
#include "frontend/window/ParticleEffects.h"

#include <algorithm>
#include <cmath>

namespace lettrail {

namespace {

constexpr float kPi = 3.14159265f;

// A hash of (seed, a, b) to [0, 1): each particle draws its own numbers from its index, so no
// state has to be carried from one frame to the next.
float noise(std::uint32_t seed, std::uint32_t a, std::uint32_t b = 0) {
    // Unsigned arithmetic wraps, which the mixing relies on. The offsets added to a and b keep
    // index 0 and salt 0 from multiplying away to nothing.
    std::uint32_t h = seed * 0x9E3779B1u ^ (a + 0x7F4A7C15u) * 0x85EBCA77u ^ (b + 1) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The upper 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and
    // rounding never yields 1. festive() relies on this to spread its picks evenly over the table.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

Color faded(Color c, float by) {
    c.a *= by;
    return c;
}

float between(float lo, float hi, float t) {
    return lo + (hi - lo) * t;
}

Color hsv(float h, float s, float v, float a) {
    // Hue is a fraction of a turn and wraps: 1.1 becomes 0.1, then 0.6 in the first of six
    // sectors. It must not be negative, since fmod keeps the sign.
    h = std::fmod(h, 1.0f) * 6;
    const int i = static_cast<int>(h);
    const float f = h - static_cast<float>(i);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6) {
        case 0:
            return {v, t, p, a};
        case 1:
            return {q, v, p, a};
        case 2:
            return {p, v, t, a};
        case 3:
            return {p, q, v, a};
        case 4:
            return {t, p, v, a};
        default:
            return {v, p, q, a};
    }
}

Color festive(std::uint32_t seed, std::uint32_t i, float alpha) {
    constexpr float kHues[] = {0.0f, 0.08f, 0.14f, 0.33f, 0.52f, 0.60f, 0.75f, 0.90f};
    return hsv(kHues[static_cast<std::size_t>(noise(seed, i, 7) * 8) % 8], 0.62f, 1.0f, alpha);
}

constexpr double kDust = 0.6;
constexpr double kBurst = 0.75;
constexpr double kConfetti = 3.0;
constexpr double kFireworks = 1.6;
constexpr double kSparkle = 1.4;

// Ten puffs, even ones to the left and odd ones to the right, growing and fading as they slow
// down.
void dust(std::uint32_t seed, float t, Vec2 area, std::vector<Particle>& out) {
    const float life = static_cast<float>(t / kDust);
    if (life >= 1) return;
    for (std::uint32_t i = 0; i < 10; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float speed = between(0.5f, 1.0f, noise(seed, i));
        // The eased factor 1 - (1 - life)^2 has reached 0.75 at half life. The fastest puff goes
        // from 0.15 to 0.6 of the width, a little beyond the edge at 0.5.
        const float x = side * area.x * (0.15f + 0.45f * speed * (1 - (1 - life) * (1 - life)));
        const float y =
            -area.y * 0.4f + area.y * 0.5f * life * between(0.4f, 1.0f, noise(seed, i, 1));
        const float s = area.y * between(0.35f, 0.6f, noise(seed, i, 2)) * (0.6f + 0.8f * life);
        const float grey = between(0.78f, 0.9f, noise(seed, i, 3));
        out.push_back({{x, y},
                       {s, s},
                       0,
                       {grey, grey, grey * 1.02f, 0.75f * (1 - life)},
                       ParticleSprite::Puff});
    }
}

void burst(std::uint32_t seed, float t, Vec2 area, std::vector<Particle>& out) {
    const float life = static_cast<float>(t / kBurst);
    if (life >= 1) return;
    const float reach = std::max(area.x, area.y) * 0.75f;
    for (std::uint32_t i = 0; i < 18; ++i) {
        // Each shard stays in its own 20 degree sector (360 / 18) and is only jittered inside it,
        // so the ring has no large gaps. Shard 0 with noise 0.5 flies at 10 degrees.
        const float a = (static_cast<float>(i) + noise(seed, i)) / 18 * 2 * kPi;
        const float speed = reach * between(0.6f, 1.2f, noise(seed, i, 1));
        const float ease = 1 - (1 - life) * (1 - life);
        const float x = std::cos(a) * speed * ease;
        // The outward motion slows down while the fall grows with the square of life, reaching 0.6
        // of reach at the end.
        const float y = std::sin(a) * speed * ease - reach * 0.6f * life * life;
        const float s = area.x * between(0.12f, 0.22f, noise(seed, i, 2)) * (1 - life * 0.6f);
        const Color c = festive(seed, i, 1 - life * life);
        out.push_back({{x, y},
                       {s * 0.6f, s},
                       a * 180 / kPi + 90 + life * 360 * (noise(seed, i, 4) - 0.5f),
                       c,
                       ParticleSprite::Shard});
    }
    // A quick flash in the middle.
    if (life < 0.35f) {
        // Grows from 0.5 to 1.2 of the width while its alpha falls to 0 at life 0.35, so it ends
        // without a pop.
        const float s = area.x * (0.5f + life * 2);
        out.push_back(
            {{0, 0}, {s, s}, 0, {1, 1, 0.9f, 0.8f * (1 - life / 0.35f)}, ParticleSprite::Glow});
    }
}

void confetti(std::uint32_t seed, float t, Vec2 area, std::vector<Particle>& out) {
    const std::uint32_t count = 48;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each piece starts at its own moment and falls for one round, again and again.
        const float delay = noise(seed, i) * static_cast<float>(kConfetti);
        // Negative until the piece's first start, so the fall fills up over the first three
        // seconds instead of beginning all at once.
        const float local = t - delay;
        if (local < 0) continue;
        // With t 8.5 and delay 1, local is 7.5: round 2, life 0.5. The round goes into the salt
        // for x0, which gives the piece a new column on every fall.
        const auto round = static_cast<std::uint32_t>(local / static_cast<float>(kConfetti));
        const float life =
            std::fmod(local, static_cast<float>(kConfetti)) / static_cast<float>(kConfetti);
        const float x0 = between(-0.5f, 0.5f, noise(seed, i, round + 1)) * area.x;
        const float sway = std::sin(life * 2 * kPi * between(1.0f, 2.0f, noise(seed, i, 2)) +
                                    noise(seed, i, 3) * 6) *
                           area.x * 0.05f;
        // Falls from 0.55 of the height above the centre to 0.55 below, so both ends lie just
        // outside the area.
        const float y = area.y * (0.55f - 1.1f * life);
        const float spin = life * 360 * between(1.0f, 3.0f, noise(seed, i, 4));
        // The absolute cosine narrows and widens the paper as if it turned over. The height below
        // keeps at least a quarter of s, so a piece never vanishes edge-on.
        const float flip =
            std::abs(std::cos(life * 2 * kPi * between(2.0f, 4.0f, noise(seed, i, 5))));
        const float s = std::min(area.x, area.y) * 0.045f + 10;
        // Fades in over the first tenth of a fall and out over the last sixth, which hides the
        // jump from the bottom back to the top.
        const float fade = std::min({1.0f, life * 10, (1 - life) * 6});
        out.push_back({{x0 + sway, y},
                       {s, s * (0.25f + 0.75f * flip)},
                       spin,
                       festive(seed, i, fade),
                       ParticleSprite::Paper});
    }
}

void fireworks(std::uint32_t seed, float t, Vec2 area, std::vector<Particle>& out) {
    const std::uint32_t rockets = 3;
    for (std::uint32_t j = 0; j < rockets; ++j) {
        // Rockets start a third of a round apart, at 0, 0.53 and 1.07 seconds, so their bursts
        // take turns.
        const float offset = static_cast<float>(j) / rockets * static_cast<float>(kFireworks);
        const float local = t - offset;
        if (local < 0) continue;
        const auto round = static_cast<std::uint32_t>(local / static_cast<float>(kFireworks));
        const float life =
            std::fmod(local, static_cast<float>(kFireworks)) / static_cast<float>(kFireworks);
        const Vec2 centre{between(-0.35f, 0.35f, noise(seed, j, round * 2 + 11)) * area.x,
                          between(-0.1f, 0.35f, noise(seed, j, round * 2 + 12)) * area.y};
        const float hue = noise(seed, j, round * 2 + 13);
        const float reach =
            std::min(area.x, area.y) * between(0.25f, 0.38f, noise(seed, j, round + 40));
        // The first fifth of a round, 0.32 of 1.6 seconds, is the climb from the bottom edge; the
        // sparks have the rest, with k running afresh from 0 to 1.
        if (life < 0.2f) {
            // The rocket climbing to where it bursts.
            const float k = life / 0.2f;
            const Vec2 p{centre.x, between(-area.y * 0.5f, centre.y, k)};
            out.push_back({p, {22, 22}, 0, hsv(hue, 0.3f, 1, 0.95f), ParticleSprite::Glow});
            continue;
        }
        const float k = (life - 0.2f) / 0.8f;
        // Cubic easing: the sparks are at 0.875 of their distance when k is 0.5, then hang while
        // the drop takes over.
        const float ease = 1 - (1 - k) * (1 - k) * (1 - k);
        // Sparks big and saturated enough to read over a pale sky and the white header: a
        // coloured halo with a bright core, and a fading tail towards the burst's centre.
        const float fade = 1 - k * k;
        for (std::uint32_t i = 0; i < 32; ++i) {
            // Sparks are 0.196 radians apart and the jitter is at most 0.2, enough to break up the
            // even spacing. Multiplying j by 97 keeps the index ranges of the rockets apart, as i
            // stays below 32.
            const float a =
                static_cast<float>(i) / 32 * 2 * kPi + noise(seed, j * 97 + i, round) * 0.2f;
            const float r = reach * ease * between(0.85f, 1.0f, noise(seed, j * 31 + i, round));
            const float drop = reach * 0.35f * k * k;
            const Vec2 p{centre.x + std::cos(a) * r, centre.y + std::sin(a) * r - drop};
            const Vec2 tail{centre.x + std::cos(a) * r * 0.8f,
                            centre.y + std::sin(a) * r * 0.8f - drop};
            // Odd sparks are shifted slightly in hue. The sum can pass 1, which hsv() wraps.
            const Color c = hsv(hue + (i % 2) * 0.06f, 0.85f, 1, fade);
            const float s = 40 * (1 - k * 0.5f);
            // Tail first, then halo, then core: drawn in list order, the bright core ends on top.
            out.push_back({tail, {s * 0.6f, s * 0.6f}, 0, faded(c, 0.5f), ParticleSprite::Glow});
            out.push_back({p, {s, s}, 0, c, ParticleSprite::Glow});
            out.push_back(
                {p, {s * 0.35f, s * 0.35f}, 0, {1, 1, 0.92f, fade}, ParticleSprite::Glow});
        }
        // A pale flash over the first quarter of the burst, growing from 0.6 to 1.1 of reach as it
        // fades out.
        if (k < 0.25f) {
            const float s = reach * (0.6f + k * 2);
            out.push_back({centre,
                           {s, s},
                           0,
                           hsv(hue, 0.2f, 1, 0.6f * (1 - k / 0.25f)),
                           ParticleSprite::Glow});
        }
    }
}

void sparkle(std::uint32_t seed, float t, Vec2 area, std::vector<Particle>& out) {
    for (std::uint32_t i = 0; i < 8; ++i) {
        const float phase = noise(seed, i) * static_cast<float>(kSparkle);
        // The phase is added, not subtracted as in confetti(), so local is never negative and all
        // the stars are already in mid-cycle at the start.
        const float local = t + phase;
        const auto round = static_cast<std::uint32_t>(local / static_cast<float>(kSparkle));
        const float life =
            std::fmod(local, static_cast<float>(kSparkle)) / static_cast<float>(kSparkle);
        // Zero at both ends of a round and 1 in the middle. It scales size and alpha, so a star
        // moves to its next place while invisible.
        const float pulse = std::sin(life * kPi);
        const Vec2 p{between(-0.45f, 0.45f, noise(seed, i, round + 1)) * area.x,
                     between(-0.45f, 0.45f, noise(seed, i, round + 2)) * area.y};
        const float s = std::min(area.x, area.y) * between(0.12f, 0.22f, noise(seed, i, 3)) * pulse;
        out.push_back({p, {s, s}, life * 90, {1, 0.97f, 0.8f, pulse}, ParticleSprite::Sparkle});
    }
}

}  // namespace

// A new effect needs its name here, in duration() and in at(), and in repeats() if it loops.
bool ParticleEffects::knows(std::string_view effect) {
    return effect == "dust" || effect == "burst" || effect == "confetti" || effect == "fireworks" ||
           effect == "sparkle";
}

bool ParticleEffects::repeats(std::string_view effect) {
    return effect == "confetti" || effect == "fireworks" || effect == "sparkle";
}

double ParticleEffects::duration(std::string_view effect) {
    if (effect == "dust") return kDust;
    if (effect == "burst") return kBurst;
    if (effect == "confetti") return kConfetti;
    if (effect == "fireworks") return kFireworks;
    if (effect == "sparkle") return kSparkle;
    return 0;
}

std::vector<Particle> ParticleEffects::at(std::string_view effect, std::uint32_t seed,
                                          double elapsed, Vec2 area) {
    std::vector<Particle> out;
    if (elapsed < 0) return out;
    const float t = static_cast<float>(elapsed);
    // Sizes are scaled from the area, so a negative width or height would turn them negative.
    area = {std::abs(area.x), std::abs(area.y)};
    if (effect == "dust")
        dust(seed, t, area, out);
    else if (effect == "burst")
        burst(seed, t, area, out);
    else if (effect == "confetti")
        confetti(seed, t, area, out);
    else if (effect == "fireworks")
        fireworks(seed, t, area, out);
    else if (effect == "sparkle")
        sparkle(seed, t, area, out);
    return out;
}

}  // namespace lettrail
