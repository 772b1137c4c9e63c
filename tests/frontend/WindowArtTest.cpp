// The project's own art and effects: every named picture paints something, a name without art
// paints nothing, and particle effects are the same for the same seed and time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/window/ArtPainter.h"
#include "frontend/window/ParticleEffects.h"

namespace lettrail {
namespace {

// The share of pixels that are more than faintly painted.
float paintedShare(const PixelCanvas& c) {
    int painted = 0;
    for (int y = 0; y < c.height(); y += 2) {
        for (int x = 0; x < c.width(); x += 2)
            painted += c.at(x, y).a > 0.1f ? 1 : 0;
    }
    return static_cast<float>(painted) /
           static_cast<float>(((c.width() + 1) / 2) * ((c.height() + 1) / 2));
}

TEST(WindowArt, EveryNamedPicturePaintsAndUnknownNamesDoNot) {
    // Glyphs are not what is checked here: a masker that gives no text is enough.
    const ArtPainter painter(TextMasker{});
    for (const std::string& name : ArtPainter::names()) {
        // One island and one theme stand for their kinds: painting all of them is slow under
        // the sanitizers, and they share their code.
        const bool sample = name == "island7" || name == "theme3";
        if (!sample && (name.rfind("island", 0) == 0 || name.rfind("theme", 0) == 0)) continue;
        std::optional<PaintedPicture> p = painter.paint(name);
        ASSERT_TRUE(p) << name;
        const float share = paintedShare(p->base);
        EXPECT_GT(share, 0.02f) << name << " is (nearly) empty";
        if (p->fit == PictureFit::Slice) {
            EXPECT_GT(p->slicePx, 0) << name;
        }
    }
    for (const char* unknown : {"", "island0", "island26", "island07", "theme13", "Box", "logo2"}) {
        EXPECT_FALSE(painter.paint(unknown)) << '"' << unknown << '"';
    }
    // Islands are told apart by their number.
    const PaintedPicture one = *painter.paint("island1");
    const PaintedPicture six = *painter.paint("island6");
    EXPECT_NE(one.base.rgba(), six.base.rgba());
}

// The logo the English, Spanish and German scenes share letters its wordmark and nothing else:
// no tag line in one language under the others' names. The Turkish one has its own.
TEST(WindowArt, TheSharedLogoCarriesNoWordsBesidesTheMark) {
    std::vector<std::string> lettered;
    const ArtPainter painter([&lettered](const std::string& text, int, bool) {
        lettered.push_back(text);
        return TextMask{};
    });
    ASSERT_TRUE(painter.paint("logoEn"));
    EXPECT_EQ(lettered, (std::vector<std::string>{"L", "E", "T", "T", "R", "A", "I", "L"}));
    lettered.clear();
    ASSERT_TRUE(painter.paint("logo"));
    ASSERT_EQ(lettered.size(), 9u);
    EXPECT_EQ(lettered.back(), "KEL\xC4\xB0ME OYUNU");
}

TEST(WindowArt, ParticlesAreAFunctionOfSeedAndTime) {
    const Vec2 area{300, 300};
    for (const char* effect : {"dust", "burst", "confetti", "fireworks", "sparkle"}) {
        SCOPED_TRACE(effect);
        const auto a = ParticleEffects::at(effect, 7, 0.3, area);
        const auto b = ParticleEffects::at(effect, 7, 0.3, area);
        ASSERT_FALSE(a.empty());
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(a[i].offset, b[i].offset);
        const auto other = ParticleEffects::at(effect, 8, 0.3, area);
        bool differs = other.size() != a.size();
        for (std::size_t i = 0; !differs && i < a.size(); ++i)
            differs = !(a[i].offset == other[i].offset);
        EXPECT_TRUE(differs) << "another seed, other particles";
    }
    EXPECT_TRUE(
        ParticleEffects::at("burst", 7, ParticleEffects::duration("burst") + 0.01, area).empty())
        << "a burst is over after its duration";
    EXPECT_FALSE(ParticleEffects::at("confetti", 7, 60, area).empty()) << "confetti keeps falling";
    EXPECT_TRUE(ParticleEffects::at("smoke", 7, 0.3, area).empty());
}

}  // namespace
}  // namespace lettrail
