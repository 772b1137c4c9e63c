#pragma once
// DeterministicRandom: the level tools' source of chance. The same seed gives the same numbers
// with every compiler and standard library, so a level file is rebuilt byte for byte.
//
// Trap: std::uniform_int_distribution and std::shuffle are free to differ between standard
// libraries; only the std::mt19937 engine itself is fixed by the standard. Everything here is
// built on the raw engine output.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

namespace lettrail {

class DeterministicRandom {
public:
    /// A stream for `seed`; `stream` (e.g. a language code) picks an independent stream, so one
    /// language's files do not change when another's content does.
    explicit DeterministicRandom(std::uint64_t seed, std::string_view stream = {});

    /// A number in [0, bound), every value equally likely; 0 when `bound` is 0.
    std::size_t below(std::size_t bound);

    /// `items` in a random order (Fisher-Yates on below()).
    template <class T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[below(i)]);
    }

private:
    std::uint64_t next64();

    std::mt19937 engine_;
};

}  // namespace lettrail
