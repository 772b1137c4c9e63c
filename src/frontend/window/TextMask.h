#pragma once
// TextMask: a line of text rendered as coverage (one byte a pixel), for painters that letter
// their art (the wordmark). Who renders it (SDL_ttf in the window) is the caller's business,
// so the painters stay free of SDL.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lettrail {

struct TextMask {
    std::vector<std::uint8_t> coverage;  ///< width * height bytes, row by row; 255 is solid
    int width = 0;
    int height = 0;  ///< the font's line height, so masks of one size line up
};

/// Renders UTF-8 `text` at `pixelSize` (the font's em in pixels), bold or regular. An empty
/// mask when it cannot.
using TextMasker = std::function<TextMask(const std::string& text, int pixelSize, bool bold)>;

}  // namespace lettrail
