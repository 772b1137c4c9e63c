#pragma once
// Ease: how a tween's progress maps to its value. The default, used wherever the game names
// none, is OutQuad: fast at the start, slowing to rest — the usual default of tweening
// libraries on the phone platforms, so moves and pulses read the way they were designed.

namespace lettrail {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };

inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for t in [0, 1]; f(0) = 0 and f(1) = 1 for every ease.
inline float applyEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::OutBack: {
            const float s = 1.70158f;
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
    }
    return t;
}

}  // namespace lettrail
