#pragma once
// IslandArt: the 25 islands of the map ("island1".."island25"). Each is its own little island on
// a ring of shallow water: a shape, a landscape (tropical, meadow, autumn, snow, desert) and a
// set of features (palms, hills, a mountain, a hut, a lighthouse, a volcano, rocks, flowers),
// all chosen from its number, so the same number always gives the same island.

#include "frontend/window/PaintedPicture.h"

namespace lettrail::art {

inline constexpr int kIslandCount = 25;
/// Islands 1..kIslandCount; other numbers still give an island (of the same kinds).
PaintedPicture island(int number);

}  // namespace lettrail::art
