#pragma once
// Color: linear RGBA, each channel 0..1 as the scenes write them ("#RRGGBB", "#RRGGBBAA" or a list
// of three or four numbers).

#include <optional>
#include <string>
#include <string_view>

namespace lettrail {

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    friend bool operator==(const Color&, const Color&) = default;

    /// "#RRGGBB" or "#RRGGBBAA"; nullopt for anything else.
    static std::optional<Color> fromHex(std::string_view hex);
    /// "#RRGGBBAA", channels rounded to the nearest byte.
    std::string toHex() const;
};

}  // namespace lettrail
