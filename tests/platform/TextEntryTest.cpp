/*
 * Checks how focus, typed text, edit keys and unfinished compositions change the input fields of a
 * loaded scene. The fixture writes a small scene to a temporary asset directory and starts an
 * engine on simulated clocks. Each test then queues one input event at a time, runs a frame so
 * that the engine handles it, and reads the field's text, caret and focus back. Typing reaches
 * only the focused field, so the tests focus one first.
 */
#include "platform/TextEntry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/DeviceClock.h"
#include "platform/Engine.h"
#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

/// A scene with two input fields, typed into through the engine's input as a frontend does.
class Typing : public ::testing::Test {
protected:
    void SetUp() override {
        assets.write("scenes/index.json", R"({"Form": 1})");
        // Only "email" has a limit and a submit operation, and only "password" starts with text,
        // so the tests can compare fields with and without each.
        assets.write("scenes/Form.json", R"({"objects": [
            {"name": "email", "input": {"placeholder": "e-mail", "limit": 8,
                                        "submit": "Form.send"}},
            {"name": "password", "input": {"text": "ab", "password": true}},
            {"name": "hidden", "active": false, "input": {}}]})");
        engine = std::make_unique<Engine>(EngineConfig{.packagedAssets = assets.path()},
                                          std::make_unique<SimulatedFrameClock>(),
                                          std::make_unique<SimulatedDeviceClock>());
        ASSERT_TRUE(engine->scenes().loadScene("Form"));
        engine->registerOperation("Form.send", this, [this] { ++sent; });
    }
    GameObject& field(const std::string& name) {
        // The result is dereferenced unchecked, so the name must be in the scene; an inactive
        // object such as "hidden" is found too.
        return *engine->scenes().activeScene()->find(name);
    }
    InputFieldPart& in(const std::string& name) { return *field(name).inputField(); }
    void send(Input::Event event) {
        // An event takes effect in the frame that follows, so running it here lets a test check
        // the result straight away.
        engine->input().queue(std::move(event));
        engine->frame();
    }
    void focus(const std::string& name) { send(Input::FocusField{field(name).handle()}); }
    void type(const std::string& text) { send(Input::TextTyped{text}); }
    void key(TextEntry::Key k) { send(Input::EditKey{k}); }

    // Declared before the engine so that it is destroyed after it: the directory outlasts the
    // engine that was given its path.
    test::TempDir assets;
    std::unique_ptr<Engine> engine;
    int sent = 0;
};

TEST_F(Typing, TurkishAndGermanLettersGoInAndBackspaceRemovesWholeLetters) {
    focus("email");
    type("çığ");
    type("ÖßÜ");
    EXPECT_EQ(in("email").text, "çığÖßÜ");
    EXPECT_EQ(in("email").caret, 6u);
    key(TextEntry::Key::Backspace);
    key(TextEntry::Key::Backspace);
    EXPECT_EQ(in("email").text, "çığÖ");
    // Four letters are left, so the last two presses meet an empty field.
    for (int i = 0; i < 6; ++i)
        key(TextEntry::Key::Backspace);
    EXPECT_EQ(in("email").text, "") << "nothing left, nothing broken";
    EXPECT_EQ(in("email").caret, 0u);
}

TEST_F(Typing, TheCapCountsLettersAndPastedLineBreaksAreDropped) {
    focus("email");
    type("Straße über");
    // The eighth letter is "ü"; ß and ü take two bytes each, so these eight letters are ten bytes.
    EXPECT_EQ(in("email").text, "Straße ü") << "cut at 8 letters, not bytes";
    type("x");
    EXPECT_EQ(in("email").text, "Straße ü");
    focus("password");
    type("c\r\nd\te");
    EXPECT_EQ(in("password").text, "abcde");
    // 0xC3 opens a two-byte sequence, and here the second byte never comes.
    type("\xC3");
    EXPECT_EQ(in("password").text, "abcde") << "text that is not UTF-8 is refused whole";
}

TEST_F(Typing, TheCaretMovesAndLettersGoInWhereItIs) {
    focus("password");
    key(TextEntry::Key::Home);
    type("ş");
    key(TextEntry::Key::Right);
    type("-");
    // Home puts the caret at 0, "ş" moves it to 1 and Right to 2, so the dash lands between "a"
    // and "b".
    EXPECT_EQ(in("password").text, "şa-b");
    key(TextEntry::Key::End);
    key(TextEntry::Key::Left);
    key(TextEntry::Key::Backspace);
    EXPECT_EQ(in("password").text, "şab");
}

TEST_F(Typing, EnterSubmitsOnceAndEndsTheEditing) {
    focus("email");
    type("a@b.c");
    key(TextEntry::Key::Enter);
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(in("email").focused);
    EXPECT_EQ(engine->textEntry().focused(), nullptr);
    key(TextEntry::Key::Enter);
    type("more");
    EXPECT_EQ(sent, 1) << "no field has the focus any more";
    EXPECT_EQ(in("email").text, "a@b.c");
    focus("password");
    key(TextEntry::Key::Enter);
    EXPECT_EQ(sent, 1) << "a field without a submit operation only ends the editing";
}

TEST_F(Typing, OneFieldAtATimeAndNeverAnInactiveOrDestroyedOne) {
    focus("email");
    EXPECT_TRUE(engine->textEntry().wantsKeyboard());
    focus("password");
    EXPECT_FALSE(in("email").focused);
    EXPECT_TRUE(in("password").focused);
    focus("hidden");
    EXPECT_EQ(engine->textEntry().focused(), nullptr);
    focus("email");
    // An event without a handle names no field and so clears the focus.
    send(Input::FocusField{});
    EXPECT_FALSE(engine->textEntry().wantsKeyboard()) << "a press elsewhere ends it";
    focus("email");
    field("email").destroy();
    engine->frame();
    EXPECT_EQ(engine->textEntry().focused(), nullptr);
    // The field is gone and cannot be read, so this step only has to run through without a crash.
    type("x");
}

TEST_F(Typing, CompositionIsShownButNotTheTextUntilCommitted) {
    focus("email");
    send(Input::TextComposed{"ğ"});
    EXPECT_EQ(in("email").composition, "ğ");
    EXPECT_EQ(in("email").text, "");
    type("ğ");
    EXPECT_EQ(in("email").composition, "");
    EXPECT_EQ(in("email").text, "ğ");
}

}  // namespace
}  // namespace lettrail
