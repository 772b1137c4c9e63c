/*
 * Paints three promotional pictures in code, each on a canvas of its own that is moved into the
 * returned picture along with how it fits its rectangle. Shapes are filled back to front, so call
 * order decides what covers what. The banner and the card share one helper for their row of tiles.
 */
#include "frontend/window/PromoArt.h"

#include "frontend/window/ArtKit.h"

namespace lettrail::art {

namespace {

using paint::hex;
using paint::linear;

// A row of `count` small tiles from `left`, each in the next tile colour.
void tiles(PixelCanvas& c, float left, float top, float size, int count, float gap) {
    const std::vector<Color> colors = tileColors();
    for (int i = 0; i < count; ++i) {
        const float x = left + static_cast<float>(i) * (size + gap);
        const auto tile = shape::roundedRect(x, top, size, size, size * 0.22f);
        dropShadow(c, tile, 0, size * 0.06f, size * 0.1f, 0.3f);
        // The palette starts over when the row is longer than it, so it must hold at least one
        // colour.
        c.fill(tile, colors[static_cast<std::size_t>(i) % colors.size()]);
        c.fill(shape::roundedRect(x + size * 0.12f, top + size * 0.1f, size * 0.76f, size * 0.3f,
                                  size * 0.12f),
               Color{1, 1, 1, 0.35f});
    }
}

}  // namespace

// Sixteen tiles of 44 with gaps of 6 end at 100 + 15 * 50 + 44 = 894, leaving 130 pixels clear.
PaintedPicture promoBanner() {
    PixelCanvas c(1024, 64);
    c.fill(shape::roundedRect(0, 0, 1024, 64, 10), linear(0, 0, hex("#24507A"), 0, 64, ink()));
    c.fill(star(40, 32, 24, 10, 5), hex("#FCC419"));
    // The right end stays plain: the scene puts the promotion's close button there.
    tiles(c, 100, 10, 44, 16, 6);
    return PaintedPicture{.base = std::move(c), .fit = PictureFit::Stretch};
}

PaintedPicture promoCard() {
    PixelCanvas c(512, 128);
    const auto card = shape::roundedRect(4, 4, 504, 120, 24);
    dropShadow(c, card, 0, 4, 8, 0.3f);
    c.fill(card, linear(0, 0, hex("#845EF7"), 0, 128, hex("#4C9ED9")));
    // The row ends at 40 + 5 * 64 + 56 = 416, short of the star, which starts at 470 - 30 = 440.
    tiles(c, 40, 34, 56, 6, 8);
    c.fill(star(470, 64, 30, 12, 5), hex("#FCC419"));
    return PaintedPicture{.base = std::move(c), .fit = PictureFit::Contain};
}

PaintedPicture giftPromo() {
    PixelCanvas c(256, 256);
    const auto box = shape::roundedRect(40, 100, 176, 130, 16);
    dropShadow(c, box, 0, 8, 14, 0.35f);
    c.fill(box, linear(0, 100, hex("#FF6B6B"), 0, 230, hex("#E03131")));
    c.fill(shape::roundedRect(28, 76, 200, 40, 12), hex("#FF8787"));
    // Filled after the box and the lid, so the ribbon runs unbroken over both, from 76 down to
    // 230.
    c.fill(shape::roundedRect(114, 76, 28, 154, 6), hex("#FCC419"));
    c.fill(star(128, 48, 40, 17, 5), hex("#FCC419"));
    c.fill(shape::outline(star(128, 48, 40, 17, 5), 2), Color{1, 1, 1, 0.8f});
    return PaintedPicture{.base = std::move(c), .fit = PictureFit::Contain};
}

}  // namespace lettrail::art
