#include "frontend/window/AppIconArt.h"

#include <algorithm>

#include "frontend/window/ArtKit.h"

namespace lettrail::art {

PixelCanvas appIcon(int size) {
    size = std::max(size, 16);
    PixelCanvas c(size, size);
    // Drawn on a 512-unit square; `u` turns units into this size's pixels.
    const float u = static_cast<float>(size) / 512;
    auto at = [u](float v) { return v * u; };

    const auto tile = shape::roundedRect(at(16), at(16), at(480), at(480), at(104));
    c.fill(tile,
           paint::linear(0, at(16), paint::hex("#74C0FC"), 0, at(496), paint::hex("#1C7ED6")));
    c.fill(shape::roundedRect(at(48), at(36), at(416), at(120), at(60)), Color{1, 1, 1, 0.16f});

    // The trail first, under the boxes: down the left column, then right along the bottom.
    const std::vector<Color> colors = tileColors();
    const float box = 150, gap = 22;
    // A 2 x 2 grid centred on the tile, its top-right cell left empty.
    const float left = 256 - box - gap / 2, top = 256 - box - gap / 2;
    const float centres[3][2] = {{left + box / 2, top + box / 2},
                                 {left + box / 2, top + box + gap + box / 2},
                                 {left + box + gap + box / 2, top + box + gap + box / 2}};
    for (int i = 0; i < 2; ++i) {
        c.fill(shape::capsule(at(centres[i][0]), at(centres[i][1]), at(centres[i + 1][0]),
                              at(centres[i + 1][1]), at(26)),
               Color{1, 1, 1, 0.85f});
    }
    const Color boxColors[3] = {colors[0], colors[2], colors[3]};
    for (int i = 0; i < 3; ++i) {
        const float x = centres[i][0] - box / 2, y = centres[i][1] - box / 2;
        const auto body = shape::roundedRect(at(x), at(y), at(box), at(box), at(34));
        // Small icons keep only what reads at their size: no shadow or gloss under 32 pixels.
        if (size >= 32) dropShadow(c, body, 0, at(10), std::max(1.0f, at(18)), 0.3f);
        c.fill(grown(body, std::max(1.0f, at(8))), white());
        c.fill(body, paint::linear(0, at(y), paint::mix(boxColors[i], white(), 0.3f), 0,
                                   at(y + box), boxColors[i]));
        if (size >= 32) {
            c.fill(shape::roundedRect(at(x + 16), at(y + 12), at(box - 32), at(28), at(14)),
                   Color{1, 1, 1, 0.35f});
        }
    }
    // An "L" on the first box, drawn as two bars: the icon needs no font.
    const float lx = centres[0][0] - 30, ly = centres[0][1] - 48;
    c.fill(shape::roundedRect(at(lx), at(ly), at(26), at(96), at(8)), white());
    c.fill(shape::roundedRect(at(lx), at(ly + 70), at(70), at(26), at(8)), white());
    return c;
}

}  // namespace lettrail::art
