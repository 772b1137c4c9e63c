#pragma once
// WindowFixture: a game scene (GameFixture) with the window's renderer drawing it offscreen in
// SDL's software renderer, so a test reads the very pixels a player would see. Skips the test
// where SDL has no video at all.

#include <memory>

#include "frontend/window/ArtLibrary.h"
#include "frontend/window/SceneRenderer.h"
#include "frontend/window/SdlWindow.h"
#include "frontend/window/TextCache.h"
#include "support/GameFixture.h"

namespace lettrail::test {

class WindowFixture : public GameFixture {
protected:
    /// The window's width in pixels.
    virtual int windowWidth() const { return 540; }
    /// Its height: the phone's 9 : 16 unless a test wants a wider window.
    virtual int windowHeight() const { return windowWidth() * 16 / 9; }
    void SetUp() override {
        auto opened = SdlWindow::open(WindowConfig{.width = windowWidth(),
                                                   .height = windowHeight(),
                                                   .offscreen = true,
                                                   .software = true,
                                                   .vsync = false});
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

    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<TextCache> fonts;
    std::unique_ptr<ArtLibrary> art;
    std::unique_ptr<SceneRenderer> renderer;
};

}  // namespace lettrail::test
