// The simulated ads in the window, pressed as a player presses them.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "frontend/window/AdOverlay.h"
#include "frontend/window/CanvasView.h"
#include "frontend/window/WindowApp.h"
#include "game/GlobalManager.h"
#include "platform/SceneManager.h"
#include "platform/sdk/SimulatedAdMediationSdk.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

// Feeds synthetic mouse and touch events through SDL's queue into an offscreen WindowApp and
// watches how a rewarded ad and the game share them. The helpers turn scene coordinates into
// window ones and only queue events; nothing reacts until a test calls step(). The fixture opens
// the app, loads the English menu and runs a few frames, so tests begin with a live GlobalManager.
void pressAt(Vec2 ui, int width, int height) {
    const Vec2 px = CanvasView(width, height).toPixels(ui);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(px.x);
        e.button.y = static_cast<Sint32>(px.y);
        SDL_PushEvent(&e);
    }
}

// The window app on the English menu, a few frames in, its simulated ads at hand.
class WindowAds : public ::testing::Test {
protected:
    // GTEST_SKIP and the ASSERT macros return from here, and googletest then leaves out the test
    // body, so tests may use window and g unchecked.
    void SetUp() override {
        options.dataDir = data.path();
        options.screenshot = data.file("unused.png");
        options.scene = "MainEN";
        auto opened = WindowApp::open(options);
        if (!opened) GTEST_SKIP() << "no SDL video, even offscreen: " << opened.error().message;
        window = std::move(opened.value());
        ASSERT_TRUE(window->loadFirstScene());
        for (int i = 0; i < 5; ++i)
            window->step();
        g = GlobalManager::instance();
        ASSERT_NE(g, nullptr);
    }
    SimulatedAdMediationSdk& ads() {
        // The cast to a reference throws std::bad_cast if the engine runs on another SDK, so a
        // wrong setup fails at once.
        return dynamic_cast<SimulatedAdMediationSdk&>(window->engine().adMediation());
    }

    // Members are destroyed in reverse order: the window goes before the directory its data lives
    // in. g is only borrowed from the running game.
    test::TempDir data;
    WindowOptions options;
    std::unique_ptr<WindowApp> window;
    GlobalManager* g = nullptr;
};

TEST_F(WindowAds, AVideoOnScreenTakesEveryPressAndItsCloseButtonEndsItUnpaid) {
    WindowApp& app = *window;
    // The local variable hides the method of the same name, hence the this->.
    auto& ads = this->ads();
    const int before = g->permData->diamonds;
    g->videoAd();
    app.step();
    ASSERT_TRUE(ads.unit(AdFormat::Rewarded).showing());

    // The play button of the menu lies under the overlay: the press stays with the ad.
    pressAt({0, 0}, options.width, options.height);
    app.step();
    EXPECT_TRUE(ads.unit(AdFormat::Rewarded).showing());
    pressAt(AdOverlay::kCloseCentre, options.width, options.height);
    app.step();
    EXPECT_FALSE(ads.unit(AdFormat::Rewarded).showing());
    // Leaves a few frames for a late reward to arrive before the balance is compared.
    for (int i = 0; i < 5; ++i)
        app.step();
    EXPECT_EQ(g->permData->diamonds, before) << "closed before its end";
}

// SDL gives touch positions as fractions of the window, unlike the mouse's pixels. In a 540 by 960
// window, UI {-400, -700} is pixel (70, 830) and is sent as about (0.13, 0.86).
void finger(Uint32 type, SDL_FingerID id, Vec2 ui, int width, int height) {
    const Vec2 px = CanvasView(width, height).toPixels(ui);
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = px.x / static_cast<float>(width);
    e.tfinger.y = px.y / static_cast<float>(height);
    SDL_PushEvent(&e);
}

// A finger that was down when an ad came and lifted on it leaves the game answering the next
// finger once the ad is closed.
TEST_F(WindowAds, AFingerLiftedOnAnAdLeavesTheGameAnsweringTheNext) {
    WindowApp& app = *window;
    auto& ads = this->ads();
    GameObject* play = app.engine().scenes().activeScene()->find("Canvas/mainMenu/playButton");
    GameObject* board = app.engine().scenes().activeScene()->find("Canvas/gameArea");
    ASSERT_TRUE(play && board);
    // find returns inactive objects as well, so the hidden board can be held now and checked for
    // having opened at the end.
    ASSERT_FALSE(board->activeSelf());

    finger(SDL_FINGERDOWN, 1, {-400, -700}, options.width, options.height);
    // Each stage needs its own frame: the finger has to be down before the ad is requested, and
    // the ad up before the finger lifts.
    app.step();
    g->videoAd();
    app.step();
    ASSERT_TRUE(ads.unit(AdFormat::Rewarded).showing());
    finger(SDL_FINGERUP, 1, {-400, -700}, options.width, options.height);
    app.step();
    pressAt(AdOverlay::kCloseCentre, options.width, options.height);
    app.step();
    ASSERT_FALSE(ads.unit(AdFormat::Rewarded).showing());

    finger(SDL_FINGERDOWN, 2, play->worldPosition(), options.width, options.height);
    finger(SDL_FINGERUP, 2, play->worldPosition(), options.width, options.height);
    for (int i = 0; i < 5; ++i)
        app.step();
    EXPECT_TRUE(board->activeSelf()) << "the play button answered the new finger";
}

}  // namespace
}  // namespace lettrail
