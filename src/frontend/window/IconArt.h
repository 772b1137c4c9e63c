#pragma once
// IconArt: the game's icons and interface pieces, painted from shapes: the letter box, buttons
// and panels, the chest, the diamond, the button glyphs (hint, video, map), the back arrow, the
// report flag, the check mark, the alert sign, the map pin, the tutorial hand, the map's
// stepping stone, clouds and surf, and the small sprites the particle effects are made of.
//
// Pictures meant to be tinted (box, button, panel, the glyph buttons, dot, back, flag) are
// painted in white and greys, so the image's colour gives them their hue.

#include <string>

#include "frontend/window/PaintedPicture.h"

namespace lettrail::art {

PaintedPicture box();
PaintedPicture button();
PaintedPicture panel();
PaintedPicture round();
PaintedPicture field();
PaintedPicture chest();
PaintedPicture diamond();
PaintedPicture hint();
PaintedPicture video();
PaintedPicture map();
PaintedPicture back();
PaintedPicture flag();
PaintedPicture check();
/// The report sign of the board: a red flag with a "!" on a pale disc (painted in colour).
PaintedPicture report();
/// A red disc with a white cross: no, or decline.
PaintedPicture cross();
/// White glyphs for buttons of a colour: a painter's palette (themes), a floppy disk (save),
/// a gear (settings), and `count` chevrons pointing forward or back (next, previous).
PaintedPicture palette();
PaintedPicture save();
PaintedPicture gear();
PaintedPicture chevrons(int count, bool forward);
/// White glyphs for answers and actions: a triangle (play), a tick (yes), a cross (no, close),
/// a circling arrow (start again), a globe (languages).
PaintedPicture play();
PaintedPicture yes();
PaintedPicture no();
PaintedPicture restart();
PaintedPicture globe();
/// The flag of a language's country on a white-rimmed card: "TR", "ES", "DE"; any other code
/// gives the English one.
PaintedPicture languageFlag(const std::string& lang);
/// A warning sign: a yellow triangle with a "!".
PaintedPicture alert();
PaintedPicture pin();
/// The tutorial hand pointing up; its fingertip is at the middle of the picture's top edge.
PaintedPicture hand();
/// The same hand pointing down, from above a box; the fingertip at the bottom edge's middle.
PaintedPicture handAbove();
/// The tutorial hand turned to point at a corner of its box: its fingertip lies near the
/// picture's corner that meets the box, some 8 % of the picture's size in from either edge.
/// The hand stands right of the box unless `onTheLeft`, and below it unless `above` (then its
/// finger points down, the fingertip near a lower corner of the picture).
PaintedPicture handBeside(bool onTheLeft, bool above = false);
/// The new-theme alert's mark: a gift under a gold star (good news, not a warning).
PaintedPicture newTheme();
PaintedPicture lock();
PaintedPicture dot();
PaintedPicture step();
/// A five-point rating star, gold with a white rim.
PaintedPicture rateStar();
/// Banks of cloud over the map (variant 1 or 2).
PaintedPicture clouds(int variant);
PaintedPicture seam();

/// Particle sprites, white: a soft round glow, a puff of dust, a shard, a four-point star and
/// a paper square.
PaintedPicture glow();
PaintedPicture puff();
PaintedPicture shard();
PaintedPicture sparkle();
PaintedPicture paper();

}  // namespace lettrail::art
