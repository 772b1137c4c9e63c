/*
 * Drives the buttons of a game scene by their operations, by clicks and by the back key, and
 * checks which screen and panels result and what reaches the stores, the log and the shell. The
 * fixture starts a scene and keeps pointers to its global and button managers; tests that play
 * several scenes in a loop fetch those they use again. Inputs and operations mostly go through
 * helpers that also run one frame, after which the scene is examined. Tests on the board wait
 * three seconds after starting a level, since touches are refused before that. Escaping of link
 * text is tested without a scene.
 */
#include "ui/GameButtonManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/GlobalManager.h"
#include "platform/AppShell.h"
#include "platform/CredentialStore.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PreferencesStore.h"
#include "platform/RoutineScheduler.h"
#include "support/GameFixture.h"

namespace lettrail {
namespace {

/// A Turkish game scene driven the way a player drives it: buttons by their operation, the back
/// key as an input event.
class Buttons : public test::GameFixture {
protected:
    void SetUp() override {
        g = play().globalManager;
        gbm = g->gameButtonManager;
        ASSERT_NE(gbm, nullptr);
    }
    bool shown(const std::string& path) {
        GameObject* o = find(path);
        // An object counts as shown only if its parents are active as well, so a panel left on
        // under a hidden screen does not. A path that finds nothing counts as not shown.
        return o && o->activeInHierarchy();
    }
    void back() {
        engine->input().queue(Input::BackKey{});
        frames(1);
    }
    void call(const std::string& operation) {
        ASSERT_TRUE(engine->invokeOperation(operation)) << operation;
        frames(1);
    }
    /// The screen shown: "menu", "game", "themes", "map", or a list when several are.
    std::string screen() {
        // Names of all visible screens are joined with a plus sign, so comparing with "menu" also
        // checks that no other screen is showing. The map left open over the menu would give
        // "menu+map".
        std::string out;
        for (auto [path, name] : {std::pair{"Canvas/mainMenu", "menu"},
                                  {"Canvas/gameArea", "game"},
                                  {"Canvas/panels/themesPanel", "themes"},
                                  {"Canvas/islandMap", "map"}}) {
            if (shown(path)) out += (out.empty() ? "" : "+") + std::string(name);
        }
        return out;
    }
    bool logged(const std::string& line) {
        const auto& lines = engine->log().lines();
        // Compares whole lines, so the expected text has to be complete, including any number in
        // it.
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static constexpr const char* kQuit = "Canvas/panels/quitpanel";
    static constexpr const char* kQuitMain = "Canvas/panels/quitpanelMain";
    static constexpr const char* kSettings = "Canvas/panels/settings";
    static constexpr const char* kLanguage = "Canvas/panels/languagePanel";

    GlobalManager* g = nullptr;
    GameButtonManager* gbm = nullptr;
};

TEST_F(Buttons, BackKeyOnTheMainMenuTogglesItsQuitConfirmation) {
    back();
    EXPECT_TRUE(shown(kQuitMain));
    EXPECT_FALSE(shown(kQuit));
    EXPECT_EQ(screen(), "menu");
    back();
    EXPECT_FALSE(shown(kQuitMain));
    // Opens the confirmation a third time, so that the "no" button has something to close.
    back();
    call("GameButtonManager.quitNoMain");
    EXPECT_FALSE(shown(kQuitMain)) << "no closes it";
    EXPECT_FALSE(engine->shell().quitRequested());
}

TEST_F(Buttons, BackKeyOnTheBoardTogglesTheInGameConfirmationWhoseYesLeavesTheLevel) {
    call("GameButtonManager.startGame");
    seconds(3);
    ASSERT_TRUE(g->board->actionAllowed);
    back();
    EXPECT_TRUE(shown(kQuit));
    EXPECT_FALSE(shown(kQuitMain));
    back();
    EXPECT_FALSE(shown(kQuit));
    back();
    call("GameButtonManager.quitNo");
    EXPECT_FALSE(shown(kQuit));
    EXPECT_EQ(screen(), "game");

    back();
    // The pointer is kept across leaving the level, because what gets cleared is the area's
    // children and not the area itself.
    GameObject* boxes = find("Canvas/gameArea/board/spawnarea");
    ASSERT_NE(boxes, nullptr);
    // Makes sure there were boxes to begin with. Otherwise the count of zero after leaving would
    // prove nothing.
    ASSERT_GT(boxes->childCount(), 0u);
    call("GameButtonManager.quitYes");
    EXPECT_FALSE(shown(kQuit));
    EXPECT_EQ(screen(), "menu");
    EXPECT_EQ(boxes->childCount(), 0u) << "the board is cleared";
    EXPECT_FALSE(g->board->actionAllowed);
    // Leaving has to stop the timer too, or it would go on running for a level that is no longer
    // on the screen.
    EXPECT_FALSE(engine->routines().isRunning(g->gameTimer)) << "the level timer is stopped";
    EXPECT_FALSE(gbm->fromGame);
}

TEST_F(Buttons, BackKeyClosesOpenPanelsAndReturnsFromTheMap) {
    struct Case {
        const char* what;
        const char* open;      // operations, blank-separated, before the back key
        bool startLevel;       // play a level (and wait for touches) first
        const char* expected;  // the screen after the back key
        int backs = 1;         // presses: each closes the topmost panel only
    };
    for (Case c : {
             Case{"settings over the menu", "GameButtonManager.openSettings", false, "menu"},
             Case{"language over settings",
                  "GameButtonManager.openSettings GameButtonManager.openLanguage", false, "menu",
                  2},
             Case{"map from the menu", "GameButtonManager.islandInfoArea", false, "menu"},
             Case{"map from the board", "GameButtonManager.islandInfoAreaFromGame", true, "game"},
         }) {
        SCOPED_TRACE(c.what);
        // A new scene for each case. Both pointers are fetched again so that the checks do not
        // look at the managers of the scene before.
        g = play().globalManager;
        gbm = g->gameButtonManager;
        if (c.startLevel) {
            call("GameButtonManager.startGame");
            seconds(3);
        }
        std::string ops = c.open;
        // Splits the list at blanks. For the settings and language case the blank is at 30: the
        // first call takes characters 0 to 29 and the second starts at 31. There the search finds
        // no further blank, so the end becomes the length, 61, and stepping past it ends the loop.
        for (std::size_t at = 0; at < ops.size();) {
            std::size_t end = ops.find(' ', at);
            if (end == std::string::npos) end = ops.size();
            call(ops.substr(at, end - at));
            at = end + 1;
        }
        if (c.startLevel) {
            ASSERT_EQ(screen(), "map");
            // A sparkle left on by the board must be off when the board returns.
            if (GameObject* p = find("Canvas/gameArea/pirilti")) p->particles()->play();
        }
        // Language lies over settings, so that case needs two presses to get back to the menu, one
        // for each panel.
        for (int i = 0; i < c.backs; ++i)
            back();
        EXPECT_EQ(screen(), c.expected);
        EXPECT_FALSE(shown(kSettings));
        EXPECT_FALSE(shown(kLanguage));
        EXPECT_FALSE(shown(kQuit));
        EXPECT_FALSE(shown(kQuitMain)) << "a back key that closes a panel asks nothing";
        if (c.startLevel) {
            EXPECT_FALSE(find("Canvas/gameArea/pirilti")->particles()->playing);
        }
    }
}

TEST_F(Buttons, MapButtonOnTheBoardWaitsForTouchesToBeAllowed) {
    call("GameButtonManager.startGame");
    // Right after the start the board does not take touches yet. A map press at this point must
    // change nothing, neither the screen nor the note that the map was opened from the game.
    ASSERT_FALSE(g->board->actionAllowed);
    call("GameButtonManager.islandInfoAreaFromGame");
    EXPECT_EQ(screen(), "game");
    EXPECT_FALSE(gbm->fromGame);
    seconds(3);
    // The same operation after the wait opens the map, which shows that the earlier press was
    // refused because of the moment and not for another reason.
    call("GameButtonManager.islandInfoAreaFromGame");
    EXPECT_EQ(screen(), "map");
    EXPECT_TRUE(gbm->fromGame);
}

TEST_F(Buttons, QuitFromTheMenuEndsTheAppWithTheStoresWhole) {
    // The balance is set in the running state and in the store alike, so the two agree when the
    // app quits.
    perm().diamonds = 777;
    engine->prefs().setInt("diamonds", 777);
    back();
    call("GameButtonManager.quitYesMain");
    EXPECT_TRUE(engine->shell().quitRequested());
    // Starts again after the quit, so the values read next are those that outlived the session.
    boot();
    EXPECT_EQ(engine->prefs().getInt("diamonds", 0), 777);
    EXPECT_TRUE(engine->prefs().hasKey("sessionStart"));
}

TEST_F(Buttons, LanguageChoiceStoresItThenGoesThroughTheLoader) {
    call("GameButtonManager.openSettings");
    call("GameButtonManager.openLanguage");
    ASSERT_TRUE(shown(kLanguage));
    // Invoked directly, since the helper would run a frame and the loader could have moved on by
    // then. The language has to be in the store at this point, because the loader picks the scene
    // from it.
    ASSERT_TRUE(engine->invokeOperation("GameButtonManager.languageGoES"));
    EXPECT_EQ(engine->scenes().activeSceneName(), "Loader");
    EXPECT_EQ(engine->prefs().getString("gamelang"), "ES") << "stored before the loader reads it";
    // Gives the loader time to read the choice and open the scene for that language.
    frames(10);
    EXPECT_EQ(engine->scenes().activeSceneName(), "MainES");
    EXPECT_EQ(text("Canvas/panels/languagePanel/languageDilSecimiTitle"), "IDIOMA");
}

TEST_F(Buttons, ContactMailIsExactlyTheSupportLink) {
    call("GameButtonManager.openSettings");
    // The address on the button and the one in the link both have to equal the manager's setting,
    // so the player writes to the address shown.
    EXPECT_EQ(text("Canvas/panels/settings/contactButton/contactText"), gbm->supportEmail);
    ASSERT_TRUE(find("Canvas/panels/settings/contactButton")->button());
    engine->input().queue(Input::Click{find("Canvas/panels/settings/contactButton")->handle()});
    frames(1);
    ASSERT_EQ(engine->shell().openedUrls().size(), 1u);
    EXPECT_EQ(engine->shell().openedUrls()[0],
              "mailto:" + gbm->supportEmail + "?subject=Contact%20-%20Lettrail&body=");
    EXPECT_EQ(gbm->supportEmail, "destek@lettrail.app") << "the scene's setting";
}

// Needs no scene, as the function is static. A form writes a blank as a plus sign, so a real plus
// has to be escaped first to stay distinct: "a+b c" becomes "a%2Bb%20c". Letters outside ASCII are
// escaped byte by byte from their UTF-8 form, which turns "ç" into "%C3%A7". Letters, digits,
// hyphen, underscore, dot and tilde stay as they are.
TEST(MyEscapeURL, EscapesLikeAFormThenWritesBlanksAsPercent20) {
    for (auto [in, out] : {std::pair{"Contact - Lettrail", "Contact%20-%20Lettrail"},
                           {"a+b c", "a%2Bb%20c"},
                           {"x&y=z?#/", "x%26y%3Dz%3F%23%2F"},
                           {"çığ Öl", "%C3%A7%C4%B1%C4%9F%20%C3%96l"},
                           {"A-Z_a.z~09", "A-Z_a.z~09"},
                           {"", ""}}) {
        EXPECT_EQ(GameButtonManager::MyEscapeURL(in), out) << in;
    }
}

TEST_F(Buttons, ReportButtonHidesUntilTheNextLevelIsPrepared) {
    // Each button is pressed in a scene of its own and has to hide itself while the other one
    // stays.
    for (auto [pressed, other] :
         {std::pair{"corruptButton", "corruptButtonApp"}, {"corruptButtonApp", "corruptButton"}}) {
        SCOPED_TRACE(pressed);
        g = play().globalManager;
        call("GameButtonManager.startGame");
        seconds(3);
        const std::string at = "Canvas/gameArea/";
        ASSERT_TRUE(shown(at + pressed));
        engine->input().queue(Input::Click{find(at + pressed)->handle()});
        frames(1);
        EXPECT_FALSE(shown(at + pressed));
        EXPECT_TRUE(shown(at + other));
        // The report carries the id of the level being played. It is compared before moving on,
        // while the current level is still the one reported.
        EXPECT_TRUE(logged("informCorrupt " + std::to_string(levels().getCurrentLevelData()->id)));
        // The confirmation: a tick where the flag was, which the flag covered until pressed.
        GameObject* tick = find(at + pressed + "Sent");
        GameObject* flag = find(at + pressed);
        ASSERT_TRUE(tick && flag);
        EXPECT_TRUE(shown(at + pressed + "Sent"));
        EXPECT_FLOAT_EQ(tick->worldPosition().x, flag->worldPosition().x);
        EXPECT_FLOAT_EQ(tick->worldPosition().y, flag->worldPosition().y);
        // The tick must not be wider than the flag, or its edges would show before the report is
        // sent.
        EXPECT_LE(tick->worldSize().x, flag->worldSize().x);
        GameObject* area = flag->parent();
        // Position among the children of the flag's parent. An object that is not one of them gets
        // the child count, so a tick placed elsewhere in the scene would fail the comparison
        // below.
        auto place = [&](const GameObject* o) {
            for (std::size_t i = 0; i < area->childCount(); ++i)
                if (area->child(i) == o) return i;
            return area->childCount();
        };
        EXPECT_LT(place(tick), place(flag)) << "drawn first, so under the flag";
        // Waiting alone must not bring the button back, which would invite a second report for the
        // same level.
        seconds(5);
        EXPECT_FALSE(shown(at + pressed)) << "still hidden on the same level";
        call("GameButtonManager.nextLevel");
        EXPECT_TRUE(shown(at + pressed)) << "back for the next level";
    }
}

TEST_F(Buttons, TestAreaToggles) {
    ASSERT_FALSE(shown("Canvas/panels/testArea"));
    // One operation both opens and closes the area, depending on whether it is showing.
    call("GameButtonManager.showTestArea");
    EXPECT_TRUE(shown("Canvas/panels/testArea"));
    call("GameButtonManager.showTestArea");
    EXPECT_FALSE(shown("Canvas/panels/testArea"));
}

TEST_F(Buttons, DataRemoverWipesBothStoresEachTimeItIsSwitchedOn) {
    GameObject* remover = find("Canvas/panels/dataRemover");
    ASSERT_NE(remover, nullptr);
    // The remover is in the scene from the start but switched off, and it must leave the stores
    // alone in that state.
    frames(5);
    ASSERT_TRUE(engine->prefs().hasKey("sessionStart")) << "an inactive remover wipes nothing";
    // Puts something into the second store, so that its removal can be seen.
    engine->credentials().set("password", "s3cret");
    remover->setActive(true);
    frames(1);
    EXPECT_TRUE(engine->prefs().all().empty());
    EXPECT_FALSE(engine->credentials().has("password"));
    EXPECT_TRUE(logged("DATA REMOVED!"));

    // Written while the remover is still on. If it wiped in each frame instead of once when
    // switched on, this entry would be gone three frames later.
    engine->prefs().setInt("diamonds", 5);
    frames(3);
    EXPECT_TRUE(engine->prefs().hasKey("diamonds")) << "once per switch-on";
    // One frame off and then on again counts as a new switch-on, so the entry that survived above
    // has to go now.
    remover->setActive(false);
    frames(1);
    remover->setActive(true);
    frames(1);
    EXPECT_FALSE(engine->prefs().hasKey("diamonds"));
}

}  // namespace
}  // namespace lettrail
