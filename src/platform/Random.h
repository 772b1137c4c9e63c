#pragma once
// Random: the game's one source of chance, seeded explicitly so a seed replays the same board.
// Each owner keeps its own Random; nothing is shared or global.
//
// The same seed gives the same sequence on every build, whichever standard library it uses: the
// values come from std::mt19937, whose output the C++ standard fixes, through this class's own
// arithmetic rather than std::uniform_int_distribution, whose results differ between libraries.
// Not for secrets.

#include <cstdint>
#include <random>

namespace lettrail {

class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}

    /// A whole number with minInclusive <= n < maxExclusive, every value equally likely. When
    /// the range is empty (maxExclusive <= minInclusive) it is minInclusive and no draw is made.
    int range(int minInclusive, int maxExclusive);

    /// A number in [0, 1) with 53 random bits; never 1.
    double unit();

private:
    std::mt19937 engine_;
};

}  // namespace lettrail
