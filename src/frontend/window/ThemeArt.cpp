/*
 * Paints a numbered background from code alone: a canvas is made, one scene function fills it, and
 * the canvas is handed back as a picture to be stretched. Each scene lays a gradient over the
 * whole canvas and then adds translucent shapes from back to front, so the order of the fills is
 * the depth of the picture. Scenes that scatter things use a generator with their own fixed seed,
 * which keeps the scatter the same from run to run and independent of the other scenes.
 */
#include "frontend/window/ThemeArt.h"

#include <cmath>
#include <vector>

#include "frontend/window/ArtKit.h"
#include "platform/Random.h"

namespace lettrail::art {

namespace {

using paint::faded;
using paint::hex;
using paint::mix;

// The scenes place suns, trees and branches by literal coordinates within this size, so changing a
// constant here would move the sky's edges but not what stands in front of them.
constexpr int kW = 540;
constexpr int kH = 960;

// Each call uses up one draw from r, so adding, dropping or reordering calls in a scene shifts
// everything scattered after that point.
float frand(Random& r, float lo, float hi) {
    return lo + static_cast<float>(r.unit()) * (hi - lo);
}

// A vertical gradient through evenly spaced colour stops.
auto verticalStops(std::vector<Color> stops) {
    // Needs at least two stops, since size() - 2 would wrap round for one. With three stops, y =
    // 720 gives t = 1.5, so i = 1 and the colour is halfway from the second to the third. At y =
    // 960, t = 2 and i is held at 1, which yields exactly the last stop instead of reading past
    // the end.
    return [stops = std::move(stops)](float, float y) {
        const float t = std::clamp(y / static_cast<float>(kH), 0.0f, 1.0f) *
                        static_cast<float>(stops.size() - 1);
        const std::size_t i = std::min(static_cast<std::size_t>(t), stops.size() - 2);
        return paint::mix(stops[i], stops[i + 1], t - static_cast<float>(i));
    };
}

void sky(PixelCanvas& c, std::vector<Color> stops) {
    c.fill(shape::roundedRect(0, 0, kW, kH, 0), verticalStops(std::move(stops)));
}

// A deeper tint over the top of the picture, fading out at `until` pixels: the word count is
// white there, and the light themes need the contrast.
void topShade(PixelCanvas& c, const Color& color, float until) {
    // The far end keeps the same red, green and blue and drops only the alpha, so the tint thins
    // out without drifting towards another hue.
    c.fill(shape::roundedRect(0, 0, kW, until, 0),
           paint::linear(0, 0, color, 0, until, Color{color.r, color.g, color.b, 0}));
}

// The point (x, y) is the centre of the left puff, not of the cloud: at s = 1 the outline runs
// from x - 34 to x + 120 and from y - 58 to y + 34. The parts are united into one shape so that
// translucent white does not build up where they overlap.
void cloud(PixelCanvas& c, float x, float y, float s, float alpha) {
    auto puff = shape::unite(
        shape::unite(shape::circle(x, y, 34 * s), shape::circle(x + 42 * s, y - 16 * s, 42 * s)),
        shape::unite(shape::circle(x + 88 * s, y, 32 * s),
                     shape::roundedRect(x - 10 * s, y - 8 * s, 120 * s, 40 * s, 20 * s)));
    // The bluish shadow goes down first, a little lower, so that the white puff covers all but its
    // lower rim.
    c.fill(moved(puff, 0, 6 * s), Color{0.2f, 0.4f, 0.6f, alpha * 0.25f}, 8 * s);
    c.fill(puff, Color{1, 1, 1, alpha}, 3 * s);
}

// A larger base puts the ridge lower in the picture. Scenes with several ridges paint the far,
// high one first, because the nearer ones must cover it.
void hills(PixelCanvas& c, float base, float amplitude, float wavelength, float phase,
           const Color& color) {
    c.fill(wave(kW, base, amplitude, wavelength, phase, kH), color);
}

void meadowSky(PixelCanvas& c) {
    sky(c, {hex("#4DA8E0"), hex("#6FC3E8"), hex("#8FD8D0")});
    Random r(11);
    for (int i = 0; i < 7; ++i) {
        // Starting points reach from -40 to 460 so that clouds may be cut by either side of the
        // picture.
        cloud(c, frand(r, -40, 460), frand(r, 60, 640), frand(r, 0.5f, 1.1f),
              frand(r, 0.3f, 0.55f));
    }
    hills(c, 800, 26, 420, 0.4f, Color{0.55f, 0.85f, 0.62f, 0.75f});
    hills(c, 860, 20, 300, 2.0f, Color{0.40f, 0.76f, 0.52f, 0.85f});
    // Comes last so that it also darkens clouds that lie in the top 360 pixels.
    topShade(c, Color{0.10f, 0.33f, 0.58f, 0.60f}, 360);
}

void sunset(PixelCanvas& c) {
    sky(c, {hex("#FF9A76"), hex("#F0789A"), hex("#A784D8"), hex("#6D6BC4")});
    // The wide faint circle comes first and the small, nearly opaque one sits on the same centre,
    // which leaves a halo around the sun.
    c.fill(shape::circle(380, 330, 150), Color{1, 0.93f, 0.75f, 0.35f}, 160);
    c.fill(shape::circle(380, 330, 70), Color{1, 0.95f, 0.8f, 0.85f}, 6);
    Random r(23);
    for (int i = 0; i < 5; ++i) {
        const float y = frand(r, 120, 560);
        const float x = frand(r, -60, 420);
        c.fill(shape::capsule(x, y, x + frand(r, 120, 260), y, frand(r, 6, 12)),
               Color{1, 0.85f, 0.9f, 0.22f}, 10);
    }
    hills(c, 790, 40, 360, 1.0f, Color{0.47f, 0.35f, 0.66f, 0.7f});
    hills(c, 850, 28, 240, 2.6f, Color{0.36f, 0.28f, 0.58f, 0.85f});
    topShade(c, Color{0.45f, 0.20f, 0.45f, 0.55f}, 360);
}

void ocean(PixelCanvas& c) {
    sky(c, {hex("#4FD1E8"), hex("#2A9FD6"), hex("#1F6FB8")});
    // Light falling through the water from above.
    for (int i = 0; i < 5; ++i) {
        // Each shaft leans left and widens from 60 to 100 pixels. The first spans 40 to 100 at the
        // top and -120 to -20 at y = 900.
        const float x = 40 + static_cast<float>(i) * 120;
        c.fill(shape::Polygon{{x, 0, x + 60, 0, x - 60, 900, x - 160, 900}}, Color{1, 1, 1, 0.07f},
               30);
    }
    Random r(37);
    for (int i = 0; i < 26; ++i) {
        const float x = frand(r, 10, 530), y = frand(r, 80, 940), rad = frand(r, 5, 18);
        c.fill(shape::outline(shape::circle(x, y, rad), 2.5f), Color{1, 1, 1, 0.30f});
        // The glint sits up and to the left; its far side is about 0.75 of the radius from the
        // centre, so it stays within the ring.
        c.fill(shape::circle(x - rad * 0.35f, y - rad * 0.35f, rad * 0.25f), Color{1, 1, 1, 0.35f});
    }
    for (int i = 0; i < 4; ++i) {
        const float base = 170 + static_cast<float>(i) * 210;
        // Only the wave's upper edge is wanted, so its bottom is put 4000 pixels down. The last
        // four arguments confine the fill to 20 pixels either side of base, enough for a swing of
        // 10 plus half the line's width.
        c.fill(shape::outline(wave(kW, base, 10, 180, static_cast<float>(i), base + 4000), 3),
               Color{1, 1, 1, 0.10f}, 0, 0, base - 20, kW, base + 20);
    }
    topShade(c, Color{0.04f, 0.30f, 0.50f, 0.65f}, 360);
}

void forest(PixelCanvas& c) {
    sky(c, {hex("#9ED8A8"), hex("#6CC08A"), hex("#3F9A6B")});
    c.fill(shape::circle(120, 170, 90), Color{1, 1, 0.85f, 0.25f}, 120);
    Random r(41);
    const Color layers[] = {Color{0.34f, 0.66f, 0.47f, 0.45f}, Color{0.26f, 0.56f, 0.40f, 0.55f},
                            Color{0.20f, 0.46f, 0.33f, 0.65f}};
    // Layers run from far to near, with bases at 560, 700 and 840. In each, the trees come before
    // the ridge of the same colour, so the ridge is painted over their feet.
    for (int l = 0; l < 3; ++l) {
        const float base = 560 + static_cast<float>(l) * 140;
        for (int t = 0; t < 9; ++t) {
            const float x = frand(r, -20, 560), h = frand(r, 90, 170), w = h * 0.45f;
            const float y = base - 10 + frand(r, -20, 20);
            c.fill(shape::Polygon{{x, y - h, x + w, y, x - w, y}}, layers[l]);
        }
        hills(c, base, 18, 260, static_cast<float>(l) * 1.7f, layers[l]);
    }
    topShade(c, Color{0.12f, 0.36f, 0.24f, 0.65f}, 360);
}

void night(PixelCanvas& c) {
    sky(c, {hex("#1D2671"), hex("#2B2F8A"), hex("#4B2C83"), hex("#6A3A8F")});
    c.fill(shape::capsule(-40, 360, 600, 200, 60), Color{0.45f, 0.95f, 0.85f, 0.10f}, 120);
    Random r(53);
    for (int i = 0; i < 90; ++i) {
        // Stars stop at 860, close to the highest point of the hills (880 less 24).
        const float x = frand(r, 0, kW), y = frand(r, 0, 860), s = frand(r, 0.8f, 2.6f);
        c.fill(shape::circle(x, y, s), Color{1, 1, 1, frand(r, 0.4f, 0.95f)}, 1.5f);
    }
    for (int i = 0; i < 6; ++i) {
        const float x = frand(r, 20, 520), y = frand(r, 40, 700);
        c.fill(star(x, y, 9, 2, 4), Color{1, 1, 1, 0.85f});
    }
    c.fill(shape::circle(410, 170, 70), Color{1, 0.95f, 0.75f, 0.25f}, 90);
    // The bite's centre is about 32 pixels up and to the right of the moon's, so its radius of 48
    // breaks through the edge at 54 and leaves a crescent some 38 pixels thick at its widest.
    c.fill(shape::minus(shape::circle(410, 170, 54), shape::circle(436, 152, 48)), hex("#FFF3BF"));
    hills(c, 880, 24, 320, 0.8f, Color{0.12f, 0.10f, 0.30f, 0.8f});
}

// Pale on purpose: the word count is red on this theme.
void candy(PixelCanvas& c) {
    sky(c, {hex("#FFF0F5"), hex("#FCE1F1"), hex("#EADFFF")});
    // The stripes shift 500 pixels right on their way down, so counting has to begin left of the
    // picture: i = -4 starts at x = -440 but ends at 60, filling the lower left corner.
    for (int i = -6; i < 12; ++i) {
        const float x = static_cast<float>(i) * 110;
        c.fill(shape::Polygon{{x, 0, x + 50, 0, x + 50 + 500, kH, x + 500, kH}},
               Color{1, 1, 1, 0.35f});
    }
    const std::vector<Color> sprinkles = {hex("#FF8FB8"), hex("#8FD3FF"), hex("#FFD36E"),
                                          hex("#A8E6A1"), hex("#C9A7FF")};
    for (int row = 0; row < 14; ++row) {
        for (int col = 0; col < 7; ++col) {
            // Odd rows move 42 pixels, half the column spacing, so the dots interlock.
            const float x = static_cast<float>(col) * 84 + (row % 2 == 0 ? 20.0f : 62.0f);
            const float y = static_cast<float>(row) * 74 + 30;
            const Color& dot =
                sprinkles[static_cast<std::size_t>(row * 3 + col) % sprinkles.size()];
            c.fill(shape::circle(x, y, 9), faded(dot, 0.55f), 1.5f);
        }
    }
    hills(c, 860, 22, 200, 0.3f, Color{1, 0.75f, 0.85f, 0.45f});
}

void desert(PixelCanvas& c) {
    sky(c, {hex("#C8553D"), hex("#E07A4F"), hex("#F2A65A"), hex("#F6C27A")});
    c.fill(shape::circle(150, 300, 130), Color{1, 0.85f, 0.55f, 0.30f}, 120);
    c.fill(shape::circle(150, 300, 62), hex("#FFE3A3"), 4);
    Random r(61);
    for (int i = 0; i < 4; ++i) {
        const float y = frand(r, 90, 420), x = frand(r, 220, 480);
        c.fill(shape::capsule(x, y, x + frand(r, 60, 140), y, 4), Color{1, 0.9f, 0.8f, 0.35f}, 6);
    }
    hills(c, 700, 46, 520, 0.6f, Color{0.86f, 0.52f, 0.30f, 0.75f});
    hills(c, 780, 36, 380, 2.2f, Color{0.80f, 0.44f, 0.26f, 0.85f});
    hills(c, 870, 26, 300, 4.0f, Color{0.70f, 0.36f, 0.22f, 0.95f});
    // Two saguaros on the far dune.
    for (float x : {410.0f, 96.0f}) {
        const Color green{0.22f, 0.42f, 0.28f, 0.9f};
        // Each arm is an upright and a level piece that share an elbow, (x - 30, 700) on the left
        // and (x + 28, 690) on the right; the round ends close the corner.
        c.fill(shape::capsule(x, 640, x, 740, 11), green);
        c.fill(shape::capsule(x - 30, 672, x - 30, 700, 8), green);
        c.fill(shape::capsule(x - 30, 700, x, 700, 8), green);
        c.fill(shape::capsule(x + 28, 660, x + 28, 690, 8), green);
        c.fill(shape::capsule(x + 28, 690, x, 690, 8), green);
    }
}

void aurora(PixelCanvas& c) {
    sky(c, {hex("#071A33"), hex("#0E2F4F"), hex("#17466A"), hex("#1F5A78")});
    Random r(67);
    for (int i = 0; i < 70; ++i) {
        const float x = frand(r, 0, kW), y = frand(r, 0, 700), s = frand(r, 0.7f, 2.2f);
        c.fill(shape::circle(x, y, s), Color{1, 1, 1, frand(r, 0.35f, 0.9f)}, 1.2f);
    }
    // Curtains of light: soft bands that wave across the sky. The wave is wider than the
    // picture, so the outline's own sides stay outside it.
    const Color bands[] = {Color{0.35f, 1.0f, 0.65f, 0.22f}, Color{0.45f, 0.85f, 1.0f, 0.16f},
                           Color{0.75f, 0.45f, 1.0f, 0.14f}};
    for (int b = 0; b < 3; ++b) {
        const float base = 180 + static_cast<float>(b) * 110;
        const auto band = wave(kW + 200, base, 40, 300, static_cast<float>(b) * 1.9f, base + 4000);
        // A swing of 40 plus half the band's 26 keeps the curtain within about 53 pixels of base,
        // so the 120 allowed here leaves room for its soft edge.
        c.fill(moved(shape::outline(band, 26), -100, 0), bands[b], 26, 0, base - 120, kW,
               base + 120);
    }
    // Snowy peaks.
    c.fill(shape::Polygon{{-20, 860, 120, 640, 230, 790, 330, 610, 470, 800, 560, 700, 560, 980,
                           -20, 980}},
           hex("#2C4A66"));
    // Both snow caps begin at a summit of the ridge above, (120, 640) and (330, 610), so moving a
    // peak means moving its cap too.
    c.fill(shape::Polygon{{120, 640, 150, 690, 128, 684, 104, 700, 90, 690}}, hex("#E8F1FA"));
    c.fill(shape::Polygon{{330, 610, 372, 672, 342, 662, 316, 680, 296, 662}}, hex("#E8F1FA"));
    hills(c, 900, 14, 260, 1.2f, hex("#DCE8F4"));
}

void lavender(PixelCanvas& c) {
    sky(c, {hex("#6C4F9C"), hex("#8D6CBE"), hex("#B393D6"), hex("#D9C2EC")});
    c.fill(shape::circle(400, 420, 110), Color{1, 0.92f, 0.85f, 0.35f}, 110);
    c.fill(shape::circle(400, 420, 48), hex("#FFF1E0"), 4);
    hills(c, 640, 20, 480, 0.9f, Color{0.55f, 0.42f, 0.70f, 0.6f});
    // Rows of lavender running into the distance, on dark ground.
    hills(c, 684, 8, 480, 0.3f, hex("#4A3A63"));
    for (int row = 0; row < 7; ++row) {
        // The squared term widens the gaps towards the viewer: rows start at 690, 714, 750 and
        // 798, and thicken by 4 each, which gives the field its depth.
        const float y = 690 + static_cast<float>(row * row) * 6 + static_cast<float>(row) * 18;
        const float thick = 8 + static_cast<float>(row) * 4;
        const Color bloom = mix(hex("#B48AE0"), hex("#7D52B8"), static_cast<float>(row) / 6);
        c.fill(wave(kW, y, 5, 220, static_cast<float>(row), y + thick), bloom, 1.5f);
    }
    Random r(71);
    for (int i = 0; i < 6; ++i) {
        const float x = frand(r, 40, 500), y = frand(r, 120, 520);
        // A bird is two strokes that meet at the raised middle point (x + 14, y - 6).
        c.fill(shape::capsule(x, y, x + 14, y - 6, 3), Color{0.25f, 0.2f, 0.35f, 0.5f});
        c.fill(shape::capsule(x + 14, y - 6, x + 28, y, 3), Color{0.25f, 0.2f, 0.35f, 0.5f});
    }
}

// Pale on purpose: the word count is red on this theme.
void cherryBlossom(PixelCanvas& c) {
    sky(c, {hex("#FFF7F9"), hex("#FDE8EF"), hex("#F8D5E1")});
    const Color bark = hex("#6B4A4A");
    // The upper branch stays above the word count, which is red on this theme.
    c.fill(shape::capsule(-20, 40, 170, 100, 13), bark);
    c.fill(shape::capsule(90, 74, 210, 24, 8), bark);
    c.fill(shape::capsule(170, 100, 260, 112, 6), bark);
    c.fill(shape::capsule(560, 640, 380, 720, 13), bark);
    c.fill(shape::capsule(440, 694, 360, 610, 7), bark);
    Random r(73);
    const Color petals[] = {hex("#F7A8C4"), hex("#F9BFD3"), hex("#F48FB1")};
    // Takes one draw from the shared generator for its colour, on top of those the caller makes
    // for place and size.
    auto blossom = [&](float x, float y, float s) {
        const Color& p = petals[static_cast<std::size_t>(r.range(0, 3))];
        // Petal centres lie 7 * s out with a radius of 6 * s, so neighbours overlap but leave a
        // small hole in the middle, which the yellow centre then covers.
        for (int k = 0; k < 5; ++k) {
            const float a = static_cast<float>(k) * 2 * kPi / 5;
            c.fill(shape::circle(x + std::cos(a) * 7 * s, y + std::sin(a) * 7 * s, 6 * s), p, 1);
        }
        c.fill(shape::circle(x, y, 3 * s), hex("#FFE08A"));
    };
    // The ranges follow the branches above: this group clusters on the upper left ones, the next
    // on the lower right ones.
    for (int i = 0; i < 34; ++i)
        blossom(frand(r, -10, 270), frand(r, 10, 130), frand(r, 0.8f, 1.5f));
    for (int i = 0; i < 26; ++i)
        blossom(frand(r, 340, 560), frand(r, 580, 760), frand(r, 0.8f, 1.5f));
    for (int i = 0; i < 30; ++i) {
        const float x = frand(r, 0, kW), y = frand(r, 280, 940);
        c.fill(shape::ellipse(x, y, 6, 3.5f), Color{0.97f, 0.66f, 0.77f, 0.55f}, 1);
    }
    hills(c, 890, 16, 280, 0.5f, Color{0.98f, 0.80f, 0.86f, 0.8f});
}

void coralReef(PixelCanvas& c) {
    sky(c, {hex("#0C5E96"), hex("#1183AE"), hex("#1FA6B8"), hex("#4CC3B9")});
    for (int i = 0; i < 4; ++i) {
        const float x = 80 + static_cast<float>(i) * 140;
        c.fill(shape::Polygon{{x, 0, x + 50, 0, x - 40, 800, x - 130, 800}}, Color{1, 1, 1, 0.06f},
               30);
    }
    Random r(79);
    // Fish: a body and a tail, in small shoals.
    for (int i = 0; i < 9; ++i) {
        const float x = frand(r, 30, 500), y = frand(r, 120, 560), s = frand(r, 0.7f, 1.3f);
        const Color fish = i % 3 == 0 ? hex("#FFB347") : Color{1, 1, 1, 0.55f};
        c.fill(shape::ellipse(x, y, 16 * s, 8 * s), fish);
        // The tail starts at 13 * s, inside the body's half length of 16 * s, so the two join
        // without a gap.
        c.fill(shape::Polygon{{x + 13 * s, y, x + 26 * s, y - 8 * s, x + 26 * s, y + 8 * s}}, fish);
    }
    hills(c, 820, 20, 300, 0.4f, hex("#E8C98F"));
    const Color corals[] = {hex("#FF6F61"), hex("#FF9A8B"), hex("#C86DD7"), hex("#FFB347")};
    for (int i = 0; i < 9; ++i) {
        // Steps of 62 with up to 12 of jitter either way keep the stems at least 38 pixels apart.
        const float x = 20 + static_cast<float>(i) * 62 + frand(r, -12, 12);
        const float h = frand(r, 70, 150);
        const Color& col = corals[static_cast<std::size_t>(i) % 4];
        c.fill(shape::capsule(x, 830, x, 830 - h, 9), col);
        // Side branches scale with the stem: for h = 100 the top is at 730, the left branch climbs
        // from 780 to 750 and the right one from 795 to 760.
        c.fill(shape::capsule(x, 830 - h * 0.5f, x - 22, 830 - h * 0.8f, 7), col);
        c.fill(shape::capsule(x, 830 - h * 0.35f, x + 24, 830 - h * 0.7f, 7), col);
    }
    for (int i = 0; i < 20; ++i) {
        const float x = frand(r, 10, 530), y = frand(r, 100, 780), rad = frand(r, 3, 10);
        c.fill(shape::outline(shape::circle(x, y, rad), 2), Color{1, 1, 1, 0.35f});
    }
    hills(c, 900, 12, 200, 2.0f, hex("#D9B77A"));
}

void volcano(PixelCanvas& c) {
    sky(c, {hex("#2B1431"), hex("#4E1D3B"), hex("#7E2C3B"), hex("#B24A32")});
    Random r(83);
    for (int i = 0; i < 5; ++i) {
        const float x = frand(r, -40, 440), y = frand(r, 80, 420);
        c.fill(shape::ellipse(x + 60, y, 90, 26), Color{0.25f, 0.12f, 0.2f, 0.35f}, 20);
    }
    // The cone, its glowing crater and a lava stream.
    c.fill(shape::circle(300, 560, 120), Color{1, 0.45f, 0.15f, 0.35f}, 140);
    c.fill(shape::Polygon{{20, 960, 240, 560, 360, 560, 560, 960}}, hex("#3B1F2B"));
    c.fill(shape::ellipse(300, 562, 62, 12), hex("#FFB347"), 3);
    c.fill(shape::capsule(300, 566, 330, 700, 9), hex("#FF7A2F"), 3);
    // Continues from the first stretch's end at (330, 700), slightly thicker, so the stream bends
    // without a break.
    c.fill(shape::capsule(330, 700, 300, 840, 11), hex("#FF7A2F"), 3);
    for (int i = 0; i < 40; ++i) {
        const float x = frand(r, 200, 420), y = frand(r, 260, 540);
        c.fill(shape::circle(x, y, frand(r, 1.5f, 3.5f)),
               Color{1, 0.7f, 0.3f, frand(r, 0.4f, 0.9f)}, 1.5f);
    }
    hills(c, 900, 18, 260, 0.7f, hex("#2A1620"));
}

}  // namespace

// Every call paints the whole picture afresh and hands it over; nothing is kept between calls.
PaintedPicture theme(int number) {
    PixelCanvas c(kW, kH);
    switch (number) {
        case 2:
            sunset(c);
            break;
        case 3:
            ocean(c);
            break;
        case 4:
            forest(c);
            break;
        case 5:
            candy(c);
            break;
        case 6:
            night(c);
            break;
        case 7:
            desert(c);
            break;
        case 8:
            aurora(c);
            break;
        case 9:
            lavender(c);
            break;
        case 10:
            cherryBlossom(c);
            break;
        case 11:
            coralReef(c);
            break;
        case 12:
            volcano(c);
            break;
        // Theme 1 has no case of its own and lands here with every number outside 2 to 12, so a
        // new theme needs a case as well as a higher kThemeCount.
        default:
            meadowSky(c);
            break;
    }
    return PaintedPicture{.base = std::move(c), .fit = PictureFit::Stretch};
}

}  // namespace lettrail::art
