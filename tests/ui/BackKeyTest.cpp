// The back key acts on the topmost thing the player sees, as each panel of the scene declares
// it: one case per declared panel (open it, press back: what shows, what has the focus), and
// what happens with no panel, under a full-screen ad and with a field being typed into.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/GlobalManager.h"
#include "platform/Input.h"
#include "platform/Panels.h"
#include "platform/PreferencesStore.h"
#include "platform/Scene.h"
#include "platform/TextEntry.h"
#include "platform/sdk/SimulatedAdMediationSdk.h"
#include "support/GameFixture.h"
#include "ui/SaveLoadManager.h"

namespace lettrail {
namespace {

constexpr const char* kPanels = "Canvas/panels/";
constexpr const char* kQuit = "Canvas/panels/quitpanel";
constexpr const char* kQuitMain = "Canvas/panels/quitpanelMain";
constexpr const char* kSettings = "Canvas/panels/settings";
constexpr const char* kSaveField = "Canvas/panels/savePanel/Image/kaydetarea/InputField";

// Presses and operations are each followed by one frame, so a test can look at the result straight
// after the helper returns. The fixture's members are made public here because the table's lambdas
// are not members of this class and work on a reference to it.
class BackKey : public test::GameFixture {
public:
    // The table's cases drive the game through these.
    using GameFixture::find;
    using GameFixture::seconds;
    using GameFixture::typeInto;
    void back() {
        // The key goes through the input queue like a real press, and takes effect in the frame
        // that follows.
        engine->input().queue(Input::BackKey{});
        frames(1);
    }
    void call(const std::string& operation) {
        // A failed assertion leaves this helper, not the test that called it. The test runs on,
        // and the failure is still reported.
        ASSERT_TRUE(engine->invokeOperation(operation)) << operation;
        frames(1);
    }
    void show(const std::string& path) {
        GameObject* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        // Switches the object on directly, without the operation the game opens it with. Anything
        // that operation would also do, such as hiding another panel, does not happen.
        o->setActive(true);
        frames(1);
    }
    /// The board, touches allowed.
    void onBoard() {
        // Starting the game does not allow touches at once, so three seconds are run before the
        // test goes on.
        call("GameButtonManager.startGame");
        seconds(3);
    }
    std::string topmost() {
        // Gives the object's name, not its path, and an empty string when no panel is up. The
        // expected values in the table are names for that reason.
        GameObject* top = panels::topmost(engine->scenes().activeScene()->root());
        return top ? top->name() : "";
    }
    /// Every object of the scene that declares itself a panel, by path.
    std::set<std::string> declaredPanels() {
        // Hidden panels are collected too, since the walk does not ask whether an object is
        // active. The root's own name stays out of the paths, so they begin with "Canvas" and can
        // be compared with the table as they are.
        std::set<std::string> out;
        std::function<void(const GameObject&, const std::string&)> walk =
            [&](const GameObject& o, const std::string& path) {
                if (o.panel()) out.insert(path);
                for (std::size_t i = 0; i < o.childCount(); ++i) {
                    const GameObject& c = *o.child(i);
                    walk(c, path.empty() ? c.name() : path + "/" + c.name());
                }
            };
        walk(engine->scenes().activeScene()->root(), "");
        return out;
    }
};

// Covers the scene's panels from both sides: each row is opened and tested, and afterwards each
// panel declared in the scene must have had a row. Adding a panel to the scene without adding a
// row here fails the test.
TEST_F(BackKey, ActsOnTheTopmostPanelAsTheSceneDeclaresIt) {
    struct Case {
        const char* panel;  // the declared panel, its path
        std::function<void(BackKey&)> open;
        std::vector<const char*> shownAfter;   // what the back key leaves shown
        std::vector<const char*> hiddenAfter;  // and what it leaves hidden
        const char* topAfter;                  // the topmost panel then ("" none)
    };
    // A board panel: the back key asks whether to leave, above the panel, which stays.
    auto boardPanel = [](const char* path) {
        // Board panels share one outcome, so only the path differs between their rows. The level
        // is started first because the in-game confirmation is expected, not the one of the main
        // menu.
        return Case{path,
                    [path](BackKey& t) {
                        t.onBoard();
                        t.show(path);
                    },
                    {path, kQuit, "Canvas/gameArea"},
                    {kQuitMain},
                    "quitpanel"};
    };
    const std::vector<Case> cases = {
        boardPanel("Canvas/panels/endLevelPanel"),
        boardPanel("Canvas/panels/endSetPanel"),
        boardPanel("Canvas/panels/chestArea"),
        boardPanel("Canvas/panels/islandArea"),
        boardPanel("Canvas/panels/endGameArea"),
        boardPanel("Canvas/panels/toplaPanel"),
        boardPanel("Canvas/panels/toplaAdsPanel"),
        boardPanel("Canvas/panels/toplaHazinePanel"),
        boardPanel("Canvas/gameArea/deadEndPanel"),
        {"Canvas/panels/gameAlertPanel",
         [](BackKey& t) { t.show("Canvas/panels/gameAlertPanel"); },
         {"Canvas/mainMenu"},
         {"Canvas/panels/gameAlertPanel", kQuitMain},
         ""},
        {"Canvas/panels/rateUsPanel",
         [](BackKey& t) { t.show("Canvas/panels/rateUsPanel"); },
         {"Canvas/mainMenu"},
         {"Canvas/panels/rateUsPanel", kSettings, kQuitMain},
         ""},
        {"Canvas/panels/settings",
         [](BackKey& t) { t.call("GameButtonManager.openSettings"); },
         {"Canvas/mainMenu"},
         {kSettings, kQuitMain},
         ""},
        {"Canvas/panels/languagePanel",
         [](BackKey& t) {
             // Language is opened on top of settings. One press closes one panel, so settings must
             // be showing and topmost afterwards.
             t.call("GameButtonManager.openSettings");
             t.call("GameButtonManager.openLanguage");
         },
         {kSettings},
         {"Canvas/panels/languagePanel", kQuitMain},
         "settings"},
        {"Canvas/panels/savePanel",
         [](BackKey& t) {
             // Typing leaves the field with the focus and half an entry, which gives the focus
             // checks after the press something to catch.
             t.call("SaveLoadManager.openSavePanelKaydetArea");
             t.typeInto(kSaveField, "oyuncu@");
         },
         {"Canvas/mainMenu"},
         {"Canvas/panels/savePanel", kQuitMain},
         ""},
        {"Canvas/panels/themesPanel",
         [](BackKey& t) { t.call("GameButtonManager.themeArea"); },
         {"Canvas/mainMenu"},
         {"Canvas/panels/themesPanel", kQuitMain, kQuit},
         ""},
        {"Canvas/panels/mainGiftArea",
         [](BackKey& t) { t.show("Canvas/panels/mainGiftArea"); },
         {"Canvas/mainMenu"},
         {"Canvas/panels/mainGiftArea", kQuitMain},
         ""},
        {"Canvas/panels/diamondArea",
         [](BackKey& t) { t.show("Canvas/panels/diamondArea"); },
         {"Canvas/mainMenu"},
         {"Canvas/panels/diamondArea", kQuitMain},
         ""},
        {"Canvas/panels/consentPanel",
         [](BackKey&) {},  // opened below: the consent question is asked, not shown
         {},
         {},
         ""},
        {"Canvas/panels/quitpanel",
         [](BackKey& t) {
             // The confirmation is opened with the back key itself, so the press under test is the
             // second one and has to close it.
             t.onBoard();
             t.back();
         },
         {"Canvas/gameArea"},
         {kQuit},
         ""},
        {"Canvas/panels/quitpanelMain",
         [](BackKey& t) { t.back(); },
         {"Canvas/mainMenu"},
         {kQuitMain},
         ""},
    };
    std::set<std::string> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // Recorded before the consent branch can skip the rest of the loop, so that panel counts
        // as covered as well.
        covered.insert(c.panel);
        // Each case begins with its own play(), as some cases end with panels still open, the
        // consent question among them.
        play();
        if (std::string(c.panel) == "Canvas/panels/consentPanel") {
            // The question waits for an answer: the back key neither closes it nor asks to quit.
            GlobalManager::instance()->gameButtonManager->consentShow();
            frames(1);
            back();
            EXPECT_TRUE(shown(c.panel));
            EXPECT_FALSE(shown(kQuitMain));
            EXPECT_EQ(topmost(), "consentPanel");
            continue;
        }
        c.open(*this);
        // Both conditions have to hold before the press. If the panel were not open and topmost,
        // the state found afterwards would say nothing about it.
        ASSERT_TRUE(shown(c.panel));
        ASSERT_EQ(topmost(), find(c.panel)->name());
        back();
        for (const char* path : c.shownAfter)
            EXPECT_TRUE(shown(path)) << path << " shows";
        for (const char* path : c.hiddenAfter)
            EXPECT_FALSE(shown(path)) << path << " is hidden";
        EXPECT_EQ(topmost(), c.topAfter);
        // Checked for all the ordinary rows, though it matters most for the save panel, whose
        // field was being typed into.
        EXPECT_EQ(engine->textEntry().focused(), nullptr) << "no field keeps the focus";
        EXPECT_FALSE(engine->textEntry().wantsKeyboard());
    }
    // A panel added to the scene comes with its case here.
    play();
    for (const std::string& path : declaredPanels())
        EXPECT_TRUE(covered.count(path)) << path << " has no back-key case";
}

// Opened from settings, the rating panel takes the place of settings, and closing it brings
// settings back. In the table the same panel is shown directly and settings stays hidden, so the
// return depends on how the panel was opened.
TEST_F(BackKey, TheRatingPanelOpenedFromSettingsGoesBackToSettings) {
    play();
    call("GameButtonManager.openSettings");
    call("GlobalManager.showRateUs");
    ASSERT_TRUE(shown("Canvas/panels/rateUsPanel"));
    ASSERT_FALSE(shown(kSettings));
    back();
    EXPECT_FALSE(shown("Canvas/panels/rateUsPanel"));
    EXPECT_TRUE(shown(kSettings));
    // The second press closes settings itself, and must not also ask whether to quit.
    back();
    EXPECT_FALSE(shown(kSettings));
    EXPECT_FALSE(shown(kQuitMain));
}

TEST_F(BackKey, AClosedSavePanelsFieldTakesNoMoreKeys) {
    play();
    // The panel can be closed with the key or by its own operation, and both ways have to release
    // the field.
    for (const char* close : {"back", "SaveLoadManager.closeSavePanel"}) {
        SCOPED_TRACE(close);
        call("SaveLoadManager.openSavePanelKaydetArea");
        GameObject* field = find(kSaveField);
        ASSERT_NE(field, nullptr);
        // Focus and text are queued together and handled in this order within one frame, so the
        // text reaches the field just focused.
        engine->input().queue(Input::FocusField{field->handle()});
        engine->input().queue(Input::TextTyped{"ali@"});
        frames(1);
        ASSERT_EQ(field->inputField()->text, "ali@");
        if (std::string(close) == "back")
            back();
        else
            call(close);
        EXPECT_FALSE(engine->textEntry().wantsKeyboard()) << "no keyboard for a hidden field";
        // Were the field still listening, Backspace would make it "ali" and the typed letter
        // "alix". The unchanged text shows that neither key got through.
        engine->input().queue(Input::EditKey{TextEntry::Key::Backspace});
        engine->input().queue(Input::TextTyped{"x"});
        frames(1);
        EXPECT_EQ(field->inputField()->text, "ali@") << "the hidden field is not edited";
        EXPECT_FALSE(field->inputField()->focused);
        // Both rounds use the same scene and field. Text left over from the first round could
        // spoil the exact comparison in the second.
        field->inputField()->text.clear();
    }
}

TEST_F(BackKey, UnderAFullScreenAdItDoesNothingThenOrAfter) {
    play();
    onBoard();
    // A cast to a reference throws if the engine runs with another ad SDK, so the test stops here
    // instead of going on without a simulated ad.
    auto& ads = dynamic_cast<SimulatedAdMediationSdk&>(engine->adMediation());
    ASSERT_TRUE(ads.isRewardedReady());
    ads.showRewarded();
    frames(1);
    ASSERT_TRUE(ads.fullScreen().has_value());
    back();
    back();
    EXPECT_FALSE(shown(kQuit)) << "nothing opens under the ad";
    ads.close(AdFormat::Rewarded);
    frames(2);
    EXPECT_FALSE(shown(kQuit));
    // A press made under the ad could also be kept and acted on later. Going to the next level
    // checks that none was stored.
    call("GameButtonManager.nextLevel");
    EXPECT_FALSE(shown(kQuit)) << "nor is one waiting on the next level";
    // Shows that the key works again in the same session, so the silence before was due to the ad.
    back();
    EXPECT_TRUE(shown(kQuit)) << "with the ad gone the back key asks again";
}

TEST_F(BackKey, LeavingThroughTheConfirmationOverAStepPanelKeepsTheStepPending) {
    GlobalManager& g = *at(1, 3).globalManager;
    const int before = perm().diamonds;
    // With no words left, the check below takes the level as finished and leads to the end-of-set
    // panel.
    g.board->currentWords.clear();
    g.checkNextLevel();
    seconds(1.5);
    ASSERT_TRUE(shown("Canvas/panels/endSetPanel"));
    back();
    ASSERT_EQ(topmost(), "quitpanel") << "asked above the step panel";
    // Clicks the button in the scene instead of calling its operation, so the link between button
    // and operation is tested too.
    engine->input().queue(Input::Click{find("Canvas/panels/quitpanel/quitYesButton")->handle()});
    seconds(1);
    EXPECT_TRUE(shown("Canvas/mainMenu"));
    EXPECT_FALSE(shown("Canvas/panels/endSetPanel"));
    EXPECT_EQ(perm().diamonds, before) << "nothing paid";
    // The entry must outlive the way out through the menu. Without it the reward, not yet paid,
    // would be lost.
    EXPECT_TRUE(engine->prefs().hasKey("pendingStepTR")) << "the step waits for the next play";
}

TEST_F(BackKey, AQuitConfirmationIsDrawnAboveEverythingElse) {
    // Panels are stacked in draw order: both confirmations come last among what the scene draws.
    play();
    GameObject& root = engine->scenes().activeScene()->root();
    for (const char* quit : {kQuit, kQuitMain}) {
        SCOPED_TRACE(quit);
        // Puts up all the declared panels at once, so the confirmation has to win against each of
        // them by its place in the draw order. This also switches on the other confirmation.
        for (const std::string& path : declaredPanels())
            show(path);
        show("Canvas/promoBanner");
        find(quit)->setActive(true);
        // The two confirmations belong to different screens and are not compared with each other,
        // so the other one is switched off again.
        for (const char* other : {kQuit, kQuitMain}) {
            if (std::string(other) != quit) find(other)->setActive(false);
        }
        EXPECT_EQ(panels::topmost(root), find(quit));
    }
}

}  // namespace
}  // namespace lettrail
