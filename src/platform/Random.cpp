#include "platform/Random.h"

namespace lettrail {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    // Draws at or above the largest multiple of span are thrown away; taking the remainder of
    // them would favour the low values.
    constexpr std::uint64_t kDraws = std::uint64_t{1} << 32;
    const std::uint64_t limit = kDraws - kDraws % span;
    std::uint64_t draw = engine_();
    while (draw >= limit) {
        draw = engine_();
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(draw % span));
}

double Random::unit() {
    // 27 high bits and 26 high bits make the 53 a double holds (genrand_res53 of the Mersenne
    // Twister's authors).
    const std::uint64_t high = engine_() >> 5;
    const std::uint64_t low = engine_() >> 6;
    return static_cast<double>(high * 67108864 + low) / 9007199254740992.0;
}

}  // namespace lettrail
