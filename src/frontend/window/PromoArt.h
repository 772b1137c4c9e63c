#pragma once
// PromoArt: the pictures of the in-house promotion: the bottom banner, the card on the
// congratulation panel and the promotional gift box. Painted in the game's tile colours so the
// promotion reads as the game's own, never as a network's ad.

#include "frontend/window/PaintedPicture.h"

namespace lettrail::art {

/// A wide strip (16:1) of letter tiles on a night-blue band with a gold star at each end.
PaintedPicture promoBanner();
/// A card (4:1): a stack of tiles and a ribbon, for the end-of-level panel.
PaintedPicture promoCard();
/// The gift box in its promotional look: a wrapped box with a star on the lid.
PaintedPicture giftPromo();

}  // namespace lettrail::art
