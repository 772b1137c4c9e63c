/*
 * Paints the interface's icons, keys, panels and map scenery by code, each function returning a
 * fresh picture and keeping nothing between calls. Shapes are combined by union, intersection and
 * cutting, then filled onto a canvas whose y runs downwards. Later fills cover earlier ones, so
 * the order is shadow, grown rim, body, then marks and shine. Keys keep their face in the base and
 * put gloss and glyph in a separate overlay. The fit chosen at the end goes with the drawing:
 * sliced pictures keep their rounded corners inside the slice border, while most signs are
 * contained.
 */
#include "frontend/window/IconArt.h"

#include <array>
#include <cmath>
#include <initializer_list>

#include "frontend/window/ArtKit.h"

namespace lettrail::art {

namespace {

using paint::faded;
using paint::hex;
using paint::linear;
using paint::mix;
using paint::radial;

// Takes the canvas by value and moves it on, so callers hand theirs over with std::move and must
// not paint on it afterwards. Only base and fit are set here; slice sizes are added by the caller,
// and pictures with an overlay are built directly instead.
PaintedPicture picture(PixelCanvas base, PictureFit fit) {
    return PaintedPicture{.base = std::move(base), .fit = fit};
}

// A white sign on a clear ground, lifted by its shadow (a button's own face shows around it).
template <class Sign>
PaintedPicture whiteSign(const Sign& sign) {
    PixelCanvas c(256, 256);
    // The shadow has to be painted first: it lies under the whole sign, and painted later it would
    // darken the white.
    dropShadow(c, sign, 0, 6, 12, 0.3f);
    c.fill(sign, white());
    return picture(std::move(c), PictureFit::Contain);
}

// A round answer badge (the no, the yes): a disc in a white ring, shaded from `top` down to
// `bottom`, with a white `mark` on it that casts a faint shadow.
template <class Mark>
PaintedPicture roundBadge(Color top, Color bottom, const Mark& mark) {
    PixelCanvas c(256, 256);
    // The disc spans y 24 to 224, which are also the ends of the gradient below. Marks are drawn
    // around the same centre, (128, 124), so moving the disc means moving the marks in cross() and
    // check() too.
    const auto disc = shape::circle(128, 124, 100);
    dropShadow(c, disc, 0, 6, 14, 0.3f);
    // The ring is a larger white disc of radius 108 of which the coloured disc leaves only the
    // outer 8 pixels, so it must be filled before it.
    c.fill(grown(disc, 8), white());
    c.fill(disc, linear(0, 24, top, 0, 224, bottom));
    c.fill(moved(mark, 0, 5), Color{0, 0, 0, 0.2f}, 6);
    c.fill(mark, white());
    return picture(std::move(c), PictureFit::Contain);
}

// A raised key: soft shadow, a darker lip below, and a face that pales downwards. Painted in
// greys so that a tint gives it its colour.
void keyBase(PixelCanvas& c, float left, float top, float w, float h, float r) {
    // The lip is the strip by which the face stops short of the key's bottom. For the button, h =
    // 112 gives 7.84, so with top = 6 the face ends at 6 + 112 - 7.84 = 110.16.
    const float lip = h * 0.07f;
    dropShadow(c, shape::roundedRect(left, top, w, h, r), 0, h * 0.06f, h * 0.12f, 0.30f);
    // The lip's shape starts a little below the face's top, so its darker grey can't show around
    // the upper corners; its bottom still reaches top + h.
    c.fill(shape::roundedRect(left, top + lip * 0.6f, w, h - lip * 0.6f, r), hex("#B9C0CB"));
    c.fill(shape::roundedRect(left, top, w, h - lip, r),
           linear(0, top, white(), 0, top + h - lip, hex("#E3E7ED")));
}

// The gloss of a key: a pale band over the face's upper part, lighter at the top.
void keyGloss(PixelCanvas& overlay, float left, float top, float w, float h, float r) {
    // The smaller side sets the inset, so wide keys don't get a wider margin. For the 240 x 112
    // button it is 6.72: the band runs from y 11.4 to 56.2, and the gradient ends just beyond it
    // at 56.4, so the lower edge is almost clear.
    const float inset = std::min(w, h) * 0.06f;
    overlay.fill(
        shape::roundedRect(left + inset, top + inset * 0.8f, w - 2 * inset, h * 0.40f, r * 0.75f),
        linear(0, top, Color{1, 1, 1, 0.42f}, 0, top + h * 0.45f, Color{1, 1, 1, 0.04f}));
}

}  // namespace

PaintedPicture box() {
    PixelCanvas c(128, 128);
    // The body ends at y 119 and the face at 111, which leaves an 8 pixel lip of darker grey at
    // the bottom.
    const auto body = shape::roundedRect(7, 5, 114, 114, 24);
    dropShadow(c, body, 0, 5, 12, 0.32f);
    c.fill(body, hex("#C9CFD8"));
    // The face stays pure white over most of its height, so a tinted box shows its colour
    // exactly where a finger would look.
    c.fill(shape::roundedRect(7, 5, 114, 106, 24), linear(0, 60, white(), 0, 111, hex("#EEF1F5")));
    c.fill(shape::outline(shape::roundedRect(9, 7, 110, 102, 22), 1.5f), Color{1, 1, 1, 0.9f});
    return picture(std::move(c), PictureFit::Stretch);
}

PaintedPicture button() {
    PixelCanvas c(256, 128);
    PixelCanvas gloss(256, 128);
    // The face ends 8 pixels in at the sides, 6 below the top and 17.84 above the bottom (the lip
    // and shadow): LabelSurvey's kKeyFace* hold captions to it, so they move together.
    keyBase(c, 8, 6, 240, 112, 44);
    // The gloss gets the same rectangle as the key because its band is worked out from the key's
    // size; change both calls together.
    keyGloss(gloss, 8, 6, 240, 112, 44);
    PaintedPicture p{.base = std::move(c), .overlay = std::move(gloss), .fit = PictureFit::Slice};
    // The slice border must hold a whole rounded corner, or stretching would bend it. The side
    // margin 8 plus the radius 44 is 52, and at the bottom 128 - (118 - 44) = 54, both under 60.
    // On the 128 pixel height, two borders leave 8 pixels to stretch.
    p.slicePx = 60;
    return p;
}

PaintedPicture panel() {
    PixelCanvas c(128, 128);
    const auto body = shape::roundedRect(14, 10, 100, 100, 30);
    dropShadow(c, body, 0, 6, 16, 0.35f);
    c.fill(body, white());
    c.fill(shape::outline(shape::roundedRect(16, 12, 96, 96, 28), 2), Color{1, 1, 1, 0.5f});
    PaintedPicture p = picture(std::move(c), PictureFit::Slice);
    // The bottom corner needs the most room: the body ends at y 110 and its curve begins at 80,
    // exactly 48 pixels above the canvas's edge. A larger radius or a higher body needs a larger
    // slice.
    p.slicePx = 48;
    p.sliceUi = 64;
    return p;
}

PaintedPicture round() {
    PixelCanvas c(96, 96);
    // No shadow and no margin: the shape fills the canvas to its edges. The 40 pixel corners fit
    // in the 44 pixel slice, leaving 8 pixels in the middle to stretch.
    c.fill(shape::roundedRect(0, 0, 96, 96, 40), white());
    PaintedPicture p = picture(std::move(c), PictureFit::Slice);
    p.slicePx = 44;
    return p;
}

PaintedPicture field() {
    PixelCanvas c(128, 96);
    // The bottom corner begins at y 68, 28 pixels above the canvas's edge, and the side ones 26
    // pixels in, so both fit the 36 pixel slice set below.
    const auto body = shape::roundedRect(4, 4, 120, 86, 22);
    dropShadow(c, body, 0, 3, 6, 0.18f);
    c.fill(body, white());
    // A faint inner edge on top, as of a field set into the panel.
    c.fill(shape::minus(body, moved(body, 0, 3)), Color{0, 0, 0, 0.10f});
    PaintedPicture p = picture(std::move(c), PictureFit::Slice);
    p.slicePx = 36;
    p.sliceUi = 36;
    return p;
}

PaintedPicture chest() {
    PixelCanvas c(256, 224);
    const Color rim = hex("#5A3413");
    const Color gold = hex("#FFD43B");
    const Color goldDark = hex("#E8A317");
    // The ground shadow is a soft ellipse under the chest, not a cast copy of its outline, so it
    // goes in before everything else.
    c.fill(shape::ellipse(128, 206, 104, 14), Color{0, 0, 0, 0.25f}, 10);

    const auto body = shape::roundedRect(30, 104, 196, 96, 14);
    // The lid is the upper part of an ellipse, cut flat at y 112. It overlaps the body, which
    // starts at 104, by 8 pixels; the dark band painted later from 100 to 118 hides that joint.
    const auto lid =
        shape::intersect(shape::ellipse(128, 112, 102, 78), shape::roundedRect(26, 20, 204, 92, 0));
    // One rim around the union of both parts: growing them separately would draw a dark line where
    // they meet once the other is filled.
    c.fill(grown(shape::unite(body, lid), 6), rim);
    c.fill(body, linear(0, 104, hex("#C27A3A"), 0, 200, hex("#8A4E1F")));
    c.fill(lid, linear(0, 34, hex("#D99452"), 0, 112, hex("#A8632B")));
    // Planks.
    for (float y : {136.0f, 168.0f}) {
        c.fill(shape::capsule(36, y, 220, y, 1.6f), Color{0.35f, 0.18f, 0.06f, 0.45f});
    }
    // The lid's plank is clipped because the dome is narrower than the line here: at y 74 the lid
    // reaches only from about x 39 to 217, while the line runs from 30 to 226.
    c.fill(shape::intersect(lid, shape::capsule(30, 74, 226, 74, 1.6f)),
           Color{0.35f, 0.18f, 0.06f, 0.45f});
    // Gold bands: the two straps and the rim between lid and body.
    for (float x : {58.0f, 198.0f}) {
        // A strap starts as a full-height strip 22 pixels wide and is cut to the chest's outline,
        // so it follows the lid's curve by itself. The one at x 58 covers 47 to 69.
        const auto strap =
            shape::intersect(shape::unite(body, lid), shape::roundedRect(x - 11, 0, 22, 224, 0));
        c.fill(grown(strap, 1.5f), goldDark);
        c.fill(strap, linear(x - 11, 0, gold, x + 11, 0, goldDark));
    }
    // Painted after the straps so that the band crosses over them; the gold laid on it is smaller
    // by a few pixels, which leaves a dark edge all round.
    c.fill(shape::roundedRect(26, 100, 204, 18, 5), rim);
    c.fill(shape::roundedRect(29, 102, 198, 13, 4), linear(0, 102, gold, 0, 115, goldDark));
    // The lock.
    const auto lock = shape::roundedRect(106, 96, 44, 50, 10);
    // The lock comes after the band because it sits across it, from y 96 to 146.
    c.fill(grown(lock, 4), rim);
    c.fill(lock, linear(0, 96, hex("#FFE066"), 0, 146, hex("#F59F00")));
    c.fill(shape::unite(shape::circle(128, 116, 7), shape::capsule(128, 118, 128, 132, 3.5f)),
           hex("#5A3413"));
    // Shine on the lid.
    c.fill(shape::capsule(66, 52, 100, 40, 5), Color{1, 1, 1, 0.35f});
    c.fill(star(212, 30, 16, 4, 4), Color{1, 1, 1, 0.95f});
    return picture(std::move(c), PictureFit::Contain);
}

PaintedPicture diamond() {
    PixelCanvas c(256, 256);
    // The three heights shared by all the facets: the flat top, the widest line and the lower tip.
    // Facets are joined by repeating the same corners, so a height changed here moves all of them
    // together.
    const float top = 62, girdle = 108, bottom = 222;
    const shape::Polygon outlineShape{{78, top, 178, top, 226, girdle, 128, bottom, 30, girdle}};
    c.fill(shape::ellipse(128, 232, 70, 10), Color{0, 0, 0, 0.18f}, 8);
    // The dark rim is a grown copy of the outline; the facets then cover the whole outline and
    // leave 6 pixels of it showing.
    c.fill(grown(outlineShape, 6), hex("#0B5C8E"));
    // Crown facets, light and dark in turn.
    const Color light = hex("#C5F6FF"), mid = hex("#6FDcFF"), deep = hex("#27A9E8"),
                darkest = hex("#1581C7");
    // Five triangles fill the crown without gaps: two standing on the top edge, three on the
    // widest line. The top is split at x 128 and the widest line at 103 and 153, the same points
    // the three lower facets use.
    c.fill(shape::Polygon{{78, top, 128, top, 103, girdle}}, mid);
    c.fill(shape::Polygon{{128, top, 178, top, 153, girdle}}, mid);
    c.fill(shape::Polygon{{78, top, 103, girdle, 30, girdle}}, light);
    c.fill(shape::Polygon{{128, top, 153, girdle, 103, girdle}}, light);
    c.fill(shape::Polygon{{178, top, 226, girdle, 153, girdle}}, deep);
    // Pavilion facets.
    c.fill(shape::Polygon{{30, girdle, 103, girdle, 128, bottom}}, deep);
    c.fill(shape::Polygon{{103, girdle, 153, girdle, 128, bottom}}, mid);
    c.fill(shape::Polygon{{153, girdle, 226, girdle, 128, bottom}}, darkest);
    // Facet edges.
    for (const auto& e : std::initializer_list<std::array<float, 4>>{{30, girdle, 226, girdle},
                                                                     {103, girdle, 128, bottom},
                                                                     {153, girdle, 128, bottom},
                                                                     {103, girdle, 128, top},
                                                                     {153, girdle, 128, top},
                                                                     {103, girdle, 78, top},
                                                                     {153, girdle, 178, top}}) {
        // The seven strokes lie on the joints between facets, so they must come after all the
        // facet fills, which would otherwise cover half of each.
        c.fill(shape::capsule(e[0], e[1], e[2], e[3], 1.2f), Color{1, 1, 1, 0.45f});
    }
    c.fill(shape::capsule(60, 96, 80, 74, 5), Color{1, 1, 1, 0.7f});
    c.fill(star(198, 56, 26, 5, 4), white());
    c.fill(star(56, 150, 12, 3, 4), Color{1, 1, 1, 0.8f});
    return picture(std::move(c), PictureFit::Contain);
}

PaintedPicture hint() {
    PixelCanvas c(256, 256);
    PixelCanvas glyph(256, 256);
    // Key and glyph use two canvases of the same size and coordinates, so the layers line up when
    // one is drawn over the other. The sign goes on the overlay after the gloss, which would
    // otherwise pale it.
    keyBase(c, 12, 10, 232, 230, 54);
    keyGloss(glyph, 12, 10, 232, 230, 54);
    const auto bulb = shape::unite(shape::circle(128, 104, 48),
                                   shape::Polygon{{96, 126, 160, 126, 150, 158, 106, 158}});
    const auto window = shape::capsule(104, 96, 114, 78, 6);
    // The reflection is left out of the bulb rather than painted, so the key shows through it
    // whatever its tint.
    glyph.fill(shape::minus(bulb, window), white());
    glyph.fill(shape::roundedRect(104, 164, 48, 12, 6), white());
    glyph.fill(shape::roundedRect(108, 181, 40, 12, 6), white());
    glyph.fill(shape::roundedRect(116, 197, 24, 9, 4.5f), white());
    for (int i = 0; i < 5; ++i) {
        // Angles run from 180 to 360 degrees in steps of 45; with y downwards that is the upper
        // half. The first ray points left, from (62, 104) to (44, 104), and the third straight up,
        // from (128, 38) to (128, 20).
        const float a = kPi * (1.0f + 0.25f * static_cast<float>(i));
        const float cx = 128 + std::cos(a) * 66, cy = 104 + std::sin(a) * 66;
        const float ex = 128 + std::cos(a) * 84, ey = 104 + std::sin(a) * 84;
        glyph.fill(shape::capsule(cx, cy, ex, ey, 5.5f), white());
    }
    return PaintedPicture{.base = std::move(c),
                          .overlay = std::move(glyph),
                          .overlayOnWhite = hex("#F59F00"),
                          .fit = PictureFit::Contain};
}

PaintedPicture video() {
    PixelCanvas c(256, 224);
    PixelCanvas glyph(256, 224);
    keyBase(c, 12, 10, 232, 200, 50);
    keyGloss(glyph, 12, 10, 232, 200, 50);
    // Growing the triangle by 10 rounds its corners. Its tip is at y 110, the middle of the key,
    // which spans 10 to 210.
    glyph.fill(grown(shape::Polygon{{108, 72, 108, 148, 168, 110}}, 10), white());
    return PaintedPicture{.base = std::move(c),
                          .overlay = std::move(glyph),
                          .overlayOnWhite = hex("#E03131"),
                          .fit = PictureFit::Contain};
}

PaintedPicture map() {
    PixelCanvas c(256, 256);
    PixelCanvas glyph(256, 256);
    keyBase(c, 12, 10, 232, 230, 54);
    keyGloss(glyph, 12, 10, 232, 230, 54);
    // The upper and lower edges zigzag by 16 pixels at the same x values, 100 and 156, where the
    // folds are cut, so the sheet looks folded there.
    const shape::Polygon sheet{
        {56, 76, 100, 60, 156, 76, 200, 60, 200, 176, 156, 192, 100, 176, 56, 192}};
    const auto folds =
        shape::unite(shape::capsule(100, 62, 100, 176, 3), shape::capsule(156, 78, 156, 190, 3));
    glyph.fill(shape::minus(grown(sheet, 4), folds), white());
    // A dotted trail to a cross, cut out of the sheet.
    for (int i = 0; i < 5; ++i) {
        const float t = static_cast<float>(i) / 4;
        // The trail climbs from (76, 164) to (146, 114), with the sine lifting its middle by 22:
        // at t = 0.5 the hole is at (111, 117). Erasing works on the overlay alone, so the key's
        // base shows through the holes.
        glyph.erase(shape::circle(76 + t * 70, 164 - t * 50 - std::sin(t * kPi) * 22, 5));
    }
    glyph.erase(
        shape::unite(shape::capsule(160, 100, 182, 122, 5), shape::capsule(182, 100, 160, 122, 5)));
    return PaintedPicture{.base = std::move(c),
                          .overlay = std::move(glyph),
                          .overlayOnWhite = hex("#1C7ED6"),
                          .fit = PictureFit::Contain};
}

PaintedPicture back() {
    PixelCanvas c(256, 256);
    // Three thick strokes share the point (76, 128), so their round ends merge into one rounded
    // arrow tip pointing left.
    const auto arrow = shape::unite(
        shape::capsule(76, 128, 192, 128, 20),
        shape::unite(shape::capsule(76, 128, 130, 74, 20), shape::capsule(76, 128, 130, 182, 20)));
    dropShadow(c, arrow, 0, 6, 14, 0.35f);
    c.fill(arrow, white());
    return picture(std::move(c), PictureFit::Contain);
}

PaintedPicture flag() {
    PixelCanvas c(256, 256);
    shape::Polygon cloth;
    const int steps = 24;
    // The upper edge, from left to right. The loop includes `steps`, giving 25 points, so that t
    // reaches 1 and the cloth gets its full width of 130.
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        cloth.xy.push_back(80 + t * 130);
        cloth.xy.push_back(46 + std::sin(t * 2 * kPi) * 10);
    }
    // The lower edge runs back from right to left; going left to right again would make the
    // polygon cross itself. Both edges use the same wave, so the cloth is 90 high everywhere.
    for (int i = steps; i >= 0; --i) {
        const float t = static_cast<float>(i) / steps;
        cloth.xy.push_back(80 + t * 130);
        cloth.xy.push_back(136 + std::sin(t * 2 * kPi) * 10);
    }
    // The pole reaches x 81 and the cloth starts at 80, so the two overlap by a pixel and no gap
    // opens between them.
    const auto pole = shape::capsule(72, 36, 72, 224, 9);
    dropShadow(c, shape::unite(pole, cloth), 0, 5, 12, 0.3f);
    c.fill(pole, hex("#D0D5DD"));
    c.fill(cloth, linear(0, 40, white(), 0, 146, hex("#E6E9EF")));
    c.fill(shape::circle(72, 32, 13), white());
    return picture(std::move(c), PictureFit::Contain);
}

PaintedPicture report() {
    // A red flag with a white "!" on its cloth over a pale disc: the warning sign a player
    // knows, planted on the level.
    PixelCanvas c(256, 256);
    const auto disc = shape::circle(128, 128, 116);
    dropShadow(c, disc, 0, 6, 14, 0.3f);
    c.fill(disc, linear(0, 12, white(), 0, 244, hex("#E6E9EF")));
    shape::Polygon cloth;
    const int steps = 24;
    // The cloth goes round as in flag(): along the top to the right, then back along the bottom.
    // One full wave of height 8 keeps the top edge between y 50 and 66.
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        cloth.xy.push_back(92 + t * 104);
        cloth.xy.push_back(58 + std::sin(t * 2 * kPi) * 8);
    }
    for (int i = steps; i >= 0; --i) {
        const float t = static_cast<float>(i) / steps;
        cloth.xy.push_back(92 + t * 104);
        cloth.xy.push_back(150 + std::sin(t * 2 * kPi) * 8);
    }
    const auto pole = shape::capsule(84, 50, 84, 212, 9);
    c.fill(pole, hex("#5F6B7A"));
    c.fill(cloth, linear(0, 50, hex("#FF6B6B"), 0, 160, hex("#C92A2A")));
    // The mark stands at x 144, the middle of the cloth (92 + 104 / 2). The wave is at zero there,
    // so the cloth spans 58 to 150 and holds the whole mark, which runs from 68 to 143.
    c.fill(shape::capsule(144, 78, 144, 112, 10), white());
    c.fill(shape::circle(144, 133, 10), white());
    return picture(std::move(c), PictureFit::Contain);
}
// The strokes cross at (128, 124), the centre of roundBadge()'s disc. Their round ends reach about
// 73 from it, well inside the radius of 100.
PaintedPicture cross() {
    return roundBadge(
        hex("#FF8787"), hex("#C92A2A"),
        shape::unite(shape::capsule(88, 84, 168, 164, 16), shape::capsule(168, 84, 88, 164, 16)));
}
PaintedPicture palette() {
    PixelCanvas c(256, 256);
    const auto board = shape::minus(shape::ellipse(128, 130, 110, 92), shape::circle(86, 172, 22));
    dropShadow(c, board, 0, 6, 14, 0.35f);
    c.fill(board, white());
    // The dabs take their colours from the tiles' own list, so they follow any change there. The
    // list must not be empty, since its size is the divisor below.
    const std::vector<Color> dots = tileColors();
    const float spots[][2] = {{80, 102}, {124, 74}, {172, 86}, {194, 134}, {160, 176}};
    // Taking every second colour keeps neighbouring entries of the list apart, and the remainder
    // wraps round a short list: with six colours the dabs use 0, 2, 4, 0, 2.
    for (std::size_t i = 0; i < std::size(spots); ++i)
        c.fill(shape::circle(spots[i][0], spots[i][1], 19), dots[(i * 2) % dots.size()]);
    return picture(std::move(c), PictureFit::Contain);
}
PaintedPicture save() {
    // A floppy disk: the sign of saving that outlived the disk.
    PixelCanvas c(256, 256);
    const shape::Polygon body{{40, 40, 186, 40, 216, 70, 216, 216, 40, 216}};
    // The shutter and the label are openings in the disk, so the ground shows there; the slider
    // and the label's lines are then painted into them.
    const auto disk = shape::minus(body, shape::unite(shape::roundedRect(78, 40, 96, 58, 6),
                                                      shape::roundedRect(70, 136, 116, 80, 10)));
    // The shadow is cast by the uncut body, so it also lies behind the openings and sets them off
    // from the white.
    dropShadow(c, body, 0, 6, 14, 0.35f);
    c.fill(disk, white());
    c.fill(shape::roundedRect(140, 50, 20, 38, 4), white());
    c.fill(shape::roundedRect(84, 152, 88, 8, 4), Color{1, 1, 1, 0.7f});
    c.fill(shape::roundedRect(84, 176, 88, 8, 4), Color{1, 1, 1, 0.7f});
    return picture(std::move(c), PictureFit::Contain);
}
PaintedPicture gear() {
    PixelCanvas c(256, 256);
    shape::Polygon teeth;
    const int count = 8;
    for (int i = 0; i < count * 4; ++i) {
        // Each tooth: two points out, two points in.
        const float a = static_cast<float>(i) / (count * 4) * 2 * kPi;
        // In each group of four points, 1 and 2 lie out at 112 and 0 and 3 in at 84. The 32 points
        // are 11.25 degrees apart, so a tooth's top, its two flanks and the gap after it each take
        // one step.
        const float r = (i % 4 == 1 || i % 4 == 2) ? 112 : 84;
        teeth.xy.push_back(128 + r * std::cos(a));
        teeth.xy.push_back(128 + r * std::sin(a));
    }
    // The circle of radius 90 covers the inner points at 84, so the gaps between teeth have a
    // round floor instead of a straight one. The hub is cut last, or the circle would fill it
    // again.
    const auto wheel =
        shape::minus(shape::unite(teeth, shape::circle(128, 128, 90)), shape::circle(128, 128, 36));
    dropShadow(c, wheel, 0, 6, 14, 0.35f);
    c.fill(wheel, white());
    return picture(std::move(c), PictureFit::Contain);
}
PaintedPicture chevrons(int count, bool forward) {
    PixelCanvas c(256, 256);
    const float step = 56;
    // Centres the row on x 128: one chevron stands at 128, two at 100 and 156, three at 72, 128
    // and 184. Four just fill the width from 0 to 256, more would run off the canvas, and a count
    // of 0 gives an empty picture.
    const float first = 128 - step * static_cast<float>(count - 1) / 2;
    // The sign swaps the open side and the tip of each chevron while the row itself stays where it
    // is.
    const float dir = forward ? 1.0f : -1.0f;
    for (int i = 0; i < count; ++i) {
        const float x = first + step * static_cast<float>(i);
        const auto v = shape::unite(shape::capsule(x - dir * 26, 70, x + dir * 26, 128, 18),
                                    shape::capsule(x + dir * 26, 128, x - dir * 26, 186, 18));
        // Each chevron is finished before the next, so the shadow of a later one can fall on the
        // edge of the one before it.
        dropShadow(c, v, 0, 6, 12, 0.3f);
        c.fill(v, white());
    }
    return picture(std::move(c), PictureFit::Contain);
}
PaintedPicture yes() {
    return whiteSign(
        shape::unite(shape::capsule(62, 134, 108, 180, 22), shape::capsule(108, 180, 196, 80, 22)));
}
PaintedPicture play() {
    const shape::Polygon triangle{{84, 52, 204, 128, 84, 204}};
    // The grown outline rounds the three corners, which a bare polygon would leave sharp.
    return whiteSign(grown(triangle, 10));
}
PaintedPicture no() {
    return whiteSign(
        shape::unite(shape::capsule(74, 74, 182, 182, 22), shape::capsule(182, 74, 74, 182, 22)));
}
PaintedPicture restart() {
    // A circling arrow: round again, from the start.
    const auto ring = shape::minus(shape::circle(128, 132, 88), shape::circle(128, 132, 56));
    // A wedge from the ring's centre that takes out the part between straight right and about 43
    // degrees above it. Its far corners lie well outside the ring, so the cut goes through its
    // full thickness; the arrowhead then sits on the upper end.
    const shape::Polygon gap{{128, 132, 250, 20, 250, 132}};
    const shape::Polygon head{{168, 14, 232, 84, 150, 100}};
    const auto arrow = shape::unite(shape::minus(ring, gap), head);
    return whiteSign(arrow);
}
PaintedPicture globe() {
    const auto ball = shape::circle(128, 128, 100);
    const float w = 12;
    // The ball itself is never filled; it gives the outer ring and clips the three level lines.
    // The line at y 80 runs from 20 to 236, but the ball is only about 175 wide there. A capsule's
    // radius is half its thickness, hence w / 2 to match the rings.
    const auto lines = shape::unite(
        shape::unite(shape::outline(ball, w), shape::outline(shape::ellipse(128, 128, 44, 100), w)),
        shape::unite(
            shape::intersect(shape::capsule(20, 128, 236, 128, w / 2), ball),
            shape::unite(shape::intersect(shape::capsule(20, 80, 236, 80, w / 2), ball),
                         shape::intersect(shape::capsule(20, 176, 236, 176, w / 2), ball))));
    return whiteSign(lines);
}
// Codes are compared exactly, in capitals. Anything but TR, ES and DE, including lower case or an
// empty string, gets the flag of the last branch.
PaintedPicture languageFlag(const std::string& lang) {
    // A country's flag for its language, on a card with a white rim: the language buttons
    // carry no words of their own.
    PixelCanvas c(300, 210);
    const float x0 = 18, y0 = 14, w = 264, h = 176;
    const auto card = shape::roundedRect(x0, y0, w, h, 18);
    dropShadow(c, card, 0, 6, 12, 0.35f);
    c.fill(grown(card, 7), white());
    // Fills a level stripe given as fractions of the card's height: 0.25 to 0.75 covers y 58 to
    // 146. Clipping to the card keeps its rounded corners on the outer stripes.
    auto band = [&](float top, float bottom, const Color& col) {
        c.fill(
            shape::intersect(card, shape::roundedRect(x0, y0 + top * h, w, (bottom - top) * h, 0)),
            col);
    };
    if (lang == "TR") {
        c.fill(card, hex("#E30A17"));
        const float cx = x0 + w * 0.40f, cy = y0 + h / 2;
        // The crescent is a disc of radius 44 less one of 35.2 set 11 pixels to the right. The
        // smaller disc reaches about 2 pixels past the larger on that side, which opens the
        // crescent towards the star.
        c.fill(shape::minus(shape::circle(cx, cy, h * 0.25f),
                            shape::circle(cx + h * 0.0625f, cy, h * 0.2f)),
               white());
        c.fill(star(cx + h * 0.33f, cy, h * 0.125f, h * 0.05f, 5), white());
    } else if (lang == "ES") {
        band(0, 0.25f, hex("#AA151B"));
        band(0.25f, 0.75f, hex("#F1BF00"));
        band(0.75f, 1, hex("#AA151B"));
    } else if (lang == "DE") {
        band(0, 1.0f / 3, hex("#000000"));
        band(1.0f / 3, 2.0f / 3, hex("#DD0000"));
        band(2.0f / 3, 1, hex("#FFCE00"));
    } else {
        c.fill(card, hex("#012169"));
        const Color red = hex("#C8102E");
        const auto diagonals = shape::unite(shape::capsule(x0, y0, x0 + w, y0 + h, 18),
                                            shape::capsule(x0 + w, y0, x0, y0 + h, 18));
        // The strokes run from corner to corner with round ends that stick out of the card, so
        // each layer is clipped to it.
        c.fill(shape::intersect(card, diagonals), white());
        const auto thin = shape::unite(shape::capsule(x0, y0, x0 + w, y0 + h, 6),
                                       shape::capsule(x0 + w, y0, x0, y0 + h, 6));
        c.fill(shape::intersect(card, thin), red);
        const float cx = x0 + w / 2, cy = y0 + h / 2;
        // The upright cross comes after both diagonal layers because it has to cover them where
        // they meet in the middle; its white is 48 wide, and the red one above leaves 10 on each
        // side.
        const auto cross = shape::unite(shape::roundedRect(cx - 24, y0, 48, h, 0),
                                        shape::roundedRect(x0, cy - 24, w, 48, 0));
        c.fill(shape::intersect(card, cross), white());
        const auto inner = shape::unite(shape::roundedRect(cx - 14, y0, 28, h, 0),
                                        shape::roundedRect(x0, cy - 14, w, 28, 0));
        c.fill(shape::intersect(card, inner), red);
    }
    return picture(std::move(c), PictureFit::Contain);
}
PaintedPicture check() {
    return roundBadge(
        hex("#69DB7C"), hex("#2B8A3E"),
        shape::unite(shape::capsule(78, 130, 112, 164, 16), shape::capsule(112, 164, 180, 90, 16)));
}

PaintedPicture alert() {
    PixelCanvas c(256, 256);
    // Growing by 16 rounds the corners and takes the lower edge from y 204 to 220, where the
    // gradient ends. The rim grows this already rounded shape by another 7.
    const auto sign = grown(shape::Polygon{{128, 44, 216, 204, 40, 204}}, 16);
    dropShadow(c, sign, 0, 6, 14, 0.3f);
    c.fill(grown(sign, 7), hex("#E8590C"));
    c.fill(sign, linear(0, 30, hex("#FFE066"), 0, 220, hex("#FAB005")));
    c.fill(shape::capsule(128, 96, 128, 152, 14), hex("#343A40"));
    c.fill(shape::circle(128, 188, 14), hex("#343A40"));
    return picture(std::move(c), PictureFit::Contain);
}

PaintedPicture pin() {
    PixelCanvas c(192, 256);
    c.fill(shape::ellipse(96, 238, 38, 10), Color{0, 0, 0, 0.28f}, 10);
    // The triangle's upper corners lie on the circle (59 across and 29 down from its centre, about
    // 66 away), and its sides leave almost along the tangent, so the head runs into the point
    // without a kink. Changing the radius means moving these corners.
    const auto drop =
        shape::unite(shape::circle(96, 88, 66), shape::Polygon{{37, 117, 155, 117, 96, 232}});
    c.fill(grown(drop, 6), hex("#A51111"));
    // The light's centre is up and to the left of the head's, which makes it look round.
    c.fill(drop, radial(76, 66, 150, hex("#FF8787"), hex("#D6336C")));
    c.fill(shape::circle(96, 88, 28), white());
    c.fill(shape::capsule(58, 66, 70, 46, 7), Color{1, 1, 1, 0.5f});
    return picture(std::move(c), PictureFit::Contain);
}

namespace {

// The glove of the tutorial hand, its finger pointing up, the tip at (112, 21), in a 256 canvas;
// `place` maps every shape before it is painted (a turn, a mirror).
template <class Place>
PaintedPicture glove(const Place& place) {
    PixelCanvas c(256, 256);
    const Color rim = hex("#33415C");
    // Each part goes through `place` before anything is painted, so one list of coordinates serves
    // every pose. A shape painted without it would stay behind in the upright position.
    const auto finger = place(shape::capsule(112, 42, 112, 130, 21));
    const auto palm = place(shape::roundedRect(84, 112, 104, 96, 34));
    const auto f1 = place(shape::capsule(138, 120, 170, 124, 18));
    const auto f2 = place(shape::capsule(142, 150, 174, 152, 17));
    const auto f3 = place(shape::capsule(140, 178, 168, 178, 15));
    const auto thumb = place(shape::capsule(96, 168, 62, 134, 19));
    const auto cuff = place(shape::roundedRect(96, 200, 88, 42, 10));
    const auto hand = shape::unite(shape::unite(shape::unite(finger, palm), shape::unite(f1, f2)),
                                   shape::unite(f3, thumb));
    // The shadow is cast from shapes already placed, so it falls to the lower right in every pose
    // instead of turning with the hand. The gradient below likewise stays fixed to the canvas.
    dropShadow(c, shape::unite(hand, cuff), 6, 8, 14, 0.35f);
    c.fill(grown(shape::unite(hand, cuff), 7), rim);
    // The cuff goes before the hand, whose palm overlaps it by 8 pixels and must lie on top.
    c.fill(cuff, hex("#74C0FC"));
    c.fill(hand, linear(0, 40, white(), 0, 210, hex("#E9EDF3")));
    for (const auto& seam :
         std::initializer_list<std::array<float, 4>>{{132, 136, 160, 137}, {134, 164, 162, 165}}) {
        c.fill(place(shape::capsule(seam[0], seam[1], seam[2], seam[3], 2.2f)), faded(rim, 0.6f));
    }
    c.fill(place(shape::capsule(104, 56, 104, 84, 5)), Color{1, 1, 1, 0.9f});
    return picture(std::move(c), PictureFit::Contain);
}

}  // namespace

PaintedPicture hand() {
    return glove([](auto s) { return s; });
}

// The returned function takes a point of the picture and asks the upright shape about the point
// opposite. A half turn undoes itself, so no separate inverse is needed; the fingertip moves from
// (112, 21) to (144, 235).
PaintedPicture handAbove() {
    // Turned half round rather than mirrored, so it stays the same glove.
    return glove(
        [](auto shape) { return [=](float x, float y) { return shape(256 - x, 256 - y); }; });
}

PaintedPicture handBeside(bool onTheLeft, bool above) {
    // Turned 30 degrees and moved so that the fingertip lands near the picture's upper corner
    // (at about 8 % of its size in from either edge): drawn with that corner at a box's lower
    // corner, the hand points at the box without covering it. A rotation keeps distances, so the
    // shapes stay exact. Above a box it is the glove of the other side turned half round.
    constexpr float kTurn = 0.5235988f;  // 30 degrees
    const float c = std::cos(kTurn), s = std::sin(kTurn);
    // The flags, sine and cosine are captured by value, so the shapes returned do not depend on
    // this function's locals once they are built.
    return glove([=](auto shape) {
        return [=](float x, float y) {
            if (above) {
                x = 256 - x;
                y = 256 - y;
            }
            // The half turn above has already swapped left and right, so x is mirrored only when
            // the flags differ. Fingertip: neither flag, upper left; onTheLeft, upper right;
            // above, lower left; both, lower right.
            if (onTheLeft != above) x = 256 - x;
            // Back from the picture to the upright glove: undo the move, then the turn.
            const float dx = x + 40 - 128, dy = y + 25 - 128;
            // This maps from picture to glove, so it is the inverse of what is seen. With neither
            // flag, the picture point (20.6, 18.3) becomes dx = -67.4, dy = -84.7 and lands on the
            // upright fingertip at (112, 21).
            return shape(128 + c * dx - s * dy, 128 + s * dx + c * dy);
        };
    });
}

PaintedPicture newTheme() {
    // Good news: a gift with a gold star over it, in the colours of the reward panels.
    PixelCanvas c(256, 256);
    const auto body = shape::roundedRect(48, 120, 160, 112, 16);
    const auto lid = shape::roundedRect(36, 94, 184, 40, 12);
    dropShadow(c, shape::unite(body, lid), 0, 8, 14, 0.35f);
    c.fill(grown(shape::unite(body, lid), 6), white());
    c.fill(body, linear(0, 120, hex("#B197FC"), 0, 232, hex("#7048E8")));
    c.fill(lid, linear(0, 94, hex("#D0BFFF"), 0, 134, hex("#9775FA")));
    // The ribbon runs over lid and body in one piece, from y 94 to 232, so it has to follow both
    // fills; the star then covers its upper end.
    c.fill(shape::roundedRect(114, 94, 28, 138, 6), hex("#FCC419"));
    const auto star5 = star(128, 58, 50, 21, 5);
    c.fill(grown(star5, 6), white());
    c.fill(star5, linear(0, 8, hex("#FFE066"), 0, 108, hex("#F59F00")));
    c.fill(shape::capsule(108, 44, 120, 36, 5), Color{1, 1, 1, 0.6f});
    return picture(std::move(c), PictureFit::Contain);
}

PaintedPicture lock() {
    PixelCanvas c(256, 256);
    const Color rim = hex("#33415C");
    // The outline of a whole capsule is a closed loop; its lower part, down to about y 200, is
    // hidden by the body painted afterwards. The body must therefore stay opaque and come later.
    const auto shackle = shape::outline(shape::capsule(128, 70, 128, 150, 50), 15);
    const auto body = shape::roundedRect(60, 116, 136, 112, 24);
    dropShadow(c, shape::unite(shackle, body), 4, 8, 12, 0.35f);
    c.fill(grown(shackle, 6), rim);
    c.fill(shackle, linear(0, 20, hex("#E9EDF3"), 0, 150, hex("#AEB8C6")));
    c.fill(grown(body, 7), rim);
    c.fill(body, linear(0, 116, hex("#FFD66B"), 0, 228, hex("#F2A93B")));
    c.fill(shape::roundedRect(72, 126, 112, 26, 13), Color{1, 1, 1, 0.35f});
    c.fill(shape::unite(shape::circle(128, 166, 15), shape::capsule(128, 170, 128, 200, 7)), rim);
    return picture(std::move(c), PictureFit::Contain);
}

PaintedPicture dot() {
    PixelCanvas c(64, 64);
    // The disc sits one pixel above the middle: with its 3 pixel ring it spans y 2 to 60, leaving
    // more room below for the shadow.
    const auto disc = shape::circle(32, 31, 26);
    dropShadow(c, disc, 0, 2, 5, 0.3f);
    c.fill(grown(disc, 3), white());
    c.fill(disc, linear(0, 6, white(), 0, 58, hex("#DDE1E7")));
    return picture(std::move(c), PictureFit::Contain);
}

PaintedPicture step() {
    // A round stepping stone of the map's trail with a gold star set into it.
    PixelCanvas c(256, 256);
    const auto stone = shape::ellipse(128, 116, 104, 84);
    c.fill(shape::ellipse(128, 150, 108, 80), Color{0, 0, 0, 0.28f}, 18);
    // The stone's side is its top face moved down by 22. The face painted over it leaves only that
    // thickness showing along the lower edge.
    c.fill(moved(stone, 0, 22), hex("#B59A74"));
    // Shades the side from its half height, y 116, down to 222, where the moved ellipse ends.
    c.fill(shape::intersect(moved(stone, 0, 22), shape::roundedRect(0, 116, 256, 140, 0)),
           linear(0, 116, hex("#C9AE86"), 0, 222, hex("#9C7F58")));
    c.fill(stone, paint::radial(104, 90, 130, hex("#FFF8EA"), hex("#EADCC0")));
    // Growing by a negative amount shrinks the stone, so this ring lies 10 pixels inside its edge.
    c.fill(shape::outline(grown(stone, -10), 3), Color{1, 1, 1, 0.55f});
    const auto mark = grown(star(128, 118, 46, 20, 5), 3);
    c.fill(moved(mark, 0, 4), Color{0.55f, 0.38f, 0.1f, 0.35f}, 4);
    c.fill(mark, linear(0, 72, hex("#FFE066"), 0, 164, hex("#F59F00")));
    c.fill(shape::capsule(92, 74, 120, 64, 6), Color{1, 1, 1, 0.7f});
    return picture(std::move(c), PictureFit::Contain);
}

PaintedPicture rateStar() {
    PixelCanvas c(256, 256);
    const auto shape = star(128, 134, 112, 48, 5);
    dropShadow(c, shape, 0, 6, 12, 0.3f);
    c.fill(grown(shape, 8), white());
    c.fill(shape, linear(0, 30, hex("#FFE066"), 0, 230, hex("#F59F00")));
    // The local `shape` does not hide the namespace here, since a name before :: is looked up only
    // among namespaces and types.
    c.fill(shape::capsule(96, 92, 124, 78, 8), Color{1, 1, 1, 0.6f});
    return picture(std::move(c), PictureFit::Contain);
}

PaintedPicture clouds(int variant) {
    PixelCanvas c(700, 260);
    struct Puff {
        float x, y, r;
    };
    // Variant 1 picks the first set of puffs; every other number gets the second.
    const std::vector<Puff> puffs =
        variant == 1 ? std::vector<Puff>{{120, 170, 70}, {220, 130, 95}, {340, 110, 110},
                                         {460, 140, 90}, {570, 170, 70}, {300, 190, 80}}
                     : std::vector<Puff>{{110, 180, 60},  {200, 150, 80}, {310, 170, 70},
                                         {420, 120, 100}, {540, 160, 80}, {620, 190, 50}};
    // Three passes over the puffs: all shades, then all bodies, then all highlights. Finishing one
    // puff at a time would put the shade of each on the white of its neighbour.
    for (const Puff& p : puffs) {
        c.fill(shape::circle(p.x, p.y + 16, p.r), Color{0.45f, 0.62f, 0.78f, 0.18f}, 24);
    }
    for (const Puff& p : puffs)
        c.fill(shape::circle(p.x, p.y, p.r), Color{1, 1, 1, 0.92f}, 6);
    // A long bar that joins the puffs into one cloud with a flat underside.
    c.fill(shape::roundedRect(60, 170, 580, 60, 30), Color{1, 1, 1, 0.92f}, 6);
    for (const Puff& p : puffs) {
        c.fill(shape::circle(p.x - p.r * 0.3f, p.y - p.r * 0.35f, p.r * 0.45f),
               Color{1, 1, 1, 0.6f}, 20);
    }
    return picture(std::move(c), PictureFit::Stretch);
}

PaintedPicture seam() {
    // The surf where two parts of the map's sea meet: a soft band of foam with a wavy edge.
    PixelCanvas c(1080, 120);
    c.fill(wave(1080, 44, 10, 270, 0.5f, 84), white(), 14);
    // The second, fainter layer is cut at y 96, so its soft edge can fade out in the 24 rows left
    // instead of ending hard at the canvas's border.
    c.fill(
        shape::intersect(wave(1080, 62, 8, 180, 2.0f, 120), shape::roundedRect(0, 0, 1080, 96, 0)),
        Color{1, 1, 1, 0.6f}, 10);
    return picture(std::move(c), PictureFit::Stretch);
}

PaintedPicture glow() {
    PixelCanvas c(64, 64);
    // A wide soft disc makes the halo and a small, sharper one the bright core.
    c.fill(shape::circle(32, 32, 20), white(), 24);
    c.fill(shape::circle(32, 32, 9), white(), 6);
    return picture(std::move(c), PictureFit::Stretch);
}

PaintedPicture puff() {
    PixelCanvas c(64, 64);
    for (const auto& b : std::initializer_list<std::array<float, 3>>{
             {24, 36, 14}, {38, 34, 15}, {31, 24, 13}, {32, 40, 13}}) {
        // The discs are half clear and overlap, so the middle comes out denser than the rim.
        c.fill(shape::circle(b[0], b[1], b[2]), Color{1, 1, 1, 0.55f}, 10);
    }
    return picture(std::move(c), PictureFit::Stretch);
}

PaintedPicture shard() {
    PixelCanvas c(64, 64);
    c.fill(shape::Polygon{{32, 4, 48, 30, 32, 60, 18, 34}}, white());
    c.fill(shape::Polygon{{32, 4, 48, 30, 32, 34}}, Color{1, 1, 1, 0.6f});
    return picture(std::move(c), PictureFit::Stretch);
}

PaintedPicture sparkle() {
    PixelCanvas c(64, 64);
    c.fill(shape::circle(32, 32, 14), Color{1, 1, 1, 0.5f}, 22);
    // The star's arms are very thin (inner radius 5 against 28), so growing it by 1 keeps their
    // tips from fading away.
    c.fill(grown(star(32, 32, 28, 5, 4), 1), white());
    return picture(std::move(c), PictureFit::Stretch);
}

PaintedPicture paper() {
    PixelCanvas c(32, 32);
    // The strip covers 24 by 16 of the 32 x 32 canvas, so it shows smaller than the rectangle the
    // picture is drawn in.
    c.fill(shape::roundedRect(4, 8, 24, 16, 3), white());
    return picture(std::move(c), PictureFit::Stretch);
}

}  // namespace lettrail::art
