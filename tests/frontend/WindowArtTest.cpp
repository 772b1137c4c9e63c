// The project's own art and effects: every named picture paints something, a name without art
// paints nothing, and particle effects are the same for the same seed and time.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "board/TutorialManager.h"
#include "frontend/window/ArtPainter.h"
#include "frontend/window/ParticleEffects.h"
#include "frontend/window/Screenshot.h"
#include "game/Managers.h"
#include "support/WindowFixture.h"
#include "ui/GameButtonManager.h"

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

// The tutorial hand stands beside its box with the picture's corner at the box's corner (or its
// edge's middle at the box's edge's middle) that TutorialManager puts there: the glove's
// fingertip must lie in that corner of its picture, or the hand would point at nothing.
TEST(WindowArt, TheTurnedHandsFingertipIsInThePicturesCornerAtItsBox) {
    const ArtPainter painter(TextMasker{});
    const struct {
        const char* name;
        float cornerX;  // 0 left, 1 right, 0.5 the middle
        float cornerY;  // 0 top, 1 bottom
    } hands[] = {{"handBeside", 0, 0},      {"handBesideLeft", 1, 0},      {"hand", 0.5f, 0},
                 {"handBesideAbove", 0, 1}, {"handBesideAboveLeft", 1, 1}, {"handAbove", 0.5f, 1}};
    for (const auto& h : hands) {
        SCOPED_TRACE(h.name);
        std::optional<PaintedPicture> p = painter.paint(h.name);
        ASSERT_TRUE(p);
        const PixelCanvas& c = p->base;
        // The glove's pixel nearest the corner (its shadow is fainter than half).
        float best = 1e9f, tipX = 0, tipY = 0;
        for (int y = 0; y < c.height(); ++y) {
            for (int x = 0; x < c.width(); ++x) {
                if (c.at(x, y).a < 0.5f) continue;
                const float fx = static_cast<float>(x) / static_cast<float>(c.width());
                const float fy = static_cast<float>(y) / static_cast<float>(c.height());
                const float d = std::abs(fx - h.cornerX) + std::abs(fy - h.cornerY);
                if (d >= best) continue;
                best = d;
                tipX = fx;
                tipY = fy;
            }
        }
        EXPECT_LT(std::abs(tipX - h.cornerX), 0.12f) << "the fingertip is " << tipX << " across";
        EXPECT_LT(std::abs(tipY - h.cornerY), 0.12f) << "the fingertip is " << tipY << " down";
    }
}

// TutorialManager keeps the word clear of the glove by the part of the picture it reckons the
// glove covers: every pixel the glove or its shadow paints lies in that part, and the part is
// no larger than the painting (or the hand would avoid boxes it does not cover).
TEST(WindowArt, TheHandsGloveLiesWhereTheTutorialReckonsIt) {
    const ArtPainter painter(TextMasker{});
    using Side = TutorialManager::Side;
    for (Side side : {Side::LowerRight, Side::LowerLeft, Side::Below, Side::UpperRight,
                      Side::UpperLeft, Side::Above}) {
        SCOPED_TRACE(TutorialManager::pictureOf(side));
        std::optional<PaintedPicture> p = painter.paint(TutorialManager::pictureOf(side));
        ASSERT_TRUE(p);
        const PixelCanvas& c = p->base;
        const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
        // In pixels, y down.
        const TutorialManager::Area share = TutorialManager::gloveShare(side);
        const float left = share.left * w, right = share.right * w;
        const float top = (1 - share.top) * h, bottom = (1 - share.bottom) * h;
        float paintedLeft = w, paintedRight = 0, paintedTop = h, paintedBottom = 0;
        int outside = 0;
        for (int y = 0; y < c.height(); ++y) {
            for (int x = 0; x < c.width(); ++x) {
                // What a window's eight bits would still show.
                if (c.at(x, y).a < 0.5f / 255) continue;
                const float fx = static_cast<float>(x), fy = static_cast<float>(y);
                if (fx < left || fx + 1 > right || fy < top || fy + 1 > bottom) ++outside;
                paintedLeft = std::min(paintedLeft, fx);
                paintedRight = std::max(paintedRight, fx + 1);
                paintedTop = std::min(paintedTop, fy);
                paintedBottom = std::max(paintedBottom, fy + 1);
            }
        }
        EXPECT_EQ(outside, 0) << "pixels of the glove outside the part reckoned";
        EXPECT_LE(paintedLeft - left, 2.0f);
        EXPECT_LE(right - paintedRight, 2.0f);
        EXPECT_LE(paintedTop - top, 2.0f);
        EXPECT_LE(bottom - paintedBottom, 2.0f);
    }
}

class WindowTutorialHand : public test::WindowFixture {
protected:
    int windowWidth() const override { return 360; }
};

// WCAG 2: the relative luminance of a pixel and the contrast of two luminances.
float luminance(const std::uint8_t* px) {
    auto lin = [](std::uint8_t v) {
        const float c = static_cast<float>(v) / 255;
        return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(px[0]) + 0.7152f * lin(px[1]) + 0.0722f * lin(px[2]);
}
float contrast(float a, float b) {
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

// The first level of each packaged level file, as a new player meets it, and a word that folds
// round on itself (an S and a hook, SWEEP): every letter of the word the hand demonstrates stays
// readable in every frame of the glide. Where the glove can keep clear of the word (the packaged
// first levels' straight rows) no pixel of the word's boxes changes with the hand; where it
// cannot, the veiled glove keeps the letters it passes over at 4.5 : 1 or more against their
// boxes' faces.
TEST_F(WindowTutorialHand, EveryLetterOfTheDemonstratedWordStaysReadable) {
    // S W E      SWEEP: 00 01 02 12 11, a hook the glove must cross
    // A P E      ABCD:  10 20 21 22
    // B C D
    LevelCatalog folded = test::smallCatalog(1, 3);
    TheGrid hook;
    hook.theGrid = {{"S", "W", "E"}, {"A", "P", "E"}, {"B", "C", "D"}};
    hook.lettrails = {Lettrails{"SWEEP", "SWEEP", {"00", "01", "02", "12", "11"}, ""},
                      Lettrails{"ABCD", "ABCD", {"10", "20", "21", "22"}, ""}};
    folded[1][0].levelarea = LevelFileCodec::gridJson(hook);
    folded[1][0].kelimeCount = 2;
    const struct {
        const char* scene;
        const char* lang;
        bool packaged;
    } levels[] = {{"Main", "TR", true},
                  {"MainDE", "DE", true},
                  {"MainEN", "EN", true},
                  {"MainES", "ES", true},
                  {"Main", "TR", false}};
    int crossed = 0;
    for (const auto& level : levels) {
        SCOPED_TRACE(std::string(level.lang) + (level.packaged ? " packaged" : " folded"));
        const std::string file = std::string("data") + level.lang + ".json";
        if (level.packaged)
            std::filesystem::remove(assets.file(file));
        else
            assets.write(file, test::levelFile(folded));
        Managers& g = play(level.scene);
        g.gameButtonManager->startGame();
        TutorialManager& tutorial = *g.tutorialManager;
        GameObject& hand = *tutorial.hand.get();
        for (int frame = 0; frame < 6 * 60 && !hand.activeSelf(); ++frame)
            frames(1);
        ASSERT_TRUE(hand.activeSelf());
        ASSERT_FALSE(g.board->currentWords.empty());
        const bool untouched = !tutorial.placement().crosses;
        crossed += untouched ? 0 : 1;
        if (!level.packaged) {
            EXPECT_FALSE(untouched) << "the glove cannot keep clear of a hook";
        }
        std::vector<PixelRect> word;
        for (const std::string& name : g.board->currentWords.front().mapList) {
            GameObject* b = g.board->spawnArea->find(name);
            ASSERT_NE(b, nullptr) << name;
            word.push_back(renderer->view().toPixels(b->worldPosition(), b->worldSize()));
        }
        auto draw = [&] {
            renderer->draw(*engine->scenes().activeScene(), engine->time());
            auto pixels = readPixels(window->renderer());
            EXPECT_TRUE(pixels) << (pixels ? "" : pixels.error().message);
            return pixels ? pixels.value() : RgbaImage{};
        };
        const int glide = static_cast<int>(word.size() * TutorialManager::kBoxSeconds * 60) + 2;
        float lowest = 100;
        int changedFrames = 0;
        for (int frame = 0; frame <= glide; frame += 3) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const RgbaImage shown = draw();
            hand.setActive(false);
            const RgbaImage bare = draw();
            hand.setActive(true);
            bool changed = false;
            for (const PixelRect& r : word) {
                // The ink and the face of the letter as they are without the hand, and where the
                // hand changes them.
                float ink = 0, face = 0;
                int inks = 0, faces = 0;
                for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
                    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
                        const std::uint8_t* a = shown.at(x, y);
                        const std::uint8_t* b = bare.at(x, y);
                        if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) continue;
                        changed = true;
                        const float was = luminance(b);
                        if (was < 0.1f) ink += luminance(a), ++inks;
                        if (was > 0.8f) face += luminance(a), ++faces;
                    }
                }
                if (inks > 0 && faces > 0)
                    lowest = std::min(lowest, contrast(ink / inks, face / faces));
            }
            EXPECT_FALSE(untouched && changed) << "the hand changes a box of its word";
            changedFrames += changed ? 1 : 0;
            frames(3);
        }
        if (!untouched) {
            EXPECT_GT(changedFrames, 0) << "the glove crosses the folded word";
            EXPECT_GE(lowest, 4.5f) << "a letter under the veiled glove no longer reads";
        }
        g.gameButtonManager->backFromGameArea();
    }
    EXPECT_GT(crossed, 0) << "the veiled glove was looked at";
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
