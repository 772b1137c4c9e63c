// The window's picture of a real board, drawn offscreen by SDL's software renderer: a drag
// made with the pointer (as the mouse or a finger would) paints the boxes it crosses in the
// selection colour, and nothing else.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "board/LetterControl.h"
#include "frontend/window/ArtLibrary.h"
#include "frontend/window/PointerRouter.h"
#include "frontend/window/SceneRenderer.h"
#include "frontend/window/Screenshot.h"
#include "frontend/window/SdlWindow.h"
#include "frontend/window/TextCache.h"
#include "support/GameFixture.h"

namespace lettrail {
namespace {

class WindowRender : public test::GameFixture {
protected:
    void SetUp() override {
        auto opened = SdlWindow::open(WindowConfig{
            .width = 270, .height = 480, .offscreen = true, .software = true, .vsync = false});
        if (!opened) GTEST_SKIP() << "no SDL video, even offscreen: " << opened.error().message;
        window = std::move(opened.value());
        auto text = TextCache::open(window->renderer());
        ASSERT_TRUE(text) << text.error().message;
        fonts = std::move(text.value());
        TextCache& cache = *fonts;
        art = std::make_unique<ArtLibrary>(
            window->renderer(), ArtPainter([&cache](const std::string& s, int size, bool bold) {
                return cache.mask(s, size, bold);
            }));
        renderer = std::make_unique<SceneRenderer>(window->renderer(), *art, *fonts);
    }
    void TearDown() override {
        // The engine's scene goes before the textures and SDL.
        engine.reset();
        renderer.reset();
        art.reset();
        fonts.reset();
        window.reset();
    }

    GameObject& box(const std::string& name) {
        GameObject* b =
            engine->scenes().activeScene()->find("Canvas/gameArea/board/spawnarea/" + name);
        EXPECT_NE(b, nullptr) << name;
        return *b;
    }
    RgbaImage draw() {
        renderer->draw(*engine->scenes().activeScene(), engine->time());
        auto pixels = readPixels(window->renderer());
        EXPECT_TRUE(pixels) << (pixels ? "" : pixels.error().message);
        return pixels ? pixels.value() : RgbaImage{};
    }
    // The pixel at a point of the box's face: the upper-left part, clear of its letter.
    const std::uint8_t* faceOf(const RgbaImage& image, GameObject& b) {
        const Vec2 size = b.worldSize();
        const Vec2 at = b.worldPosition() + Vec2{-0.33f * size.x, 0.33f * size.y};
        const Vec2 px = renderer->view().toPixels(at);
        return image.at(static_cast<int>(px.x), static_cast<int>(px.y));
    }

    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<TextCache> fonts;
    std::unique_ptr<ArtLibrary> art;
    std::unique_ptr<SceneRenderer> renderer;
};

::testing::AssertionResult near(const std::uint8_t* px, int r, int g, int b, int tolerance) {
    if (std::abs(px[0] - r) <= tolerance && std::abs(px[1] - g) <= tolerance &&
        std::abs(px[2] - b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel " << int(px[0]) << "," << int(px[1]) << "," << int(px[2]) << " is not near "
           << r << "," << g << "," << b;
}

bool whitish(const std::uint8_t* px) {
    return px[0] > 225 && px[1] > 225 && px[2] > 225;
}

TEST_F(WindowRender, DraggingAcrossTwoBoxesPaintsExactlyThoseInTheSelectionColour) {
    play();
    engine->invokeOperation("GameButtonManager.startGame");
    seconds(3);  // the boxes drop and settle
    GameObject& first = box("00");
    GameObject& second = box("01");
    GameObject& third = box("02");

    PointerRouter pointer(engine->input());
    GameObject& root = engine->scenes().activeScene()->root();
    pointer.press(root, first.worldPosition());
    frames(1);
    pointer.move(root, second.worldPosition());
    frames(1);

    const RgbaImage image = draw();
    ASSERT_GT(image.width, 0);
    constexpr int kTolerance = 24;
    const Color sel = LetterControl::kSelected;
    const int r = static_cast<int>(sel.r * 255 + 0.5f), g = static_cast<int>(sel.g * 255 + 0.5f),
              b = static_cast<int>(sel.b * 255 + 0.5f);
    EXPECT_TRUE(near(faceOf(image, first), r, g, b, kTolerance)) << "the box the drag began on";
    EXPECT_TRUE(near(faceOf(image, second), r, g, b, kTolerance)) << "the box it moved onto";
    EXPECT_TRUE(whitish(faceOf(image, third))) << "a box the drag never reached";

    // The sky above the board is neither a box at rest nor a selected one.
    const Vec2 sky =
        renderer->view().toPixels(second.worldPosition() + Vec2{0, 4 * second.worldSize().y});
    const std::uint8_t* background = image.at(static_cast<int>(sky.x), static_cast<int>(sky.y));
    EXPECT_FALSE(whitish(background));
    EXPECT_FALSE(near(background, r, g, b, kTolerance));

    // Lifting the finger ends the selection: the boxes are white again on the next frame.
    pointer.release(root, second.worldPosition());
    frames(1);
    const RgbaImage after = draw();
    EXPECT_TRUE(whitish(faceOf(after, first)));
    EXPECT_TRUE(whitish(faceOf(after, second)));
}

}  // namespace
}  // namespace lettrail
