#pragma once
// ThemeArt: the six board backgrounds the player can buy ("theme1".."theme6"): soft gradients
// with a quiet pattern each (clouds and hills, a sunset, the sea, a forest, a starry night,
// candy dots), in mid tones so that the white letter boxes stand out on all of them.

#include "frontend/window/PaintedPicture.h"

namespace lettrail::art {

/// Themes 1..kThemeCount; another number gives the first theme.
inline constexpr int kThemeCount = 6;
PaintedPicture theme(int number);

}  // namespace lettrail::art
