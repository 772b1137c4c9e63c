// The save and load panel as the player uses it: its areas, what typed input it refuses, the
// block after too many load attempts, and the back key. No account server is configured: every
// request that gets through fails at once, as a network error would.

#include "ui/SaveLoadManager.h"

#include "i18n/LanguageManager.h"
#include "platform/CredentialStore.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PreferencesStore.h"
#include "platform/TextEntry.h"
#include "support/GameFixture.h"

namespace lettrail {
namespace {

// The prefix ends in a slash, so an area's name can be appended directly, as in
// "yuklearea/kaydet".
constexpr const char* kPanel = "Canvas/panels/savePanel/Image/";

class SaveLoadPanel : public test::GameFixture {
protected:
    void SetUp() override { play("Main"); }
    SaveLoadManager& panel() { return *managers()->saveLoadManager; }
    // Fills both fields of the load area and presses its button. An empty argument does not wipe
    // what a field already holds, which the last press of the block test relies on.
    void pressLoad(const std::string& email, const std::string& password) {
        typeInto(std::string(kPanel) + "yuklearea/email", email);
        typeInto(std::string(kPanel) + "yuklearea/sifre", password);
        click(std::string(kPanel) + "yuklearea/kaydet");
    }
    std::string alert(const std::string& area) {
        return text(std::string(kPanel) + area + "/alert");
    }
};

TEST_F(SaveLoadPanel, OpensOnTheAccountAreaOnlyWithAStoredPassword) {
    EXPECT_FALSE(shown("Canvas/panels/savePanel"));
    // A password made only of spaces must count as none, just like an empty one, so both open the
    // panel on the entrance area.
    for (const char* stored : {"", "   "}) {
        perm().password = stored;
        click("Canvas/mainMenu/bottomBar/saveButton");
        EXPECT_EQ(panel().shownArea(), "enterance") << "[" << stored << "]";
        click(std::string(kPanel) + "closeButton");
        EXPECT_FALSE(shown("Canvas/panels/savePanel"));
    }
    perm().email = "ali@example.com";
    perm().password = "Xk2Pq9Wm7Z";
    click("Canvas/mainMenu/bottomBar/saveButton");
    EXPECT_EQ(panel().shownArea(), "savedarea");
    EXPECT_EQ(text(std::string(kPanel) + "savedarea/emailval"), "ali@example.com");
    EXPECT_EQ(text(std::string(kPanel) + "savedarea/passwordval"), "Xk2Pq9Wm7Z");
}

TEST_F(SaveLoadPanel, InputThatFailsValidationIsRefusedInRedBeforeAnyRequest) {
    click("Canvas/mainMenu/bottomBar/saveButton");
    click(std::string(kPanel) + "enterance/enteranceKaydetButton");
    // The three inputs are empty, blank and lacking an "@"; all of them get the same message.
    for (const char* address : {"", "   ", "ali.example.com"}) {
        typeInto(std::string(kPanel) + "kaydetarea/InputField", address);
        click(std::string(kPanel) + "kaydetarea/kaydet");
        EXPECT_EQ(alert("kaydetarea"), LanguageManager::getTumAlanlariDoldur()) << address;
        EXPECT_EQ(find(std::string(kPanel) + "kaydetarea/alert")->text()->color,
                  (Color{1, 0, 0, 1}));
        EXPECT_FALSE(shown(std::string(kPanel) + "kaydetarea/disabled"));
        // A refused press leaves its text in the field, so it is cleared here to keep the next
        // address from being mixed with the last one.
        find(std::string(kPanel) + "kaydetarea/InputField")->inputField()->text.clear();
    }
    // The shake: the alert grows to 1.3 and comes back.
    float largest = 1;
    // The peak lasts only briefly, so the scale is sampled after every frame and the largest value
    // kept. The tolerance of 0.05 allows for a peak that falls between two frames.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        largest = std::max(largest, find(std::string(kPanel) + "kaydetarea/alert")->localScale().x);
    }
    EXPECT_NEAR(largest, 1.3f, 0.05f);
    // A valid address goes out and, with no server to answer, fails as a network error.
    typeInto(std::string(kPanel) + "kaydetarea/InputField", " ali@example.com ");
    click(std::string(kPanel) + "kaydetarea/kaydet");
    // Getting the failure message rather than the fill-in message shows that the address passed
    // validation despite the spaces around it.
    EXPECT_EQ(alert("kaydetarea"), LanguageManager::getKayitYapilamadi());
    // Unlike a refused press, one whose request went out leaves the field empty.
    EXPECT_EQ(find(std::string(kPanel) + "kaydetarea/InputField")->inputField()->text, "");

    click(std::string(kPanel) + "kaydetarea/backButton");
    click(std::string(kPanel) + "enterance/enteranceYukleButton");
    pressLoad("ali@example.com", "   ");
    EXPECT_EQ(alert("yuklearea"), LanguageManager::getTumAlanlariDoldur()) << "blank password";
}

TEST_F(SaveLoadPanel, SevenLoadPressesStartTheBlockOfNineHundredSeconds) {
    click("Canvas/mainMenu/bottomBar/saveButton");
    click(std::string(kPanel) + "enterance/enteranceYukleButton");
    // Rounds alternate between typing an address and typing none. Every round counts as an
    // attempt, so the counter stands at 6 afterwards with no block yet; the next press, the
    // seventh, starts it.
    for (int i = 0; i < 6; ++i) {
        pressLoad(i % 2 ? "" : "a@b.c", "pw");
        EXPECT_NE(alert("yuklearea"), LanguageManager::getCokFazlaHataliDeneme()) << i;
    }
    EXPECT_EQ(panel().loadGameAttemptCount, 6);
    pressLoad("a@b.c", "pw");
    EXPECT_EQ(alert("yuklearea"), LanguageManager::getCokFazlaHataliDeneme());
    EXPECT_TRUE(shown(std::string(kPanel) + "yuklearea/disabled"));
    EXPECT_FALSE(find(std::string(kPanel) + "yuklearea/kaydet")->button()->interactable);
    EXPECT_TRUE(panel().blocked);

    // Saving is refused as well, and pressing again does not restart the timer.
    click(std::string(kPanel) + "yuklearea/backButton");
    // The block belongs to the whole panel and not to the load area alone, so a save with a valid
    // address meets the same message.
    click(std::string(kPanel) + "enterance/enteranceKaydetButton");
    typeInto(std::string(kPanel) + "kaydetarea/InputField", "a@b.c");
    click(std::string(kPanel) + "kaydetarea/kaydet");
    EXPECT_EQ(alert("kaydetarea"), LanguageManager::getCokFazlaHataliDeneme());
    // The line is logged when a block starts, so a count of one after the extra press shows that
    // no second block began.
    EXPECT_EQ(countLogged("Block Process"), 1);

    // The two waits bracket the limit: after 890 seconds the block must still hold, and after 890
    // + 12 = 902 it must be over. The ten seconds to spare leave room for the frames already run
    // by the clicks above.
    seconds(890);
    EXPECT_TRUE(panel().blocked);
    seconds(12);
    EXPECT_FALSE(panel().blocked);
    // The counter goes back to zero with the block; otherwise the next press would count on from
    // the old attempts instead of giving 1 below.
    EXPECT_EQ(panel().loadGameAttemptCount, 0);
    // The cover stays until the panel is closed.
    EXPECT_TRUE(shown(std::string(kPanel) + "kaydetarea/disabled"));
    click(std::string(kPanel) + "closeButton");
    click("Canvas/mainMenu/bottomBar/saveButton");
    click(std::string(kPanel) + "enterance/enteranceYukleButton");
    EXPECT_FALSE(shown(std::string(kPanel) + "yuklearea/disabled"));
    EXPECT_FALSE(shown(std::string(kPanel) + "yuklearea/alert"));
    // The fields still hold the refused press's input: this one goes out (and fails).
    pressLoad("", "");
    // This message means the request went out and failed, so the press got past both the block and
    // the validation.
    EXPECT_EQ(alert("yuklearea"), LanguageManager::getYuklenemedi());
    EXPECT_EQ(panel().loadGameAttemptCount, 1);
}

TEST_F(SaveLoadPanel, TheBackKeyClosesThePanelWithItsCoversAndMessages) {
    click("Canvas/mainMenu/bottomBar/saveButton");
    click(std::string(kPanel) + "enterance/enteranceYukleButton");
    // Here both fields stay empty throughout, so every press is refused by validation, yet seven
    // of them still bring up the block: refused input counts as an attempt.
    for (int i = 0; i < 7; ++i)
        pressLoad("", "");
    ASSERT_TRUE(shown(std::string(kPanel) + "yuklearea/disabled"));
    engine->input().queue(Input::BackKey{});
    frames(1);
    EXPECT_FALSE(shown("Canvas/panels/savePanel"));
    EXPECT_TRUE(shown("Canvas/mainMenu")) << "the menu stays";
    // With the panel closed, a check that takes the parents into account would be false whatever
    // the cover's own state. activeSelf reads the object's own switch, so it shows that closing
    // really reset it.
    EXPECT_FALSE(find(std::string(kPanel) + "yuklearea/disabled")->activeSelf());
    EXPECT_FALSE(find(std::string(kPanel) + "yuklearea/alert")->activeSelf());
    // The entrance area is switched back on beneath the closed panel, ready for the next opening.
    EXPECT_TRUE(find(std::string(kPanel) + "enterance")->activeSelf());
}

}  // namespace
}  // namespace lettrail
