/*
 * Paints one map island on a 512 by 384 canvas from nothing but its number. The number seeds a
 * Random and picks a Landscape, whose colours and flags steer the painting helpers. Water, sand
 * and inland cover go down first, with shapes derived from one union of ovals. What stands on the
 * ground is gathered as closures, sorted by the height of its foot and only then drawn, so nearer
 * things cover farther ones. Sizes and places come from one random stream, so adding, dropping or
 * reordering a draw changes the values taken after it.
 */
#include "frontend/window/IslandArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "frontend/window/ArtKit.h"
#include "platform/Random.h"

namespace lettrail::art {

namespace {

using paint::hex;
using paint::linear;
using paint::mix;

constexpr float kW = 512;
constexpr float kH = 384;

// Takes one draw from r and scales it onto lo..hi: with -80 and -40, a draw of 0.25 gives -70.
float frand(Random& r, float lo, float hi) {
    return lo + static_cast<float>(r.unit()) * (hi - lo);
}

struct Landscape {
    Color sand;
    Color wetSand;
    Color grass;
    // Besides the lip under the inland cover, this shades the foot of hills and dunes and tints a
    // mountain's rim.
    Color grassDark;
    Color leaf;
    bool palms;  // tropical trees rather than round ones
    bool snow;   // white caps and no flowers
    bool bare;   // desert: dunes, no grass cover
};

Landscape landscapeOf(int kind) {
    switch (kind) {
        case 1:  // meadow
            return {hex("#F3DDA6"), hex("#D9B97A"), hex("#7ED36F"), hex("#4FA85A"),
                    hex("#3C9A4E"), false,          false,          false};
        case 2:  // autumn
            return {hex("#F2D6A2"), hex("#D4AF72"), hex("#E8A33D"), hex("#C2701E"),
                    hex("#D9480F"), false,          false,          false};
        case 3:  // snow
            return {hex("#DDE6EE"), hex("#B7C6D4"), hex("#F8FAFC"), hex("#C9D6E3"),
                    hex("#2F7D5B"), false,          true,           false};
        case 4:  // desert
            return {hex("#F6C98A"), hex("#D9A15A"), hex("#F0B86E"), hex("#D3924A"),
                    hex("#5C9E3F"), true,           false,          true};
        // Kind 0 lands here, as does a value outside 1..4, so a palette comes back for whatever
        // kind is passed.
        default:  // tropical
            return {hex("#FBE3A6"), hex("#E2C07A"), hex("#5CC96B"), hex("#2F9E55"),
                    hex("#2B9348"), true,           false,          false};
    }
}

// An ellipse turned by `angle` radians (a leaf, a tilted rock).
auto turnedEllipse(float cx, float cy, float rx, float ry, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        // The offset from the centre is turned back by the angle, so u runs along rx and v along
        // ry and the plain ellipse formula applies.
        const float u = dx * c + dy * s, v = -dx * s + dy * c;
        // Negative inside, zero on the edge, positive outside. Scaling by the smaller radius makes
        // it only roughly a distance: with radii 16 and 10, a point 24 along the long axis gives
        // (1.5 - 1) * 10 = 5, though the edge is 8 away. Both radii must be non-zero.
        return (shape::length(u / rx, v / ry) - 1) * std::min(rx, ry);
    };
}

// (x, y) is the foot of the trunk and y grows downwards, so the tree rises towards smaller y. A
// positive lean bends it to the right.
void palm(PixelCanvas& c, const Landscape& l, float x, float y, float h, float lean) {
    // The trunk: segments along a gentle curve, lighter rings between them.
    const int segments = 7;
    float px = x, py = y;
    for (int i = 1; i <= segments; ++i) {
        const float t = static_cast<float>(i) / segments;
        // Squaring t keeps the foot nearly upright and puts most of the bend near the top. With h
        // 100 and lean 0.6 the trunk ends 30 to the right and 100 up.
        const float nx = x + lean * t * t * h * 0.5f, ny = y - t * h;
        // The dark capsule of each segment covers the end of the light one before it, which is
        // what leaves the rings. Painting all the dark ones first would lose them.
        c.fill(shape::capsule(px, py, nx, ny, 7.5f - t * 2.5f), hex("#9C6B3C"));
        c.fill(shape::capsule(px, py, nx, ny, 4.5f - t * 1.5f), hex("#B98A55"));
        px = nx;
        py = ny;
    }
    for (int i = 0; i < 6; ++i) {
        // px and py now hold the top of the trunk. The angles run from pi to 2 pi in six steps,
        // where the sine is zero or negative, so the leaves fan from left over the top to right.
        const float a = kPi + static_cast<float>(i) * kPi / 5 + lean * 0.2f;
        const float len = h * 0.42f;
        const float cx = px + std::cos(a) * len * 0.55f;
        const float cy = py + std::sin(a) * len * 0.35f + len * 0.12f;
        const auto leaf = turnedEllipse(cx, cy, len * 0.55f, len * 0.16f, a);
        c.fill(leaf, l.leaf);
        c.fill(turnedEllipse(cx, cy - 1, len * 0.5f, len * 0.06f, a),
               mix(l.leaf, hex("#B2F2BB"), 0.5f));
    }
    // The nuts come after the leaves so that they hang in front of them.
    c.fill(shape::circle(px - 4, py + 5, 5), hex("#7A4B22"));
    c.fill(shape::circle(px + 5, py + 6, 5), hex("#8B5A2B"));
}

// Paints a round-crowned tree, or a fir when the landscape has snow. (x, y) is the foot; the round
// crown tops out at 0.94 h.
void roundTree(PixelCanvas& c, const Landscape& l, float x, float y, float h) {
    c.fill(shape::capsule(x, y, x, y - h * 0.45f, 5), hex("#8B5A2B"));
    const float r = h * 0.32f;
    const float cy = y - h * 0.62f;
    if (l.snow) {
        // A fir: three stacked triangles with snow on their edges.
        for (int i = 0; i < 3; ++i) {
            // The tips stand at 0.65, 0.87 and 1.09 h above the foot and each tier is 0.36 h tall,
            // so a tier's base hangs 0.14 h below the tip of the one under it and no gap shows.
            const float top = y - h * (0.35f + 0.22f * static_cast<float>(i)) - h * 0.3f;
            const float w = r * (1.2f - 0.25f * static_cast<float>(i));
            const shape::Polygon tier{{x, top, x + w, top + h * 0.36f, x - w, top + h * 0.36f}};
            c.fill(tier, l.leaf);
            c.fill(shape::intersect(tier, moved(tier, 0, 6)), mix(l.leaf, white(), 0.1f));
            // Taking away a copy moved 5 down leaves only a strip along the two upper slopes,
            // which is where the snow lies.
            c.fill(shape::minus(tier, moved(tier, 0, 5)), Color{1, 1, 1, 0.9f});
        }
        return;
    }
    // The three circles are joined before filling, so the crown is painted as one shape without
    // seams.
    c.fill(shape::unite(shape::circle(x, cy, r),
                        shape::unite(shape::circle(x - r * 0.7f, cy + r * 0.35f, r * 0.7f),
                                     shape::circle(x + r * 0.7f, cy + r * 0.35f, r * 0.7f))),
           l.leaf);
    c.fill(shape::circle(x - r * 0.3f, cy - r * 0.3f, r * 0.4f), Color{1, 1, 1, 0.18f});
}

void mountain(PixelCanvas& c, const Landscape& l, float x, float y, float w, float h, bool snowy) {
    const shape::Polygon body{{x, y - h, x + w / 2, y, x - w / 2, y}};
    // The body grown by 3 is painted first, and what the body leaves uncovered becomes a thin rim.
    c.fill(grown(body, 3), mix(l.grassDark, hex("#495057"), 0.5f));
    c.fill(body, linear(x - w / 2, 0, hex("#A3A7AE"), x + w / 2, 0, hex("#6C7480")));
    // The lit face.
    c.fill(shape::Polygon{{x, y - h, x, y, x - w / 2, y}}, Color{1, 1, 1, 0.15f});
    // This flag is separate from the landscape's snow because mountains in other landscapes may
    // have a cap too.
    if (snowy) {
        const float sh = h * 0.32f;
        // A cap 0.32 of the height deep is 0.32 of the base wide, so its outer corners sit exactly
        // on the slopes: with w 200 and h 100 they are 32 below the peak and 32 to either side.
        // The points between them lie at uneven depths and make the lower edge ragged.
        c.fill(shape::Polygon{{x, y - h, x + w / 2 * 0.32f, y - h + sh, x + w * 0.05f,
                               y - h + sh * 0.8f, x - w * 0.06f, y - h + sh * 1.05f,
                               x - w / 2 * 0.32f, y - h + sh}},
               white());
    }
}

void hill(PixelCanvas& c, const Landscape& l, float x, float y, float w, float h) {
    // The ellipse is centred on the foot line, so half of it lies below y. The rectangle ends at y
    // and cuts that half off, giving a dome of height h with a flat base.
    const auto mound = shape::intersect(shape::ellipse(x, y, w / 2, h),
                                        shape::roundedRect(x - w, y - h - 4, w * 2, h + 4, 0));
    c.fill(mound, linear(0, y - h, mix(l.grass, white(), 0.15f), 0, y, l.grassDark));
}

// (x, y) is the middle of the base and s scales every measure. The roof peak is 56 s above the
// foot, about 50 at the 0.9 used here.
void hut(PixelCanvas& c, float x, float y, float s) {
    c.fill(shape::roundedRect(x - 20 * s, y - 30 * s, 40 * s, 30 * s, 3 * s), hex("#D4A373"));
    c.fill(shape::roundedRect(x - 6 * s, y - 18 * s, 12 * s, 18 * s, 2 * s), hex("#7F5539"));
    const shape::Polygon roof{{x, y - 56 * s, x + 30 * s, y - 26 * s, x - 30 * s, y - 26 * s}};
    c.fill(grown(roof, 2), hex("#9C6644"));
    c.fill(roof, linear(0, y - 56 * s, hex("#E9C46A"), 0, y - 26 * s, hex("#C99A3B")));
}

void lighthouse(PixelCanvas& c, float x, float y, float s) {
    const float h = 96 * s;
    const shape::Polygon tower{{x - 9 * s, y - h, x + 9 * s, y - h, x + 15 * s, y, x - 15 * s, y}};
    c.fill(tower, white());
    for (int i = 0; i < 3; ++i) {
        const float top = y - h + static_cast<float>(i) * h / 3 + h / 9;
        // The stripe is wider than the tower, and the intersection trims it to the taper. At scale
        // 1 the stripes start about 11, 43 and 75 below the top, and the last ends some 8 above
        // the foot.
        c.fill(shape::intersect(tower, shape::roundedRect(x - 20 * s, top, 40 * s, h / 7, 0)),
               hex("#E03131"));
    }
    // The glow goes under the lamp room and its roof, so both keep their own colours.
    c.fill(shape::circle(x, y - h - 8 * s, 40 * s), Color{1, 0.95f, 0.6f, 0.35f}, 30 * s);
    c.fill(shape::roundedRect(x - 10 * s, y - h - 16 * s, 20 * s, 16 * s, 3 * s), hex("#FFE066"));
    c.fill(
        shape::Polygon{{x, y - h - 30 * s, x + 13 * s, y - h - 16 * s, x - 13 * s, y - h - 16 * s}},
        hex("#C92A2A"));
}

void volcano(PixelCanvas& c, float x, float y, float w, float h) {
    const shape::Polygon cone{
        {x - w * 0.14f, y - h, x + w * 0.14f, y - h, x + w / 2, y, x - w / 2, y}};
    c.fill(cone, linear(x - w / 2, 0, hex("#8D6E63"), x + w / 2, 0, hex("#5D4037")));
    c.fill(
        shape::Polygon{{x - w * 0.14f, y - h, x + w * 0.02f, y - h, x - w * 0.3f, y, x - w / 2, y}},
        Color{1, 1, 1, 0.12f});
    // The first two points are the crater's lips, the rest are tongues of uneven length. The
    // longest reaches down to 0.55 h, where the gradient also ends.
    const shape::Polygon lava{{x - w * 0.14f, y - h, x + w * 0.14f, y - h, x + w * 0.06f,
                               y - h * 0.6f, x - w * 0.02f, y - h * 0.75f, x - w * 0.08f,
                               y - h * 0.55f}};
    c.fill(lava, linear(0, y - h, hex("#FFD43B"), 0, y - h * 0.55f, hex("#F76707")));
    c.fill(shape::circle(x, y - h, 22), Color{1, 0.6f, 0.2f, 0.4f}, 24);
    for (int i = 0; i < 3; ++i) {
        const float fi = static_cast<float>(i);
        // Each puff is 22 higher, 10 further right, 5 larger and fainter than the last: the
        // opacities are 0.75, 0.6 and 0.45.
        c.fill(shape::circle(x + fi * 10 - 6, y - h - 20 - fi * 22, 12 + fi * 5),
               Color{0.85f, 0.85f, 0.9f, 0.75f - fi * 0.15f}, 6);
    }
}

void rock(PixelCanvas& c, float x, float y, float s, float angle) {
    c.fill(turnedEllipse(x, y, 16 * s, 10 * s, angle), hex("#868E96"));
    c.fill(turnedEllipse(x - 3 * s, y - 3 * s, 9 * s, 5 * s, angle), hex("#ADB5BD"));
}

void flowers(PixelCanvas& c, Random& r, float x, float y, float spread) {
    const Color petals[] = {hex("#FF6B6B"), hex("#FFD43B"), hex("#F783AC"), white(),
                            hex("#B197FC")};
    for (int i = 0; i < 5; ++i) {
        const float fx = x + frand(r, -spread, spread),
                    fy = y + frand(r, -spread * 0.3f, spread * 0.3f);
        // The index relies on range leaving out its upper bound, since there are five petal
        // colours.
        c.fill(shape::circle(fx, fy, 4.5f), petals[static_cast<std::size_t>(r.range(0, 5))]);
        c.fill(shape::circle(fx, fy, 1.8f), hex("#FFF3BF"));
    }
}

}  // namespace

PaintedPicture island(int number) {
    PixelCanvas c(static_cast<int>(kW), static_cast<int>(kH));
    // Unsigned arithmetic wraps round, so large and negative numbers give a seed as well.
    Random r(static_cast<std::uint32_t>(number) * 2654435761u + 17);
    // Islands 1 to 5 give kinds 0 to 4 and 6 starts again at 0. The second remainder is for
    // numbers below 1: for 0 the first gives -1, which becomes 4.
    const int kind = ((number - 1) % 5 + 5) % 5;
    const Landscape l = landscapeOf(kind);

    // The island's outline: a few overlapping ovals, so no two islands share a shape.
    const float cx = kW / 2, cy = 238;
    const float rx = frand(r, 168, 200), ry = frand(r, 62, 76);
    // One side oval goes left and one right. With rx 200, an offset of 80 and a width factor of
    // 0.6, an oval ends 200 from the centre, so the land stays 56 clear of the canvas edge.
    const float ox1 = frand(r, -80, -40), ox2 = frand(r, 40, 80);
    const auto land = shape::unite(
        shape::ellipse(cx, cy, rx, ry),
        shape::unite(shape::ellipse(cx + ox1, cy + frand(r, -14, 8), rx * frand(r, 0.45f, 0.6f),
                                    ry * frand(r, 0.8f, 1.05f)),
                     shape::ellipse(cx + ox2, cy + frand(r, -14, 8), rx * frand(r, 0.45f, 0.6f),
                                    ry * frand(r, 0.8f, 1.05f))));

    // Shallow water and surf around it.
    c.fill(grown(land, 34), Color{0.70f, 0.95f, 0.98f, 0.55f}, 30);
    c.fill(shape::outline(grown(land, 14), 5), Color{1, 1, 1, 0.55f}, 3);
    // Sand, darker where the sea wets it.
    c.fill(moved(land, 0, 10), l.wetSand);
    // This covers all of the wet sand but a strip up to 10 deep along the lower shore.
    c.fill(land, linear(0, cy - ry, mix(l.sand, white(), 0.2f), 0, cy + ry, l.sand));

    // The green (or snow, or dunes) over the inland part.
    const auto inland = shape::intersect(grown(moved(land, 0, -16), -26),
                                         shape::roundedRect(0, 0, kW, cy + ry * 0.35f, 0));
    if (l.bare) {
        for (int i = 0; i < 3; ++i) {
            const float dx = cx + frand(r, -110, 110);
            hill(c, l, dx, cy + 6, frand(r, 90, 150), frand(r, 18, 30));
        }
    } else {
        // The dark copy sits 6 lower and shows only as a lip along the front. The inland shape
        // itself is cut off at cy + 0.35 ry, which leaves a beach before it.
        c.fill(moved(inland, 0, 6), l.grassDark);
        c.fill(inland,
               linear(0, cy - ry, mix(l.grass, white(), 0.15f), 0, cy + ry * 0.4f, l.grass));
    }

    // Features stand back to front: drawn in order of their foot's height.
    struct Feature {
        float y;
        // The closures hold the canvas by reference and their measures by value, so they must run
        // before the canvas is moved into the result.
        std::function<void()> draw;
    };
    std::vector<Feature> features;
    const int big = r.range(0, 4);  // 0 mountain, 1 volcano, 2 hills, 3 lighthouse
    {
        const float fx = cx + frand(r, -70, 70), fy = cy - ry * 0.15f;
        if (big == 0) {
            const float w = frand(r, 150, 200), h = frand(r, 110, 150);
            // In a snow landscape the second test is skipped and takes no draw, so the rest of the
            // random stream is one step ahead there.
            const bool snowy = l.snow || r.range(0, 2) == 0;
            features.push_back(
                {fy, [&c, l, fx, fy, w, h, snowy] { mountain(c, l, fx, fy, w, h, snowy); }});
        } else if (big == 1) {
            // The cone must leave room for its smoke, which reaches 86 above the crater. With ry
            // 76 and h 130 the crater is at about 97, so the top puff ends near 11.
            const float w = frand(r, 150, 190), h = frand(r, 100, 130);
            features.push_back({fy, [&c, fx, fy, w, h] { volcano(c, fx, fy, w, h); }});
        } else if (big == 2) {
            for (int i = 0; i < 2; ++i) {
                const float hx = fx + (i == 0 ? -45.0f : 45.0f), w = frand(r, 110, 150),
                            h = frand(r, 50, 80);
                // The left hill gets a key 1 smaller than the right one's and is drawn first,
                // while both stand on the same foot line.
                features.push_back({fy - 1 + static_cast<float>(i),
                                    [&c, l, hx, fy, w, h] { hill(c, l, hx, fy, w, h); }});
            }
        } else {
            const float lx = cx + (r.range(0, 2) == 0 ? -1.0f : 1.0f) * frand(r, 110, 150);
            const float ly = cy - 4;
            features.push_back({ly, [&c, lx, ly] { lighthouse(c, lx, ly, 1.0f); }});
        }
    }
    const int trees = r.range(2, 5);
    for (int i = 0; i < trees; ++i) {
        const float tx = cx + frand(r, -rx * 0.75f, rx * 0.75f);
        const float ty = cy + frand(r, -ry * 0.2f, ry * 0.45f);
        const float h = frand(r, 80, 118);
        // The lean is drawn for round trees too, though they ignore it, so both kinds of tree use
        // up the same number of draws.
        const float lean = frand(r, -0.6f, 0.6f);
        if (l.palms) {
            features.push_back({ty, [&c, l, tx, ty, h, lean] { palm(c, l, tx, ty, h, lean); }});
        } else {
            features.push_back({ty, [&c, l, tx, ty, h] { roundTree(c, l, tx, ty, h * 0.8f); }});
        }
    }
    if (r.range(0, 2) == 0) {
        const float hx = cx + frand(r, -90, 90), hy = cy + frand(r, 8, 30);
        features.push_back({hy, [&c, hx, hy] { hut(c, hx, hy, 0.9f); }});
    }
    for (int i = r.range(1, 4); i > 0; --i) {
        const float kx = cx + (r.range(0, 2) == 0 ? -1.0f : 1.0f) * frand(r, rx * 0.5f, rx * 0.95f);
        const float ky = cy + frand(r, ry * 0.3f, ry * 0.8f);
        const float s = frand(r, 0.7f, 1.2f), a = frand(r, -0.5f, 0.5f);
        features.push_back({ky, [&c, kx, ky, s, a] { rock(c, kx, ky, s, a); }});
    }
    // A smaller y is farther back and is drawn earlier. The stable sort keeps features with equal
    // feet in the order they were added.
    std::stable_sort(features.begin(), features.end(),
                     [](const Feature& a, const Feature& b) { return a.y < b.y; });
    for (const Feature& f : features)
        f.draw();
    // Flowers are painted over the finished scene and are not sorted, so they can lie on top of a
    // feature.
    if (!l.snow && !l.bare) flowers(c, r, cx + frand(r, -60, 60), cy + ry * 0.2f, 60);
    return PaintedPicture{.base = std::move(c), .fit = PictureFit::Contain};
}

}  // namespace lettrail::art
