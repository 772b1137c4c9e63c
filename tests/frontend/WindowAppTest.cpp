// The whole desktop app, offscreen: the game's requests to the device reach the window.

#include <SDL.h>

#include <gtest/gtest.h>

#include "frontend/window/DesktopOpener.h"
#include "frontend/window/WindowApp.h"
#include "platform/AppShell.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/PreferencesStore.h"
#include "platform/SceneManager.h"
#include "platform/TextEntry.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

// Runs the desktop app one step at a time and checks what the app and its engine report
// afterwards. The tests that open a window load the scene first, then push SDL events or call game
// operations, and a later step() is what makes those take effect. SDL's event queue is shared by
// the whole process, so the order of push and step decides which step sees an event. The link test
// needs no window, since the URL mapping is a static function.
TEST(WindowApp, QuitFromTheGameEndsTheLoopAfterThatFrame) {
    test::TempDir data;
    WindowOptions options;
    options.dataDir = data.path();
    options.screenshot = data.file("unused.png");  // offscreen, on the simulated clock
    options.scene = "Main";
    auto opened = WindowApp::open(options);
    // The skip returns from the test, so the result is not dereferenced below when opening failed.
    if (!opened) GTEST_SKIP() << "no SDL video, even offscreen: " << opened.error().message;
    WindowApp& app = *opened.value();
    ASSERT_TRUE(app.loadFirstScene());
    // This step shows the loop running beforehand, so the false below comes from the quit.
    EXPECT_TRUE(app.step());
    ASSERT_TRUE(app.engine().invokeOperation("GameButtonManager.quitYesMain"));
    EXPECT_FALSE(app.step()) << "the loop ends";
    EXPECT_TRUE(app.engine().prefs().hasKey("sessionStart"));
}

// A minimised window is a phone's hidden app: no frame runs, so the game's clock stands still,
// until it is restored. Losing the focus alone stops nothing.
TEST(WindowApp, TheClockStopsWhileTheWindowIsMinimised) {
    test::TempDir data;
    WindowOptions options;
    options.dataDir = data.path();
    options.screenshot = data.file("unused.png");
    options.scene = "Main";
    auto opened = WindowApp::open(options);
    if (!opened) GTEST_SKIP() << "no SDL video, even offscreen: " << opened.error().message;
    WindowApp& app = *opened.value();
    ASSERT_TRUE(app.loadFirstScene());
    // SDL_PushEvent gives 1 only when the event was queued; 0 means a filter dropped it, which
    // would leave later checks testing nothing.
    auto windowEvent = [](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    // Counts engine frames rather than steps: a suspended app still returns true from step() but
    // adds 0 here.
    auto framesOver = [&](int steps) {
        const std::uint64_t before = app.engine().frameCount();
        for (int i = 0; i < steps; ++i)
            EXPECT_TRUE(app.step());
        return app.engine().frameCount() - before;
    };
    EXPECT_EQ(framesOver(3), 3u);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(framesOver(3), 3u) << "a window behind another plays on";
    EXPECT_FALSE(app.suspended());

    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Read before the step that handles the minimise, so the comparison below also covers that
    // step: 10 steps, 0 frames.
    const double time = app.engine().time();
    EXPECT_EQ(framesOver(10), 0u);
    EXPECT_TRUE(app.suspended());
    EXPECT_EQ(app.engine().time(), time);
    EXPECT_FALSE(app.presented());

    windowEvent(SDL_WINDOWEVENT_RESTORED);
    // Two frames from two steps means the step that takes the restore event already runs a frame.
    EXPECT_EQ(framesOver(2), 2u);
    EXPECT_FALSE(app.suspended());
    EXPECT_GT(app.engine().time(), time);
}

TEST(WindowApp, MMutesEverySoundAndBringsItBack) {
    test::TempDir data;
    WindowOptions options;
    options.screenshot = data.file("unused.png");
    options.scene = "Main";
    auto opened = WindowApp::open(options);
    if (!opened) GTEST_SKIP() << "no SDL video, even offscreen: " << opened.error().message;
    WindowApp& app = *opened.value();
    ASSERT_TRUE(app.loadFirstScene());
    // Steps once after queueing the key, so the caller can check the result straight away.
    auto press = [&](SDL_Keycode key, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        app.step();
    };
    press(SDLK_m, KMOD_NONE);
    EXPECT_TRUE(app.muted());
    EXPECT_TRUE(app.engine().log().contains("lettrail: sound muted (M)"));
    // Sound is muted at this point, so a wrongly accepted Ctrl+M would show as unmuted.
    press(SDLK_m, KMOD_LCTRL);
    EXPECT_TRUE(app.muted()) << "Ctrl+M is not the mute key";
    press(SDLK_m, KMOD_NONE);
    EXPECT_FALSE(app.muted());

    // In a field it is a letter: a player's address may have one.
    ASSERT_TRUE(app.engine().invokeOperation("SaveLoadManager.openSavePanelKaydetArea"));
    app.step();
    GameObject* field = app.engine().scenes().activeScene()->find(
        "Canvas/panels/savePanel/Image/kaydetarea/InputField");
    ASSERT_NE(field, nullptr);
    // The focus request waits in the queue until the next step.
    app.engine().input().queue(Input::FocusField{field->handle()});
    app.step();
    // Without focus the M below would toggle the mute, and the last check would fail for another
    // reason.
    ASSERT_TRUE(app.engine().textEntry().focused());
    press(SDLK_m, KMOD_NONE);
    EXPECT_FALSE(app.muted());
}

TEST(DesktopOpener, StoreLinksBecomeTheStoreWebPageOthersStayAsTheyAre) {
    EXPECT_EQ(DesktopOpener::desktopUrl("market://details?id=app.lettrail.game"),
              "https://play.google.com/store/apps/details?id=app.lettrail.game");
    // The escapes and the empty body must come back byte for byte, with no second encoding.
    const std::string mail = "mailto:a@b.c?subject=Contact%20-%20Lettrail&body=";
    EXPECT_EQ(DesktopOpener::desktopUrl(mail), mail);
}

}  // namespace
}  // namespace lettrail
