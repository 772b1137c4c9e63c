#pragma once
// TextMask: a line of text rendered as coverage (one byte a pixel), ready to become a texture or
// to letter a painted picture. TrueTypeFont makes them; whoever draws them decides the colour.

#include <cstdint>
#include <vector>

namespace lettrail {

struct TextMask {
    std::vector<std::uint8_t> coverage;  ///< width * height bytes, row by row; 255 is solid
    int width = 0;
    int height = 0;   ///< the font's line height (rounded up), so masks of one size line up
    int padding = 0;  ///< pixels left of where the first letter starts (and right of the end),
                      ///< room for ink that overhangs the pen's span
};

}  // namespace lettrail
