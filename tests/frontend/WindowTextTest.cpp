// The window draws a label as the shared layout says, at every window size: a clue that takes two
// lines takes the same two lines on a small phone and on a large one, only scaled.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/window/ArtLibrary.h"
#include "frontend/window/SceneRenderer.h"
#include "frontend/window/Screenshot.h"
#include "frontend/window/SdlWindow.h"
#include "frontend/window/TextCache.h"
#include "platform/LabelSurvey.h"
#include "platform/SceneManager.h"
#include "support/GameFixture.h"

namespace lettrail {
namespace {

// Draws the running game's header in offscreen windows, reads the pixels back and reduces the dark
// ones to bands, then compares those bands with the lines the layout reports for the same label.
// headerBands draws whatever scene is active, so the test first writes its catalog, starts the
// game and lets the board settle. Pixel positions are divided by the view's scale, so the bands of
// a narrow and a wide window can be held against each other and against the layout.
struct Band {  // rows of ink, in canvas units from the label's top
    float top, bottom, left, right;
};

class WindowText : public test::GameFixture {
protected:
    // The header drawn in a window `width` pixels wide (a phone's 9:16), as bands of ink rows.
    std::vector<Band> headerBands(int width) {
        // Multiplying before dividing keeps the integer height exact: 360 * 16 / 9 is 640 and 1080
        // gives 1920, while 16 / 9 alone would be 1.
        auto opened = SdlWindow::open(WindowConfig{.width = width,
                                                   .height = width * 16 / 9,
                                                   .offscreen = true,
                                                   .software = true,
                                                   .vsync = false});
        // No window is not recorded as a failure: the empty result lets the test skip. Later
        // failures go through EXPECT and do fail it.
        if (!opened) return {};
        std::unique_ptr<SdlWindow> window = std::move(opened.value());
        auto text = TextCache::open(window->renderer());
        EXPECT_TRUE(text) << (text ? "" : text.error().message);
        if (!text) return {};
        TextCache& cache = *text.value();
        // The painter keeps a reference to the cache, so the art must die before it. Reverse
        // destruction order sees to that: renderer, art, cache, window.
        ArtLibrary art(window->renderer(),
                       ArtPainter([&cache](const std::string& s, int size, bool bold) {
                           return cache.mask(s, size, bold);
                       }));
        SceneRenderer renderer(window->renderer(), art, cache);
        renderer.draw(*engine->scenes().activeScene(), engine->time());
        const auto image = readPixels(window->renderer());
        EXPECT_TRUE(image) << (image ? "" : image.error().message);
        if (!image) return {};

        const GameObject& header = *engine->scenes().activeScene()->find("Canvas/gameArea/catText");
        const Vec2 size = header.worldSize();
        const PixelRect r = renderer.view().toPixels(header.worldPosition(), size);
        const float scale = renderer.view().scale();
        std::vector<Band> bands;
        bool inBand = false;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
            int left = -1, right = -1;
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
                const std::uint8_t* px = image.value().at(x, y);
                // The header's dark blue on its light card.
                if (px[0] + px[1] + px[2] < 330) {
                    if (left < 0) left = x;
                    right = x;
                }
            }
            const float top = (static_cast<float>(y) - r.y) / scale;
            // One row without ink is enough to close the band, and the next inked row then counts
            // as a new line.
            if (left < 0) {
                inBand = false;
                continue;
            }
            const float l = (static_cast<float>(left) - r.x) / scale;
            // The + 1 takes the far edge of the last inked pixel: with r.x at 0 and a scale of 3,
            // pixel 299 ends at 100 units.
            const float rt = (static_cast<float>(right + 1) - r.x) / scale;
            if (!inBand) bands.push_back(Band{top, top, l, rt});
            inBand = true;
            Band& b = bands.back();
            b.bottom = top + 1 / scale;
            b.left = std::min(b.left, l);
            b.right = std::max(b.right, rt);
        }
        return bands;
    }
};

TEST_F(WindowText, ALongClueIsDrawnInTheSameLinesAtEveryWindowSize) {
    LevelCatalog catalog = test::smallCatalog(1, 3);
    // The catalog holds the grid as text, so it is parsed, given the long clue and encoded again.
    TheGrid grid = LevelFileCodec::parseGrid(catalog[1][0].levelarea).value();
    grid.lettrails[0].soru = "Bei Ebbe läuft man hier an der Nordsee";
    catalog[1][0].levelarea = LevelFileCodec::gridJson(grid);
    assets.write("dataTR.json", test::levelFile(catalog));
    play();
    engine->invokeOperation("GameButtonManager.startGame");
    seconds(3);
    auto fonts = FontSet::open();
    ASSERT_TRUE(fonts) << fonts.error().message;
    const auto labels = LabelSurvey::of(
        *engine->scenes().activeScene()->find("Canvas/gameArea/catText"), *fonts.value(), false);
    ASSERT_EQ(labels.size(), 1u);
    ASSERT_EQ(labels[0].laid.lines.size(), 2u) << "the clue needs two lines";

    const std::vector<Band> small = headerBands(360);
    // Only the small window may skip the test. If the large one then gives nothing, its line count
    // below fails.
    if (small.empty()) GTEST_SKIP() << "no SDL video, even offscreen";
    const std::vector<Band> large = headerBands(1080);
    ASSERT_EQ(small.size(), 2u) << "two lines drawn at 360 x 640";
    ASSERT_EQ(large.size(), 2u) << "two lines drawn at 1080 x 1920";
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        const LaidOutLine& line = labels[0].laid.lines[i];
        // Where the layout puts the line, in canvas units, give or take the letters' side
        // bearings.
        const float bearing = 0.15f * labels[0].laid.size;
        for (const Band& b : {small[i], large[i]}) {
            EXPECT_NEAR(b.left, line.x, bearing);
            EXPECT_NEAR(b.right, line.x + line.width, bearing);
            // Letters need not fill their line's height, so the ink only has to stay inside it,
            // with one unit to spare.
            EXPECT_GE(b.top, line.top - 1);
            EXPECT_LE(b.bottom, line.top + labels[0].laid.lineHeight + 1);
        }
        // A pixel of the small window covers three times as many canvas units as one of the large,
        // hence the few units of slack.
        EXPECT_NEAR(small[i].top, large[i].top, 4);
        EXPECT_NEAR(small[i].right, large[i].right, 4);
    }
}

}  // namespace
}  // namespace lettrail
