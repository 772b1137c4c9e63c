#include "platform/TextLayout.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FontMetrics.h"
#include "platform/Utf8.h"

namespace lettrail {
namespace {

// A font of round numbers: every letter half an em wide, a blank a quarter, "W" a whole em;
// "A" before "V" kerns by a tenth; lines 1.25 em apart. A layout that counted bytes instead of
// letters, or measured across a break, shows at once.
class RoundFont : public FontMetrics {
public:
    float advance(char32_t c) const override {
        if (c == U' ' || c == U'\u00A0') return 0.25f;
        if (c == U'W') return 1.0f;
        return 0.5f;
    }
    float kerning(char32_t a, char32_t b) const override {
        return a == U'A' && b == U'V' ? -0.1f : 0.0f;
    }
    float ascent() const override { return 1.0f; }
    float lineHeight() const override { return 1.25f; }
};

const RoundFont kFont;

std::vector<std::string> texts(const LaidOutText& laid) {
    std::vector<std::string> out;
    for (const LaidOutLine& l : laid.lines)
        out.push_back(l.text);
    return out;
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

LaidOutText fit(const std::string& text, float size, float minSize, Vec2 box,
                TextAlign align = TextAlign::Center) {
    return TextLayout::fit(kFont, text, TextStyle{.size = size, .minSize = minSize, .align = align},
                           box);
}

TEST(TextLayout, AShortTextKeepsItsSizeAndIsPlacedByItsAlignment) {
    struct Case {
        TextAlign align;
        float x;
    };
    for (const Case& c :
         {Case{TextAlign::Left, 0}, Case{TextAlign::Center, 30}, Case{TextAlign::Right, 60}}) {
        const LaidOutText laid = fit("KEDI", 20, 10, {100, 30}, c.align);
        ASSERT_EQ(texts(laid), std::vector<std::string>{"KEDI"});
        EXPECT_EQ(laid.size, 20);
        EXPECT_FLOAT_EQ(laid.lines[0].width, 40);
        EXPECT_FLOAT_EQ(laid.lines[0].x, c.x);
        EXPECT_FLOAT_EQ(laid.lines[0].top, 2.5f);  // one 25-unit line centred in 30
        EXPECT_TRUE(laid.fits());
    }
}

// The texts that broke inside a word before, and more, in boxes from roomy to hopeless: whatever
// happens, every line is whole words of the text in their order, and a text that fits shows
// every word inside its box at a size between its minimum and its own.
TEST(TextLayout, LinesBreakOnlyAtWordBoundariesAndStayInsideTheBox) {
    const std::vector<std::string> samples = {
        "SAMMELN",
        "RECLAMAR",
        "Einstellungen",
        "Jetzt SAMMELN und weiterspielen",
        "Fried ring with a hole in the middle",
        "Sus bellotas engordan al cerdo ibérico",
        "Yaprakları yelpaze gibi, sahil süsü",
        "Bei Ebbe läuft man hier an der Nordsee",
    };
    const std::vector<Vec2> boxes = {{400, 30}, {200, 60}, {120, 90}, {80, 200}, {60, 30}};
    for (const std::string& text : samples) {
        for (Vec2 box : boxes) {
            SCOPED_TRACE(text + " in " + std::to_string(box.x) + " x " + std::to_string(box.y));
            const LaidOutText laid = fit(text, 20, 12, box);
            EXPECT_GE(laid.size, 12);
            EXPECT_LE(laid.size, 20);
            EXPECT_LE(laid.width(), box.x + 1e-3f);
            std::vector<std::string> shown;
            for (const LaidOutLine& l : laid.lines) {
                for (const std::string& w : wordsOf(l.text))
                    shown.push_back(w);
            }
            const std::vector<std::string> words = wordsOf(text);
            if (laid.fits()) {
                EXPECT_EQ(shown, words);
                EXPECT_LE(laid.height(), box.y + 1e-3f);
                continue;
            }
            // What shows is the text's words from the start, in order; a word cut short (too
            // long for a line, or the last before the lines run out) ends in the mark.
            ASSERT_TRUE(laid.ellipsised);
            ASSERT_FALSE(shown.empty());
            ASSERT_LE(shown.size(), words.size());
            bool marked = false;
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const std::size_t mark = shown[i].rfind("\u2026");
                if (mark == std::string::npos) {
                    EXPECT_EQ(shown[i], words[i]);
                    continue;
                }
                marked = true;
                EXPECT_EQ(mark, shown[i].size() - 3);
                EXPECT_EQ(words[i].rfind(shown[i].substr(0, mark), 0), 0u) << shown[i];
            }
            EXPECT_TRUE(marked);
        }
    }
}

TEST(TextLayout, WrapsBeforeItShrinksAndShrinksInWholeStepsBeforeItCuts) {
    // Side by side the words are 105 units at 20; in two lines they fit a 100 x 60 box as they
    // are.
    LaidOutText laid = fit("SAMMELN SIE", 20, 10, {100, 60});
    EXPECT_EQ(texts(laid), (std::vector<std::string>{"SAMMELN", "SIE"}));
    EXPECT_EQ(laid.size, 20);
    // The same words in one line's height: the size goes down until they fit side by side.
    // 5.25 em must fit 100 units: 19.05, so 19.
    laid = fit("SAMMELN SIE", 20, 10, {100, 30});
    EXPECT_EQ(texts(laid), (std::vector<std::string>{"SAMMELN SIE"}));
    EXPECT_EQ(laid.size, 19);
    EXPECT_TRUE(laid.fits());
    // One long word: 6.5 em in 100 units is 15.38, so 15; never "Einstellunge" + "n".
    laid = fit("Einstellungen", 20, 10, {100, 60});
    EXPECT_EQ(texts(laid), std::vector<std::string>{"Einstellungen"});
    EXPECT_EQ(laid.size, 15);
    // The minimum is reached exactly when a whole step would pass it.
    laid = fit("Einstellungen", 20, 15.5f, {100, 60});
    EXPECT_EQ(laid.size, 15.5f);
    EXPECT_TRUE(laid.ellipsised);
}

TEST(TextLayout, BrokenLinesAreMadeEven) {
    // Greedy filling would leave "DD" alone under a full line; the same two lines can be even.
    const LaidOutText laid = fit("AAAA BBBB CCCC DD", 10, 10, {70, 30});
    EXPECT_EQ(texts(laid), (std::vector<std::string>{"AAAA BBBB", "CCCC DD"}));
    EXPECT_EQ(laid.size, 10);
}

TEST(TextLayout, AWordTooLongAtTheMinimumEndsInAnEllipsisInsideTheBox) {
    // At 18 the box holds 5.55 em: ten letters and the ellipsis.
    const LaidOutText laid = fit("Einstellungen", 20, 18, {100, 30});
    EXPECT_EQ(texts(laid), std::vector<std::string>{"Einstellun\u2026"});
    EXPECT_EQ(laid.size, 18);
    EXPECT_TRUE(laid.ellipsised);
    EXPECT_FALSE(laid.overflows);
    EXPECT_LE(laid.width(), 100);
}

TEST(TextLayout, LinesTheBoxHasNoRoomForAreLeftOutAndTheLastShownSaysSo) {
    // Two lines of 12.5 units fit in 30; the third word goes, and the second line is marked,
    // losing a letter where the mark does not fit beside the word.
    LaidOutText laid = fit("AAAA BBBB CCCC", 10, 10, {25, 30});
    EXPECT_EQ(texts(laid), (std::vector<std::string>{"AAAA", "BBBB\u2026"}));
    EXPECT_TRUE(laid.ellipsised);
    EXPECT_LE(laid.height(), 30);
    laid = fit("AAAA BBBB CCCC", 10, 10, {24, 30});
    EXPECT_EQ(texts(laid), (std::vector<std::string>{"AAAA", "BBB\u2026"}));
    EXPECT_TRUE(laid.ellipsised);
    EXPECT_LE(laid.height(), 30);
}

TEST(TextLayout, ABoxLowerThanOneLineShowsOneLineAndSaysItOverflows) {
    const LaidOutText laid = fit("KEDI", 20, 16, {100, 10});
    EXPECT_EQ(texts(laid), std::vector<std::string>{"KEDI"});
    EXPECT_EQ(laid.size, 16);
    EXPECT_TRUE(laid.overflows);
    EXPECT_FALSE(laid.fits());
}

TEST(TextLayout, LettersAreCodePoints) {
    // Ş, İ, ß, Ü, Ñ are two bytes each and half an em each, as every other letter.
    EXPECT_FLOAT_EQ(TextLayout::measure(kFont, "ŞİŞLİ"), 2.5f);
    EXPECT_FLOAT_EQ(TextLayout::measure(kFont, "Straße"), 3.0f);
    // Five Turkish letters fit 50 units at 20 exactly; in bytes they would be twice as wide.
    LaidOutText laid = fit("ÇĞİÖŞ", 20, 20, {50, 30});
    EXPECT_EQ(texts(laid), std::vector<std::string>{"ÇĞİÖŞ"});
    EXPECT_TRUE(laid.fits());
    // A cut keeps whole letters: valid UTF-8, three letters and the ellipsis.
    laid = fit("ÜÑÖÄÉÍÓÚ", 20, 20, {40, 30});
    ASSERT_EQ(laid.lines.size(), 1u);
    EXPECT_TRUE(utf8::isValid(laid.lines[0].text));
    EXPECT_EQ(laid.lines[0].text, "ÜÑÖ\u2026");
}

TEST(TextLayout, HardBreaksNoBreakSpacesAndDashes) {
    // "\n" always breaks, and an empty line keeps its place.
    LaidOutText laid = fit("Dil Seçin\n\nSprache wählen", 10, 10, {500, 100});
    EXPECT_EQ(texts(laid), (std::vector<std::string>{"Dil Seçin", "", "Sprache wählen"}));
    // A no-break space holds "10 km" together; an ordinary one lets "Weg" go down.
    laid = fit("10\u00A0km Weg", 10, 10, {30, 100});
    EXPECT_EQ(texts(laid), (std::vector<std::string>{"10\u00A0km", "Weg"}));
    // Inside a word, a line may end after its hyphen.
    laid = fit("Nord-Ostsee", 10, 10, {40, 100});
    EXPECT_EQ(texts(laid), (std::vector<std::string>{"Nord-", "Ostsee"}));
    // Blanks around a line take no room.
    laid = fit("  KEDI  ", 10, 10, {100, 100}, TextAlign::Right);
    EXPECT_EQ(texts(laid), std::vector<std::string>{"KEDI"});
    EXPECT_FLOAT_EQ(laid.lines[0].x, 80);
}

TEST(TextLayout, KerningCountsInsideALineOnly) {
    EXPECT_FLOAT_EQ(TextLayout::measure(kFont, "AV"), 0.9f);
    // 0.9 em at 100 is 90: it fits a 90 box that "AX" (100) would not.
    EXPECT_TRUE(fit("AV", 100, 100, {90, 200}).fits());
    EXPECT_FALSE(fit("AX", 100, 100, {90, 200}).fits());
    // Across a break, the pair is no pair: each line is its own letters' width.
    const LaidOutText laid = fit("A V", 100, 100, {60, 300});
    EXPECT_EQ(texts(laid), (std::vector<std::string>{"A", "V"}));
    EXPECT_FLOAT_EQ(laid.lines[1].width, 50);
}

TEST(TextLayout, AnyNumberForASizeEndsTheSearch) {
    // A million units down to ten crosses the range in a hundred steps and still fits.
    LaidOutText laid = fit("KEDI", 1e6f, 10, {100, 30});
    EXPECT_TRUE(laid.fits());
    EXPECT_GE(laid.size, 10);
    EXPECT_LE(laid.width(), 100);
    for (float broken : {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(), 0.0f, -5.0f}) {
        EXPECT_TRUE(fit("KEDI", broken, 10, {100, 30}).lines.empty()) << broken;
    }
    // A minimum that is no number falls back to the smallest size.
    laid = fit("Einstellungen", 20, std::numeric_limits<float>::quiet_NaN(), {10, 30});
    EXPECT_EQ(laid.size, 1);
    EXPECT_TRUE(laid.fits());
}

TEST(TextLayout, ALabelsMinimumIsItsOwnOrADefaultNeverAboveItsSize) {
    TextPart label;
    label.fontSize = 60;
    EXPECT_EQ(TextLayout::minSizeOf(label), 36);
    label.fontSize = 30;
    EXPECT_EQ(TextLayout::minSizeOf(label), 24);
    label.fontSize = 20;
    EXPECT_EQ(TextLayout::minSizeOf(label), 20);
    label.minSize = 12;
    EXPECT_EQ(TextLayout::minSizeOf(label), 12);
}

}  // namespace
}  // namespace lettrail
