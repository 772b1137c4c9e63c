/*
 * Paints the wordmark as eight letter tiles on a wave above a ribbon that carries either the tag
 * line or three stars. The masker turns text into coverage masks, which centred places on the
 * canvas; the tiles and the ribbon are plain shapes. Layers go down from back to front, shadow,
 * rim, body, shine and then lettering, so their order matters.
 */
#include "frontend/window/LogoArt.h"

#include <cmath>

#include "frontend/window/ArtKit.h"

namespace lettrail::art {

namespace {

// Paints `mask` centred on (cx, cy) in `color`.
void centred(PixelCanvas& c, const TextMask& mask, float cx, float cy, const Color& color) {
    // A mask without area is skipped, so a letter that yields no pixels leaves its tile blank.
    if (mask.width <= 0 || mask.height <= 0) return;
    c.drawMask(mask.coverage, mask.width, mask.height,
               static_cast<int>(std::lround(cx - static_cast<float>(mask.width) / 2)),
               static_cast<int>(std::lround(cy - static_cast<float>(mask.height) / 2)), color);
}

}  // namespace

PaintedPicture logo(const TextMasker& masker, const std::string& tagline) {
    // Twice the scene's 640 x 260 UI units, so the mark stays crisp on a large window.
    PixelCanvas c(1280, 520);
    const std::string word = "LETTRAIL";
    const std::vector<Color> colors = tileColors();
    const float tile = 132, gap = 16;
    // The 8 and 7 are the letters of the word and the gaps between them and must follow its
    // length. The row is 1168 wide, which leaves 56 on each side.
    const float total = 8 * tile + 7 * gap;
    const float left = (1280 - total) / 2;

    for (std::size_t i = 0; i < word.size(); ++i) {
        const float fi = static_cast<float>(i);
        const float x = left + fi * (tile + gap);
        // The sine moves each tile by up to 26 either way, so tops lie between 60 and 112 and the
        // lowest tile ends by 244, clear of the ribbon at 330.
        const float y = 86 - std::sin(fi * 0.8f + 0.6f) * 26;
        // The colours start over when there are fewer of them than letters; the list must not be
        // empty.
        const Color col = colors[i % colors.size()];
        const auto body = shape::roundedRect(x, y, tile, tile, 30);
        dropShadow(c, body, 0, 12, 22, 0.35f);
        c.fill(grown(body, 9), white());
        // The darker body is full height and the face over it 12 shorter, so the body shows as a
        // thick lower edge.
        c.fill(body, paint::mix(col, ink(), 0.28f));
        c.fill(shape::roundedRect(x, y, tile, tile - 12, 30),
               paint::linear(0, y, paint::mix(col, white(), 0.30f), 0, y + tile, col));
        c.fill(shape::roundedRect(x + 14, y + 10, tile - 28, 26, 13), Color{1, 1, 1, 0.35f});
        const TextMask letter = masker ? masker(std::string(1, word[i]), 96, true) : TextMask{};
        const float cx = x + tile / 2, cy = y + tile / 2 - 6;
        centred(c, letter, cx + 3, cy + 6, Color{0, 0, 0, 0.28f});
        centred(c, letter, cx, cy, white());
    }

    // The ribbon: a banner with notched ends under the boxes.
    const TextMask tag = masker && !tagline.empty() ? masker(tagline, 54, true) : TextMask{};
    // A long tag line widens the ribbon, with 75 to spare at each end: a text 400 wide gives 550,
    // while one of 300 stays at the minimum of 520.
    const float ribbonW = std::max(520.0f, static_cast<float>(tag.width) + 150);
    const float rx = 640 - ribbonW / 2, ry = 330, rh = 100;
    // Each tail reaches 30 under the band and hangs 22 lower, so it must be painted before the
    // band. The last point pulls the outer edge in by 28 to form the notch.
    const shape::Polygon tailL{{rx - 64, ry + 22, rx + 30, ry + 22, rx + 30, ry + rh + 22, rx - 64,
                                ry + rh + 22, rx - 36, ry + rh / 2 + 22}};
    const shape::Polygon tailR{{rx + ribbonW + 64, ry + 22, rx + ribbonW - 30, ry + 22,
                                rx + ribbonW - 30, ry + rh + 22, rx + ribbonW + 64, ry + rh + 22,
                                rx + ribbonW + 36, ry + rh / 2 + 22}};
    const Color gold = paint::hex("#FCC419");
    const Color goldDeep = paint::hex("#E8A317");
    dropShadow(c, shape::unite(tailL, tailR), 0, 8, 16, 0.3f);
    c.fill(tailL, goldDeep);
    c.fill(tailR, goldDeep);
    const auto band = shape::roundedRect(rx, ry, ribbonW, rh, 18);
    dropShadow(c, band, 0, 10, 18, 0.35f);
    c.fill(band, paint::linear(0, ry, paint::hex("#FFE066"), 0, ry + rh, gold));
    c.fill(shape::roundedRect(rx + 16, ry + 10, ribbonW - 32, 22, 11), Color{1, 1, 1, 0.4f});
    if (tagline.empty()) {
        // The ribbon of the scenes that share one logo: stars say "game" in every language.
        for (int i = -1; i <= 1; ++i) {
            const float cx = 640 + static_cast<float>(i) * 110;
            const float r = i == 0 ? 38.0f : 30.0f;
            c.fill(moved(star(cx, ry + rh / 2 + 4, r, r * 0.45f, 5), 0, 3), Color{0, 0, 0, 0.2f},
                   3);
            c.fill(star(cx, ry + rh / 2 + 4, r, r * 0.45f, 5), white());
        }
    } else {
        centred(c, tag, 640, ry + rh / 2 + 2, ink());
    }
    return PaintedPicture{.base = std::move(c), .fit = PictureFit::Contain};
}

}  // namespace lettrail::art
