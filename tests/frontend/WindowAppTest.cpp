// The whole desktop app, offscreen: the game's requests to the device reach the window.

#include <gtest/gtest.h>

#include "frontend/window/DesktopOpener.h"
#include "frontend/window/WindowApp.h"
#include "platform/AppShell.h"
#include "platform/PreferencesStore.h"
#include "platform/SceneManager.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

// Checks that a quit requested inside the game stops the window's frame loop, and that links the
// game opens are turned into ones a desktop can handle.
TEST(WindowApp, QuitFromTheGameEndsTheLoopAfterThatFrame) {
    test::TempDir data;
    WindowOptions options;
    options.dataDir = data.path();
    options.screenshot = data.file("unused.png");  // offscreen, on the simulated clock
    options.scene = "Main";
    auto opened = WindowApp::open(options);
    if (!opened) GTEST_SKIP() << "no SDL video, even offscreen: " << opened.error().message;
    WindowApp& app = *opened.value();
    ASSERT_TRUE(app.loadFirstScene());
    // True means carry on, which shows that the false below comes from the quit operation.
    EXPECT_TRUE(app.step());
    ASSERT_TRUE(app.engine().invokeOperation("GameButtonManager.quitYesMain"));
    EXPECT_FALSE(app.step()) << "the loop ends";
    // Ending the loop does not tear the engine down; it lives as long as `opened`, so the stores
    // can still be read.
    EXPECT_TRUE(app.engine().prefs().hasKey("sessionStart"));
}

TEST(DesktopOpener, StoreLinksBecomeTheStoreWebPageOthersStayAsTheyAre) {
    // The query with the app's id is carried over unchanged; only what precedes it is replaced.
    EXPECT_EQ(DesktopOpener::desktopUrl("market://details?id=app.lettrail.game"),
              "https://play.google.com/store/apps/details?id=app.lettrail.game");
    const std::string mail = "mailto:a@b.c?subject=Contact%20-%20Lettrail&body=";
    EXPECT_EQ(DesktopOpener::desktopUrl(mail), mail);
}

}  // namespace
}  // namespace lettrail
