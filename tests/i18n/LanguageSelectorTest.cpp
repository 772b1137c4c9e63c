/*
 * Follows a start through the loader scene, from the stored preferences to the language scene that
 * opens. A known stored code opens its scene directly, an unknown one opens the Turkish scene, and
 * with neither a code nor an earlier session the player is asked and the press is stored at once.
 * Preferences are set before openLoader(), and they survive boot(), which is how the tests play a
 * later start. frames() then gives the selector and the load time to run.
 */
#include "i18n/LanguageSelector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "i18n/Languages.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PreferencesStore.h"
#include "support/GameFixture.h"
#include "ui/LoadManager.h"

namespace lettrail {
namespace {

/// The loader scene on stores of the test's making.
class Loader : public test::GameFixture {
protected:
    void SetUp() override { boot(); }
    void openLoader() { ASSERT_TRUE(engine->scenes().loadScene("Loader")); }
    std::string scene() { return engine->scenes().activeSceneName(); }
    bool shown(const std::string& path) {
        // A path that finds no object counts as not shown, so this can be asked in any scene.
        GameObject* o = find(path);
        return o && o->activeInHierarchy();
    }
    bool logged(const std::string& line) {
        const auto& lines = engine->log().lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    int count(const std::string& line) {
        const auto& lines = engine->log().lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    void press(const std::string& path) {
        GameObject* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        // The click is only queued here and takes effect in the frame that follows, as a player's
        // would.
        engine->input().queue(Input::Click{o->handle()});
        frames(1);
    }
    static constexpr const char* kChoice = "Canvas/langSelectArea";
};

TEST_F(Loader, StoredLanguageOpensItsSceneWithoutAsking) {
    struct Case {
        const char* stored;
        const char* scene;
    };
    for (Case c : {Case{"EN", "MainEN"}, Case{"ES", "MainES"}, Case{"DE", "MainDE"},
                   Case{"TR", "Main"}, Case{"", "Main"}, Case{"DU", "Main"}, Case{"xx", "Main"}}) {
        SCOPED_TRACE(c.stored);
        boot();
        engine->prefs().setString("gamelang", c.stored);
        openLoader();
        frames(1);
        EXPECT_FALSE(shown(kChoice));
        frames(10);
        EXPECT_EQ(scene(), c.scene);
        EXPECT_EQ(engine->prefs().getString("gamelang"), c.stored) << "the choice is kept";
        EXPECT_TRUE(logged("***FINISH"));
    }
}

TEST_F(Loader, FirstStartWaitsForTheChoiceAndStoresIt) {
    openLoader();
    EXPECT_FALSE(shown(kChoice)) << "hidden until the selector is ready";
    frames(3);
    EXPECT_EQ(scene(), "Loader");
    EXPECT_TRUE(shown(kChoice));
    EXPECT_TRUE(shown("Canvas/langSelectArea/langs"));
    EXPECT_FALSE(shown("Canvas/loader"));
    frames(120);
    EXPECT_EQ(scene(), "Loader") << "nothing opens by itself";
    EXPECT_FALSE(engine->prefs().hasKey("gamelang"));

    press("Canvas/langSelectArea/langs/deButton");
    EXPECT_EQ(engine->prefs().getString("gamelang"), "DE") << "stored at the press";
    frames(10);
    EXPECT_EQ(scene(), "MainDE");

    // The next start goes straight to German.
    boot();
    openLoader();
    frames(10);
    EXPECT_EQ(scene(), "MainDE");
}

TEST_F(Loader, EveryChoiceOpensItsLanguage) {
    for (const auto& lang : languages::kLanguages) {
        SCOPED_TRACE(std::string(lang.code));
        // Earlier choices outlive the boot, so they are wiped; otherwise the second language would
        // open without asking.
        boot().prefs().deleteAll();
        engine->log().takeNew();
        openLoader();
        frames(3);
        std::string button = std::string(kChoice) + "/langs/";
        // The button names use lower case, so "DE" gives "deButton". The shift from 'A' to 'a'
        // works only for codes in capital letters A to Z.
        for (char ch : lang.code)
            button += static_cast<char>(ch - 'A' + 'a');
        press(button + "Button");
        frames(10);
        EXPECT_EQ(scene(), lang.scene);
        EXPECT_EQ(engine->prefs().getString("gamelang"), lang.code);
        const auto lines = engine->log().takeNew();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "TEST"), lang.code == "TR" ? 1 : 0)
            << "the Turkish choice logs TEST";
    }
}

TEST_F(Loader, PlayerFromBeforeTheChoiceGoesToTurkishForGood) {
    // A recorded session without a stored language is what marks a player from before the choice.
    engine->prefs().setInt("sessionStart", 12);
    openLoader();
    frames(1);
    EXPECT_FALSE(shown(kChoice));
    frames(10);
    EXPECT_EQ(scene(), "Main");
    EXPECT_FALSE(engine->prefs().hasKey("gamelang")) << "not written for this player";
    boot();
    openLoader();
    frames(1);
    EXPECT_FALSE(shown(kChoice)) << "not asked on later starts either";
    frames(10);
    EXPECT_EQ(scene(), "Main");
}

TEST_F(Loader, ChoiceBeforeReadyIsRefusedAndTwoPressesLoadOnce) {
    openLoader();
    // The button is hidden until the selector is ready; a press delivered anyway is refused.
    ASSERT_TRUE(engine->invokeOperation("LanguageSelector.enClickEvent"));
    // invokeOperation() returns true for this refused press as well, so its result says nothing
    // about acceptance; the missing key is what shows the refusal.
    EXPECT_FALSE(engine->prefs().hasKey("gamelang"));
    frames(3);
    EXPECT_TRUE(shown(kChoice)) << "the choice is still offered";
    EXPECT_EQ(scene(), "Loader");

    ASSERT_TRUE(engine->invokeOperation("LanguageSelector.esClickEvent"));
    // No frame runs between the two presses, so the first must lock the choice at once, without
    // waiting for the load to begin.
    ASSERT_TRUE(engine->invokeOperation("LanguageSelector.enClickEvent"));
    EXPECT_EQ(engine->prefs().getString("gamelang"), "ES") << "the first press wins";
    frames(10);
    EXPECT_EQ(scene(), "MainES");
    EXPECT_EQ(count("***FINISH"), 1);
}

TEST_F(Loader, ProgressBarShowsReadyAsFull) {
    for (auto [progress, bar] :
         {std::pair{0.0f, 0.0f}, {0.45f, 0.5f}, {0.9f, 1.0f}, {1.0f, 1.0f}, {-1.0f, 0.0f}}) {
        // The bar treats a progress of 0.9 as ready and scales to it, held between 0 and 1: 0.45
        // gives 0.5, while 1.0 would give about 1.11 and becomes 1.
        EXPECT_FLOAT_EQ(LoadManager::barValue(progress), bar) << progress;
    }
    engine->prefs().setString("gamelang", "EN");
    openLoader();
    GameObject* slider = find("Canvas/loader/progress");
    ASSERT_NE(slider, nullptr);
    float seen = 0;
    for (int i = 0; i < 10 && scene() == "Loader"; ++i) {
        // Read before the frame, because the slider belongs to the loader scene and the pointer
        // must not be used once the loop condition sees another scene.
        seen = slider->slider()->value;
        frames(1);
    }
    EXPECT_FLOAT_EQ(seen, 1.0f) << "full once the scene is ready";
    EXPECT_EQ(scene(), "MainEN");
    EXPECT_TRUE(logged("1"));
    EXPECT_TRUE(logged("***FINISH"));
}

TEST_F(Loader, LanguageTableIsTheOneTheScenesUse) {
    for (const auto& lang : languages::kLanguages) {
        EXPECT_EQ(engine->scenes().sceneNumber(lang.scene), lang.sceneNumber) << lang.scene;
        // Addresses are compared: both lookups have to return the same table entry, not equal
        // copies.
        EXPECT_EQ(&languages::byScene(lang.scene), &languages::byCode(lang.code));
    }
    EXPECT_EQ(engine->scenes().sceneNumber(languages::kLoaderScene), 0);
    EXPECT_EQ(languages::byScene("MainDU").code, "TR");
    EXPECT_EQ(languages::byCode("DU").scene, "Main");
}

}  // namespace
}  // namespace lettrail
