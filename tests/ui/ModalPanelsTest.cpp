// Panels are modal: while one shows, a press meant for anything behind it (the screen's
// buttons, the board's boxes, the promotion's banner, an input field) does nothing, as the
// simulator's click, press and pointer commands and the window's touches deliver it. One case
// per modal panel the scene declares.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/AppShell.h"
#include "platform/Input.h"
#include "platform/Panels.h"
#include "platform/Scene.h"
#include "platform/TextEntry.h"
#include "support/GameFixture.h"

namespace lettrail {
namespace {

// clickAt only makes sure the target exists and is active, not that the press can reach it. That
// lets a test press something a panel covers and then judge by what did or did not happen.
class ModalPanels : public test::GameFixture {
protected:
    // An ASSERT that fails here leaves only this helper, so the calling test records the failure
    // and carries on with its next line.
    void clickAt(const std::string& path) {
        GameObject* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        // The click is merely queued; the frame run next handles it, so callers can check the
        // outcome straight after the call.
        engine->input().queue(Input::Click{o->handle()});
        frames(1);
    }
    /// Traces the first row of the test's 3-column boards: true when the word was taken.
    bool traceFirstRow() {
        // A word that is taken leaves currentWords, so a shorter list after the release is the
        // sign of success. The result is also false when box "00" is not found.
        Managers* g = managers();
        const std::size_t before = g->board->currentWords.size();
        const char* area = "Canvas/gameArea/board/spawnarea/";
        GameObject* first = find(std::string(area) + "00");
        if (!first) return false;
        engine->input().queue(Input::PointerPressed{first->handle()});
        frames(1);
        // Each box is entered in a frame of its own, so the trace passes "00", "01" and "02" in
        // that order, as a moving finger would.
        for (const char* name : {"01", "02"}) {
            if (GameObject* b = find(std::string(area) + name))
                engine->input().queue(Input::PointerEntered{b->handle()});
            frames(1);
        }
        engine->input().queue(Input::PointerReleased{});
        // The second of game time lets the board finish with the released trace before the words
        // are counted again.
        seconds(1);
        return g->board->currentWords.size() < before;
    }
};

TEST_F(ModalPanels, APressBehindAnyModalPanelDoesNothing) {
    play();
    std::vector<std::string> modal;
    // The walk is a std::function held by name because it calls itself for each child. The root
    // contributes no name, so paths come out as "Canvas", then "Canvas/panels", the form find()
    // takes.
    std::function<void(const GameObject&, const std::string&)> walk = [&](const GameObject& o,
                                                                          const std::string& p) {
        if (o.panel() && o.panel()->modal) modal.push_back(p);
        for (std::size_t i = 0; i < o.childCount(); ++i)
            walk(*o.child(i), p.empty() ? o.child(i)->name() : p + "/" + o.child(i)->name());
    };
    walk(engine->scenes().activeScene()->root(), "");
    // Without this lower bound, a walk that found no modal panel would leave the loop below empty
    // and the test would pass having checked nothing.
    ASSERT_GE(modal.size(), 15u);
    for (const std::string& path : modal) {
        SCOPED_TRACE(path);
        // Only the paths are kept from the walk, so the panel is looked up again after each
        // play().
        play();
        GameObject* panel = find(path);
        ASSERT_NE(panel, nullptr);
        // Panels whose back action is Quit, and the quit panel itself, are tried over a running
        // board; the others are tried over the main menu, where different buttons lie behind.
        const bool board =
            panel->panel()->back == PanelPart::Back::Quit || path == "Canvas/panels/quitpanel";
        if (board) {
            managers()->gameButtonManager->startGame();
            seconds(3);
        }
        // The banner has to be active, or clickAt would fail on it before the press was ever
        // tried.
        find("Canvas/promoBanner")->setActive(true);
        panel->setActive(true);
        frames(1);
        if (board) {
            EXPECT_FALSE(traceFirstRow()) << "the board behind takes no trace";
            clickAt("Canvas/gameArea/mapGameButton");
            EXPECT_FALSE(shown("Canvas/islandMap")) << "the map button behind";
            clickAt("Canvas/gameArea/topBar/backButton");
            EXPECT_TRUE(shown("Canvas/gameArea")) << "the board's back button behind";
        } else if (path != "Canvas/panels/themesPanel") {
            // The themes panel skips this branch because it is itself on show, so the check that
            // it stays hidden could not hold. The banner press below still covers it.
            clickAt("Canvas/mainMenu/bottomBar/themesButton");
            EXPECT_FALSE(shown("Canvas/panels/themesPanel")) << "the Themes button behind";
            clickAt("Canvas/mainMenu/mapButton");
            EXPECT_FALSE(shown("Canvas/islandMap")) << "the map button behind";
            clickAt("Canvas/mainMenu/playButton");
            EXPECT_FALSE(shown("Canvas/gameArea")) << "the Play button behind";
        }
        // Comparing with the count just before the press keeps addresses opened earlier out of the
        // result.
        const std::size_t opened = engine->shell().openedUrls().size();
        clickAt("Canvas/promoBanner");
        EXPECT_EQ(engine->shell().openedUrls().size(), opened) << "the banner behind";
        EXPECT_TRUE(panel->activeInHierarchy()) << "the panel stays";
    }
}

TEST_F(ModalPanels, ThePanelsOwnButtonsAndWhatIsDrawnAboveItStillAnswer) {
    play();
    engine->invokeOperation("GameButtonManager.openSettings");
    frames(1);
    clickAt("Canvas/panels/settings/closeButton");
    EXPECT_FALSE(shown("Canvas/panels/settings")) << "its own close button";
    // The consent question over the settings panel: the settings' buttons are behind it now.
    engine->invokeOperation("GameButtonManager.openSettings");
    managers()->gameButtonManager->consentShow();
    frames(1);
    clickAt("Canvas/panels/settings/closeButton");
    EXPECT_TRUE(shown("Canvas/panels/settings")) << "behind the question";
    clickAt("Canvas/panels/consentPanel/consentYesButton");
    EXPECT_FALSE(shown("Canvas/panels/consentPanel")) << "the question's own answer";
    // The same button is pressed a third time: it closed the panel alone, did nothing under the
    // question, and must work again once the question has gone.
    clickAt("Canvas/panels/settings/closeButton");
    EXPECT_FALSE(shown("Canvas/panels/settings")) << "answered, the settings answer again";
}

TEST_F(ModalPanels, AFieldBehindAPanelTakesNoFocus) {
    play();
    engine->invokeOperation("SaveLoadManager.openSavePanelKaydetArea");
    managers()->gameButtonManager->consentShow();
    frames(1);
    GameObject* field = find("Canvas/panels/savePanel/Image/kaydetarea/InputField");
    ASSERT_NE(field, nullptr);
    // Focus and text are queued together and handled in one frame, in that order. Had the field
    // taken the focus, the "x" would have had somewhere to go, so both the keyboard request and
    // the text are checked.
    engine->input().queue(Input::FocusField{field->handle()});
    engine->input().queue(Input::TextTyped{"x"});
    frames(1);
    EXPECT_FALSE(engine->textEntry().wantsKeyboard());
    EXPECT_EQ(field->inputField()->text, "");
}

}  // namespace
}  // namespace lettrail
