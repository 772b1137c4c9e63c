#include "common/DeterministicRandom.h"

namespace lettrail {
namespace {

// SplitMix64 finaliser: spreads nearby seeds ("1", "2") over unrelated engine states.
std::uint64_t mix(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

std::uint32_t seedFor(std::uint64_t seed, std::string_view stream) {
    std::uint64_t state = mix(seed);
    for (const char c : stream)
        state = mix(state ^ static_cast<unsigned char>(c));
    return static_cast<std::uint32_t>(state ^ (state >> 32));
}

}  // namespace

DeterministicRandom::DeterministicRandom(std::uint64_t seed, std::string_view stream)
    : engine_(seedFor(seed, stream)) {}

std::uint64_t DeterministicRandom::next64() {
    const std::uint64_t high = static_cast<std::uint32_t>(engine_());
    const std::uint64_t low = static_cast<std::uint32_t>(engine_());
    return (high << 32) | low;
}

std::size_t DeterministicRandom::below(std::size_t bound) {
    if (bound <= 1) return 0;
    const std::uint64_t range = bound;
    // Values from the top partial copy of [0, range) would make the low results likelier.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    std::uint64_t value = next64();
    while (value >= limit)
        value = next64();
    return static_cast<std::size_t>(value % range);
}

}  // namespace lettrail
