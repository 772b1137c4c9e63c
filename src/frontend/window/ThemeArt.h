#pragma once
// ThemeArt: the twelve board backgrounds the player can buy ("theme1".."theme12"): soft
// gradients with a quiet scene each (clouds and hills, a sunset, the sea, a forest, candy dots,
// a starry night, a desert, northern lights, lavender fields, cherry blossom, a coral reef, a
// volcano), so that the white letter boxes stand out on all of them. The word count is white on
// the board except on themes 5 and 10, where it is red: those two are pale at the top, every
// other theme is dark enough there for white letters.

#include "frontend/window/PaintedPicture.h"

namespace lettrail::art {

/// Themes 1..kThemeCount; another number gives the first theme.
inline constexpr int kThemeCount = 12;
PaintedPicture theme(int number);

}  // namespace lettrail::art
