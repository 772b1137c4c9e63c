#pragma once
// LogoArt: the wordmark "Lettrail" as a row of the game's own letter boxes, each its own soft
// colour, riding a gentle wave, over a ribbon with a tag line in the player's language
// ("logo" carries the Turkish one, "logoEn" the English one).

#include <string>

#include "frontend/window/PaintedPicture.h"
#include "frontend/window/TextMask.h"

namespace lettrail::art {

/// The wordmark with `tagline` (UTF-8) on its ribbon; letters come from `masker`.
PaintedPicture logo(const TextMasker& masker, const std::string& tagline);

}  // namespace lettrail::art
