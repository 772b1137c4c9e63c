#pragma once
// ArtKit: the few tricks every painter of the project's art repeats: soft drop shadows, outlines
// drawn as a grown shape, moved shapes, stars and waves as polygons, and a palette of the soft
// colours the game's look is built from.

#include <cmath>
#include <vector>

#include "frontend/window/Paints.h"
#include "frontend/window/PixelCanvas.h"
#include "frontend/window/Shapes.h"

namespace lettrail::art {

inline constexpr float kPi = 3.14159265f;

/// `s` moved by (dx, dy).
template <class S>
auto moved(S s, float dx, float dy) {
    return [=](float x, float y) { return s(x - dx, y - dy); };
}
/// `s` grown outwards by `by` pixels (shrunk for a negative `by`).
template <class S>
auto grown(S s, float by) {
    return [=](float x, float y) { return s(x, y) - by; };
}

/// A soft shadow of `s`, moved by (dx, dy), `blur` pixels wide, black at `alpha`.
template <class S>
void dropShadow(PixelCanvas& c, S s, float dx, float dy, float blur, float alpha) {
    c.fill(moved(s, dx, dy), Color{0, 0, 0, alpha}, blur);
}

/// A shape painted the way stickers are: a dark rim `rim` pixels wide, then the fill inside.
template <class S, class P>
void sticker(PixelCanvas& c, S s, const P& fill, const Color& rimColor, float rim) {
    c.fill(grown(s, rim), rimColor);
    c.fill(s, fill);
}

/// A star of `points` tips between radii `outer` and `inner`, first tip straight up.
inline shape::Polygon star(float cx, float cy, float outer, float inner, int points) {
    shape::Polygon p;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(points);
        p.xy.push_back(cx + r * std::cos(a));
        p.xy.push_back(cy + r * std::sin(a));
    }
    return p;
}

/// The band between y = base + amplitude * sin(...) and the bottom of a `width` x `bottom` area:
/// rolling hills or waves.
inline shape::Polygon wave(float width, float base, float amplitude, float wavelength, float phase,
                           float bottom) {
    shape::Polygon p;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const float x = width * static_cast<float>(i) / steps;
        p.xy.push_back(x);
        p.xy.push_back(base + amplitude * std::sin(x / wavelength * 2 * kPi + phase));
    }
    p.xy.insert(p.xy.end(), {width + 2, bottom + 2, -2, bottom + 2});
    return p;
}

// --- the palette ---------------------------------------------------------------------------

inline Color white() {
    return {1, 1, 1, 1};
}
inline Color ink() {
    return paint::hex("#1B3B5A");
}  ///< the dark blue of text and rims

/// The eight soft tile colours of the wordmark and the confetti, in rainbow order.
inline std::vector<Color> tileColors() {
    return {paint::hex("#FF6B6B"), paint::hex("#FF922B"), paint::hex("#FCC419"),
            paint::hex("#51CF66"), paint::hex("#22B8CF"), paint::hex("#4C9ED9"),
            paint::hex("#845EF7"), paint::hex("#F06595")};
}

}  // namespace lettrail::art
