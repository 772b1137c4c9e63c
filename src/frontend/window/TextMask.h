#pragma once
// TextMasker: how painters that letter their art (the wordmark) get a line of text as coverage.
// Who renders it (the window's TextCache) is the caller's business, so the painters stay free of
// fonts and SDL.

#include <functional>
#include <string>

#include "platform/TextMask.h"

namespace lettrail {

/// Renders UTF-8 `text` at `pixelSize` (the font's em in pixels), bold or regular. An empty
/// mask when it cannot.
using TextMasker = std::function<TextMask(const std::string& text, int pixelSize, bool bold)>;

}  // namespace lettrail
