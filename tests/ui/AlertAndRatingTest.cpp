/*
 * Drives two panels of the running game through simulated frames: the alert that fades in and out
 * by itself, and the request to rate the game. The alert tests switch the panel on and sample its
 * opacity as time passes. The rating tests store progress, start the scene, press buttons by
 * operation name, then look at what is shown, what was stored and which address was opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/GlobalManager.h"
#include "i18n/LanguageTexts.h"
#include "platform/AppShell.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PreferencesStore.h"
#include "support/GameFixture.h"
#include "ui/AlertAnimator.h"
#include "ui/GameButtonManager.h"
#include "ui/RateUsManager.h"

namespace lettrail {
namespace {

// Keeps the scene's alert panel and its animator at hand. The panel is expected to be off when a
// test begins, so each test chooses the moment its clock starts.
class Alerts : public test::GameFixture {
protected:
    // The scene has to be playing before the panel can be looked up in it. The two frames at the
    // end let it settle before a test switches the alert on.
    void SetUp() override {
        play();
        alert = engine->scenes().activeScene()->find("Canvas/panels/gameAlertPanel");
        ASSERT_NE(alert, nullptr);
        animator = alert->behaviour<AlertAnimator>();
        ASSERT_NE(animator, nullptr);
        frames(2);
    }
    float opacity() const { return alert->group()->alpha; }
    // Asks whether the panel itself is switched on, which is separate from its opacity: it can be
    // on and fully transparent.
    bool on() const { return alert->activeSelf(); }

    GameObject* alert = nullptr;
    AlertAnimator* animator = nullptr;
};

TEST_F(Alerts, FadesInStaysAndSwitchesItselfOffAfterFiveSeconds) {
    EXPECT_FLOAT_EQ(opacity(), 0) << "invisible while off";
    alert->setActive(true);
    // Six frames are about 0.1 s, and the running times noted below include them: 0.1 + 0.5 + 2.3
    // = 2.9.
    frames(6);
    EXPECT_GT(opacity(), 0);
    EXPECT_LT(opacity(), 1) << "fading in";
    // mFaded turns true with the fade-in and false again with the fade-out, so it tells the
    // direction, not whether the panel is visible.
    EXPECT_TRUE(animator->mFaded);
    seconds(0.5);
    EXPECT_FLOAT_EQ(opacity(), 1);
    seconds(2.3);  // 2.9 s
    EXPECT_FLOAT_EQ(opacity(), 1);
    seconds(0.3);  // 3.2 s
    EXPECT_LT(opacity(), 1) << "fading out from 3 s";
    EXPECT_FALSE(animator->mFaded);
    seconds(0.4);  // 3.6 s
    EXPECT_FLOAT_EQ(opacity(), 0);
    EXPECT_TRUE(on()) << "still on until 5 s";
    seconds(1.3);  // 4.9 s
    EXPECT_TRUE(on());
    seconds(0.2);  // 5.1 s
    EXPECT_FALSE(on());
    EXPECT_FLOAT_EQ(opacity(), 0);
}

TEST_F(Alerts, SwitchedOffAndOnAgainStartsOverFromInvisible) {
    alert->setActive(true);
    seconds(1);
    alert->setActive(false);
    frames(1);
    EXPECT_FLOAT_EQ(opacity(), 0);
    alert->setActive(true);
    frames(2);
    EXPECT_LT(opacity(), 0.5f) << "fades in again from nothing";
    // Had the clock run on from the first switch-on, it would stand near 3.8 s here and the alert
    // would have faded out.
    seconds(2.8);
    EXPECT_FLOAT_EQ(opacity(), 1) << "its full 3 seconds, counted from the second switch-on";
    seconds(2.2);  // 5.03 s after the second switch-on
    EXPECT_FALSE(on());
}

TEST_F(Alerts, SwitchingOnAnAlertThatIsOnChangesNothing) {
    alert->setActive(true);
    seconds(2);
    // Neither a second switch-on nor a new alert message may restart the clock; a restart at 2 s
    // would keep the panel on until 7 s.
    alert->setActive(true);
    GlobalManager::instance()->showGameAlert("", "", "again");
    seconds(2.9);  // 4.9 s after the first
    EXPECT_TRUE(on());
    seconds(0.2);
    EXPECT_FALSE(on()) << "off 5 s after the first switch-on";
}

TEST_F(Alerts, ZeroDurationShowsAtOnce) {
    // Duration is the length of the fades only. At zero both are immediate, while the start of the
    // fade-out at 3 s and the switch-off at 5 s stay where they were.
    animator->duration = 0;
    alert->setActive(true);
    frames(1);
    EXPECT_FLOAT_EQ(opacity(), 1);
    seconds(3.1);
    EXPECT_FLOAT_EQ(opacity(), 0);
    EXPECT_TRUE(on());
}

/// The rating panel at a scene start with stored progress of the test's choosing.
class Rating : public test::GameFixture {
protected:
    /// Starts the Turkish scene as the `sessionStart`-th start on island `island`.
    void startAt(int island, int sessionStart, bool rated = false) {
        // Preferences exist only after boot and are read when the scene starts, so they are
        // written between the two.
        boot();
        engine->prefs().setInt("currentIslandNoTR", island);
        // The start made by play() is itself counted, so storing 5 makes it the sixth.
        engine->prefs().setInt("sessionStart", sessionStart - 1);
        // Written only when asked for, and not cleared otherwise: a stored rating survives into
        // later starts of the same test.
        if (rated) engine->prefs().setInt("rateus", 1);
        play();
        // Looked up again on each start, as a test may start several scenes.
        rate = engine->scenes()
                   .activeScene()
                   ->find("Canvas/panels/rateUsPanel")
                   ->behaviour<RateUsManager>();
        ASSERT_NE(rate, nullptr);
    }
    bool shown() {
        // A panel that is on beneath a parent that is off does not count as shown.
        GameObject* o = engine->scenes().activeScene()->find("Canvas/panels/rateUsPanel");
        return o && o->activeInHierarchy();
    }
    void press(const std::string& operation) {
        ASSERT_TRUE(engine->invokeOperation(operation)) << operation;
        frames(1);
    }
    float starAlpha(int n) {
        return engine->scenes()
            .activeScene()
            ->find("Canvas/panels/rateUsPanel/stars/star" + std::to_string(n))
            ->image()
            ->color.a;
    }
    const std::vector<std::string>& urls() { return engine->shell().openedUrls(); }
    RateUsManager* rate = nullptr;
};

TEST_F(Rating, OffersItselfEveryThirdStartFromIslandTwoUntilRated) {
    struct Case {
        int island, sessionStart;
        bool rated, shown;
    };
    // Starts 6 and 9 are multiples of three and offer the panel from island 2 on; 7 and 8 do not.
    // Island 1 is refused even on starts 3 and 6. The rated case comes last because its mark would
    // silence the ones after it.
    for (Case c : {Case{1, 3, false, false}, Case{1, 6, false, false}, Case{2, 6, false, true},
                   Case{2, 7, false, false}, Case{2, 8, false, false}, Case{3, 9, false, true},
                   Case{3, 9, true, false}}) {
        SCOPED_TRACE("island " + std::to_string(c.island) + " start " +
                     std::to_string(c.sessionStart) + (c.rated ? " rated" : ""));
        startAt(c.island, c.sessionStart, c.rated);
        EXPECT_EQ(perm().sessionStart, c.sessionStart);
        EXPECT_EQ(shown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(text("Canvas/panels/rateUsPanel/rateUsTitle"), texts::getRateUsTitle("Main"));
            EXPECT_EQ(text("Canvas/panels/rateUsPanel/sureButton/sureText"), "EVET");
        }
    }
}

TEST_F(Rating, LaterSilencesItOnlyUntilTheNextStart) {
    startAt(3, 9);
    ASSERT_TRUE(shown());
    // Closing sets rateUsClicked but leaves the stored rateus at 0, so start 12, the next multiple
    // of three, offers the panel again.
    press("RateUsManager.closeIt");
    EXPECT_FALSE(shown());
    EXPECT_TRUE(perm().rateUsClicked);
    EXPECT_EQ(engine->prefs().getInt("rateus", 0), 0);
    startAt(3, 12);
    EXPECT_TRUE(shown());
}

TEST_F(Rating, LowRatingMailsSupportAndNeverAsksAgain) {
    startAt(2, 6);
    press("RateUsManager.clickButton3");
    EXPECT_EQ(rate->lastClicked, 3);
    // Choosing star 3 lights stars 1 to 3 and dims 4 and 5.
    for (int n = 1; n <= 5; ++n)
        EXPECT_FLOAT_EQ(starAlpha(n), n <= 3 ? 1.0f : RateUsManager::kDimmed) << n;
    press("RateUsManager.rateIt");
    EXPECT_FALSE(shown());
    ASSERT_EQ(urls().size(), 1u);
    EXPECT_EQ(urls()[0], "mailto:destek@lettrail.app?subject=Contact%20-%20Lettrail&body=");
    EXPECT_EQ(engine->prefs().getInt("rateus", 0), 1);
    // Start 9 would be due on island 2, so only the stored rating can be what keeps the panel
    // away.
    startAt(2, 9);
    EXPECT_FALSE(shown()) << "rated: never by itself again";
}

TEST_F(Rating, ConfirmWithoutAStarOrWithFourOpensTheStorePage) {
    // The empty string stands for confirming without touching a star, which is treated like four
    // or five.
    for (const char* before : {"", "RateUsManager.clickButton4", "RateUsManager.clickButton5"}) {
        SCOPED_TRACE(before);
        startAt(2, 6);
        if (*before) press(before);
        press("RateUsManager.rateIt");
        EXPECT_FALSE(shown());
        // One address per round, although the rounds share a test: each start begins with an empty
        // list.
        ASSERT_EQ(urls().size(), 1u);
        EXPECT_EQ(urls()[0], "market://details?id=app.lettrail.game");
        EXPECT_EQ(engine->prefs().getInt("rateus", 0), 1);
        EXPECT_TRUE(perm().rateUsClicked);
        // Without this the next round would count as rated and the panel would not open.
        engine->prefs().deleteKey("rateus");
    }
}

TEST_F(Rating, FromSettingsItOpensWithItsRealTexts) {
    for (const char* scene : {"Main", "MainEN", "MainES", "MainDE"}) {
        SCOPED_TRACE(scene);
        boot();
        play(scene);
        // The panel must not have offered itself, or the presses below would prove nothing about
        // the way through settings.
        ASSERT_FALSE(shown());
        press("GameButtonManager.openSettings");
        // Opening the panel from settings must also close settings, so that the two do not
        // overlap.
        press("GlobalManager.showRateUs");
        EXPECT_TRUE(shown());
        EXPECT_FALSE(engine->scenes().activeScene()->find("Canvas/panels/settings")->activeSelf());
        EXPECT_EQ(text("Canvas/panels/rateUsPanel/rateUsTitle"), texts::getRateUsTitle(scene));
        EXPECT_EQ(text("Canvas/panels/rateUsPanel/rateUsText"), texts::getRateUsText(scene));
        EXPECT_EQ(text("Canvas/panels/rateUsPanel/sureButton/sureText"), texts::getSure(scene));
        EXPECT_EQ(text("Canvas/panels/rateUsPanel/laterButton/laterText"), texts::getLater(scene));
    }
}

}  // namespace
}  // namespace lettrail
