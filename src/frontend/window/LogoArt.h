#pragma once
// LogoArt: the wordmark "Lettrail" as a row of the game's own letter boxes, each its own soft
// colour, riding a gentle wave, over a ribbon with a tag line in the player's language
// ("logo" carries the Turkish one; "logoEn", which the English, Spanish and German scenes share,
// carries stars instead of words, so no scene shows another language's words).

#include <string>

#include "frontend/window/PaintedPicture.h"
#include "frontend/window/TextMask.h"

namespace lettrail::art {

/// The wordmark with `tagline` (UTF-8) on its ribbon, or three stars when it is empty; letters
/// come from `masker`.
PaintedPicture logo(const TextMasker& masker, const std::string& tagline);

}  // namespace lettrail::art
