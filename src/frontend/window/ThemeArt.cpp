#include "frontend/window/ThemeArt.h"

#include <cmath>
#include <vector>

#include "frontend/window/ArtKit.h"
#include "platform/Random.h"

namespace lettrail::art {

namespace {

using paint::hex;

constexpr int kW = 540;
constexpr int kH = 960;

float frand(Random& r, float lo, float hi) {
    return lo + static_cast<float>(r.unit()) * (hi - lo);
}

// A vertical gradient through evenly spaced colour stops.
auto verticalStops(std::vector<Color> stops) {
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

void cloud(PixelCanvas& c, float x, float y, float s, float alpha) {
    auto puff = shape::unite(
        shape::unite(shape::circle(x, y, 34 * s), shape::circle(x + 42 * s, y - 16 * s, 42 * s)),
        shape::unite(shape::circle(x + 88 * s, y, 32 * s),
                     shape::roundedRect(x - 10 * s, y - 8 * s, 120 * s, 40 * s, 20 * s)));
    c.fill(moved(puff, 0, 6 * s), Color{0.2f, 0.4f, 0.6f, alpha * 0.25f}, 8 * s);
    c.fill(puff, Color{1, 1, 1, alpha}, 3 * s);
}

void hills(PixelCanvas& c, float base, float amplitude, float wavelength, float phase,
           const Color& color) {
    c.fill(wave(kW, base, amplitude, wavelength, phase, kH), color);
}

void meadowSky(PixelCanvas& c) {
    sky(c, {hex("#4DA8E0"), hex("#6FC3E8"), hex("#8FD8D0")});
    Random r(11);
    for (int i = 0; i < 7; ++i) {
        cloud(c, frand(r, -40, 460), frand(r, 60, 640), frand(r, 0.5f, 1.1f),
              frand(r, 0.3f, 0.55f));
    }
    hills(c, 800, 26, 420, 0.4f, Color{0.55f, 0.85f, 0.62f, 0.75f});
    hills(c, 860, 20, 300, 2.0f, Color{0.40f, 0.76f, 0.52f, 0.85f});
}

void sunset(PixelCanvas& c) {
    sky(c, {hex("#FF9A76"), hex("#F0789A"), hex("#A784D8"), hex("#6D6BC4")});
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
}

void ocean(PixelCanvas& c) {
    sky(c, {hex("#4FD1E8"), hex("#2A9FD6"), hex("#1F6FB8")});
    // Light falling through the water from above.
    for (int i = 0; i < 5; ++i) {
        const float x = 40 + static_cast<float>(i) * 120;
        c.fill(shape::Polygon{{x, 0, x + 60, 0, x - 60, 900, x - 160, 900}}, Color{1, 1, 1, 0.07f},
               30);
    }
    Random r(37);
    for (int i = 0; i < 26; ++i) {
        const float x = frand(r, 10, 530), y = frand(r, 80, 940), rad = frand(r, 5, 18);
        c.fill(shape::outline(shape::circle(x, y, rad), 2.5f), Color{1, 1, 1, 0.30f});
        c.fill(shape::circle(x - rad * 0.35f, y - rad * 0.35f, rad * 0.25f), Color{1, 1, 1, 0.35f});
    }
    for (int i = 0; i < 4; ++i) {
        const float base = 170 + static_cast<float>(i) * 210;
        c.fill(shape::outline(wave(kW, base, 10, 180, static_cast<float>(i), base + 4000), 3),
               Color{1, 1, 1, 0.10f}, 0, 0, base - 20, kW, base + 20);
    }
}

void forest(PixelCanvas& c) {
    sky(c, {hex("#9ED8A8"), hex("#6CC08A"), hex("#3F9A6B")});
    c.fill(shape::circle(120, 170, 90), Color{1, 1, 0.85f, 0.25f}, 120);
    Random r(41);
    const Color layers[] = {Color{0.34f, 0.66f, 0.47f, 0.45f}, Color{0.26f, 0.56f, 0.40f, 0.55f},
                            Color{0.20f, 0.46f, 0.33f, 0.65f}};
    for (int l = 0; l < 3; ++l) {
        const float base = 560 + static_cast<float>(l) * 140;
        for (int t = 0; t < 9; ++t) {
            const float x = frand(r, -20, 560), h = frand(r, 90, 170), w = h * 0.45f;
            const float y = base - 10 + frand(r, -20, 20);
            c.fill(shape::Polygon{{x, y - h, x + w, y, x - w, y}}, layers[l]);
        }
        hills(c, base, 18, 260, static_cast<float>(l) * 1.7f, layers[l]);
    }
}

void night(PixelCanvas& c) {
    sky(c, {hex("#1D2671"), hex("#2B2F8A"), hex("#4B2C83"), hex("#6A3A8F")});
    c.fill(shape::capsule(-40, 360, 600, 200, 60), Color{0.45f, 0.95f, 0.85f, 0.10f}, 120);
    Random r(53);
    for (int i = 0; i < 90; ++i) {
        const float x = frand(r, 0, kW), y = frand(r, 0, 860), s = frand(r, 0.8f, 2.6f);
        c.fill(shape::circle(x, y, s), Color{1, 1, 1, frand(r, 0.4f, 0.95f)}, 1.5f);
    }
    for (int i = 0; i < 6; ++i) {
        const float x = frand(r, 20, 520), y = frand(r, 40, 700);
        c.fill(star(x, y, 9, 2, 4), Color{1, 1, 1, 0.85f});
    }
    c.fill(shape::circle(410, 170, 70), Color{1, 0.95f, 0.75f, 0.25f}, 90);
    c.fill(shape::minus(shape::circle(410, 170, 54), shape::circle(436, 152, 48)), hex("#FFF3BF"));
    hills(c, 880, 24, 320, 0.8f, Color{0.12f, 0.10f, 0.30f, 0.8f});
}

void candy(PixelCanvas& c) {
    sky(c, {hex("#FF9EC4"), hex("#E59BE0"), hex("#A99BF0")});
    for (int i = -6; i < 12; ++i) {
        const float x = static_cast<float>(i) * 110;
        c.fill(shape::Polygon{{x, 0, x + 50, 0, x + 50 + 500, kH, x + 500, kH}},
               Color{1, 1, 1, 0.08f});
    }
    for (int row = 0; row < 14; ++row) {
        for (int col = 0; col < 7; ++col) {
            const float x = static_cast<float>(col) * 84 + (row % 2 == 0 ? 20.0f : 62.0f);
            const float y = static_cast<float>(row) * 74 + 30;
            c.fill(shape::circle(x, y, 10), Color{1, 1, 1, 0.22f});
        }
    }
    hills(c, 860, 22, 200, 0.3f, Color{1, 1, 1, 0.18f});
}

}  // namespace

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
            night(c);
            break;
        case 6:
            candy(c);
            break;
        default:
            meadowSky(c);
            break;
    }
    return PaintedPicture{.base = std::move(c), .fit = PictureFit::Stretch};
}

}  // namespace lettrail::art
