/*
 * Converts colours between hex text and four float channels: fromHex() reads digit pairs through
 * hexDigit(), and toHex() writes each channel back through toByte().
 */
#include "platform/Color.h"

#include <cmath>
#include <cstdio>

namespace lettrail {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int toByte(float channel) {
    float clamped = channel < 0 ? 0 : (channel > 1 ? 1 : channel);
    // Rounding, not truncation, lets a byte survive the trip: 128 / 255 * 255 may land just under
    // 128.
    return static_cast<int>(std::lround(clamped * 255.0f));
}

}  // namespace

std::optional<Color> Color::fromHex(std::string_view hex) {
    if (hex.size() != 7 && hex.size() != 9) return std::nullopt;
    if (hex[0] != '#') return std::nullopt;
    // Alpha stays 1 when the text has only six digits, since the loop then stops after three
    // pairs.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        int hi = hexDigit(hex[1 + i * 2]);
        int lo = hexDigit(hex[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::toHex() const {
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", toByte(r), toByte(g), toByte(b),
                  toByte(a));
    return buffer;
}

}  // namespace lettrail
