/*
 * Finds the shortest text by trial: shortest() adds one digit at a time until the text parses back
 * to the same value, then rewrites everyday magnitudes without an exponent. roundHalfEven() stands
 * apart and works from the floor.
 */
#include "platform/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lettrail {

namespace {

// snprintf honours the C locale, which the game never changes, so "." is always the point.
template <class T>
std::string shortest(T value, int maxDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    int digits = 1;
    // Finite values leave by the break, since 9 digits restore any float and 17 any double; 1.05
    // stops at 3.
    for (; digits <= maxDigits; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        T back;
        if constexpr (sizeof(T) == sizeof(float)) {
            back = std::strtof(buffer, nullptr);
        } else {
            back = std::strtod(buffer, nullptr);
        }
        if (back == value) break;
    }
    // %g writes 450 as 4.5e+02; everyday magnitudes are written out in full instead.
    const double magnitude = std::fabs(static_cast<double>(value));
    if (value != 0 && magnitude >= 1e-5 && magnitude < 1e15) {
        int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
        // 223.5 has 4 digits and exponent 2, so 1 decimal; 450 has 2 digits, giving -1, which
        // prints as 0 decimals.
        int decimals = digits - 1 - exponent;
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals > 0 ? decimals : 0,
                      static_cast<double>(value));
    }
    return buffer;
}

}  // namespace

std::string formatFloat(float value) {
    return shortest(value, 9);
}
std::string formatDouble(double value) {
    return shortest(value, 17);
}

long long roundHalfEven(double value) {
    // The floor makes negatives work too: -2.5 gives f = -3 and diff 0.5, and odd -3 moves up to
    // -2.
    double floor = std::floor(value);
    double diff = value - floor;
    long long f = static_cast<long long>(floor);
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    return (f % 2 == 0) ? f : f + 1;
}

}  // namespace lettrail
