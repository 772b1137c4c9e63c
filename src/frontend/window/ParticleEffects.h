#pragma once
// ParticleEffects: the particles of each named effect, computed from a seed and the seconds
// since the effect started, with no state kept between frames. The same seed and time always
// give the same particles, so a screenshot of a script shows the same sparks every run.
//
// Effects ("effect" of a ParticlePart):
//   dust      small grey puffs rolling out from the bottom of the area (a box landing); once
//   burst     coloured shards flying out of the centre and falling (a word found); once
//   confetti  paper pieces falling and fluttering over the area; repeats while playing
//   fireworks rockets bursting into sparks at places over the area; repeats while playing
//   sparkle   stars twinkling over the area; repeats while playing
// Other names have no particles.
//
// Offsets and sizes are UI units relative to the object's centre, y up, before its world scale.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/Vec2.h"

namespace lettrail {

enum class ParticleSprite { Glow, Puff, Shard, Sparkle, Paper };

struct Particle {
    Vec2 offset;      ///< UI units from the object's centre, y up
    Vec2 size;        ///< UI units
    float angle = 0;  ///< degrees, clockwise on screen
    Color color;      ///< alpha included
    ParticleSprite sprite = ParticleSprite::Glow;
};

class ParticleEffects {
public:
    /// True for the effects listed above.
    static bool knows(std::string_view effect);
    /// True for effects that repeat while playing; the others end after duration().
    static bool repeats(std::string_view effect);
    /// Seconds a once-only effect lasts (one round of a repeating one).
    static double duration(std::string_view effect);

    /// The particles of `effect` `elapsed` seconds after it started over an `area` (the object's
    /// rectangle, UI units). Empty once a once-only effect is over.
    static std::vector<Particle> at(std::string_view effect, std::uint32_t seed, double elapsed,
                                    Vec2 area);
};

}  // namespace lettrail
