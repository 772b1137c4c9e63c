#pragma once
// FuzzInput: what the fuzz targets share. A target that finds its code wrong (two readers that
// disagree, a text that reads back otherwise) calls fail(), which aborts, so libFuzzer keeps the
// input as a crash like any sanitizer report.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace lettrail::fuzz {

/// The input as text.
inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Ends the run with `what` on stderr: the input shows a fault that is not a crash.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void check(bool holds, const char* what) {
    if (!holds) fail(what);
}

}  // namespace lettrail::fuzz
