// The faces every label is set in, as the layout measures them and as the window draws them.

#include "platform/TrueTypeFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/FontSet.h"
#include "platform/TextLayout.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

class Faces : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = FontSet::open();
        if (!opened) GTEST_SKIP() << opened.error().message;
        fonts = std::move(opened.value());
    }
    std::unique_ptr<FontSet> fonts;
};

// The first and one past the last column with ink.
std::pair<int, int> inkColumns(const TextMask& m) {
    int first = m.width, last = -1;
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) {
            if (m.coverage[static_cast<std::size_t>(y * m.width + x)] > 64) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last + 1};
}

TEST_F(Faces, MeasureTheLettersOfTheFourLanguages) {
    for (bool bold : {false, true}) {
        const TrueTypeFont& f = fonts->face(bold);
        // DejaVu Sans: 1901 + 483 of 2048 units from line to line, 1901 above the baseline.
        EXPECT_NEAR(f.lineHeight(), 2384.0f / 2048, 1e-4f);
        EXPECT_NEAR(f.ascent(), 1901.0f / 2048, 1e-4f);
        EXPECT_GT(f.advance(U'W'), 2 * f.advance(U'i'));
        // Marked letters are as wide as their base letters; each is one letter.
        for (auto [marked, base] : {std::pair{U'İ', U'I'}, std::pair{U'Ş', U'S'},
                                    std::pair{U'Ü', U'U'}, std::pair{U'Ñ', U'N'}}) {
            EXPECT_EQ(f.advance(marked), f.advance(base));
        }
        EXPECT_GT(f.advance(U'ß'), 0);
        EXPECT_GT(f.advance(TextLayout::kEllipsis), 0);
    }
    // The kerning table pulls "AV" together.
    EXPECT_LT(fonts->face(true).kerning(U'A', U'V'), 0);
    EXPECT_LT(TextLayout::measure(fonts->face(true), "AV"),
              TextLayout::measure(fonts->face(true), "AX"));
}

// What the window draws is the measured line scaled: at any pixel size the ink starts at the pen
// and ends where the measure says, so a layout made in canvas units holds at every window size.
TEST_F(Faces, ALineIsDrawnWhereItIsMeasuredAtEverySize) {
    for (const std::string text : {"Einstellungen", "Yaprakları yelpaze gibi", "RECLAMAR",
                                   "Bei Ebbe läuft man hier an der Nordsee"}) {
        for (bool bold : {false, true}) {
            const TrueTypeFont& f = fonts->face(bold);
            const float width = TextLayout::measure(f, text);
            for (float px : {11.0f, 18.0f, 27.0f, 54.0f}) {
                SCOPED_TRACE(text + " at " + std::to_string(px));
                const TextMask m = f.render(text, px);
                ASSERT_GT(m.width, 0);
                EXPECT_EQ(m.height, static_cast<int>(std::ceil(f.lineHeight() * px)));
                const auto [first, last] = inkColumns(m);
                // Side bearings are a small part of an em.
                EXPECT_NEAR(first, m.padding, 0.15f * px + 1);
                EXPECT_NEAR(last, m.padding + width * px, 0.15f * px + 1);
            }
        }
    }
}

TEST_F(Faces, ALineTooWideForATextureIsNotRendered) {
    const TrueTypeFont& f = fonts->face(false);
    const std::string line(2000, 'W');  // about 2000 ems
    EXPECT_GT(f.render(line, 4).width, 0);
    EXPECT_EQ(f.render(line, 40).width, 0);
    EXPECT_TRUE(f.render(line, 40).coverage.empty());
}

TEST(TrueTypeFont, AFileThatIsNoFontIsRefusedByName) {
    test::TempDir dir;
    const std::string notFont = dir.write("font.ttf", "not a font at all, only words");
    auto opened = TrueTypeFont::open(notFont);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().message.find(notFont), std::string::npos);
    auto missing = TrueTypeFont::open(dir.file("missing.ttf"));
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message.find("missing.ttf"), std::string::npos);
    auto none = FontSet::open(FontFiles{.regular = dir.file("missing.ttf")});
    ASSERT_FALSE(none);
}

}  // namespace
}  // namespace lettrail
