/*
 * Edits the text, caret and composition kept in the focused field's own part; only a handle to
 * that field is held here. Typing, composing and key presses go through focused(), so they do
 * nothing once the field is destroyed or hidden. Carets count code points, so text is decoded
 * before it is cut or joined.
 */
#include "platform/TextEntry.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Utf8.h"

namespace lettrail {

namespace {

std::u32string printable(std::string_view text) {
    std::u32string letters = utf8::decode(text);
    letters.erase(std::remove_if(letters.begin(), letters.end(),
                                 [](char32_t c) { return c < 0x20 || c == 0x7F; }),
                  letters.end());
    return letters;
}

}  // namespace

void TextEntry::focus(GameObject& field) {
    if (!field.inputField()) return;
    // Focusing the same field again keeps its caret and composition.
    if (field_.get() == &field) return;
    blur();
    InputFieldPart& in = *field.inputField();
    in.focused = true;
    in.caret = utf8::letterCount(in.text);
    in.composition.clear();
    field_ = field.handle();
}

// Reads the handle directly, since focused() gives null for a hidden field, whose flag must still
// be cleared.
void TextEntry::blur() {
    GameObject* f = field_.get();
    if (f && f->inputField()) {
        f->inputField()->focused = false;
        f->inputField()->composition.clear();
    }
    field_ = {};
}

GameObject* TextEntry::focused() const {
    GameObject* f = field_.get();
    return f && f->inputField() && f->activeInHierarchy() ? f : nullptr;
}

void TextEntry::forgetHidden() {
    GameObject* f = field_.get();
    if (f && !f->activeInHierarchy()) blur();
}

void TextEntry::type(std::string_view text) {
    GameObject* f = focused();
    if (!f || !utf8::isValid(text)) return;
    InputFieldPart& in = *f->inputField();
    std::u32string letters = utf8::decode(in.text);
    std::u32string added = printable(text);
    if (in.characterLimit > 0) {
        // Compared first because the unsigned subtraction would wrap. With a limit of 5 and "abc"
        // in the field, room is 2, so "wxyz" goes in as "wx".
        const std::size_t room = letters.size() >= static_cast<std::size_t>(in.characterLimit)
                                     ? 0
                                     : static_cast<std::size_t>(in.characterLimit) - letters.size();
        if (added.size() > room) added.resize(room);
    }
    // The caret may lie past the end if the text got shorter, and insert() throws there.
    const std::size_t at = std::min(in.caret, letters.size());
    letters.insert(at, added);
    in.text = utf8::encode(letters);
    in.caret = at + added.size();
    in.composition.clear();
}

void TextEntry::compose(std::string_view text) {
    GameObject* f = focused();
    if (!f || !utf8::isValid(text)) return;
    f->inputField()->composition = utf8::encode(printable(text));
}

void TextEntry::press(Key key) {
    GameObject* f = focused();
    if (!f) return;
    InputFieldPart& in = *f->inputField();
    const std::size_t count = utf8::letterCount(in.text);
    in.caret = std::min(in.caret, count);
    switch (key) {
        case Key::Backspace:
            if (in.caret > 0) {
                // The caret stands after the letter to remove: at 2 in "ağb" letter 1 goes,
                // leaving "ab" with the caret at 1.
                in.text = utf8::removeLetters(in.text, in.caret - 1, 1);
                in.caret -= 1;
            }
            break;
        case Key::Left:
            if (in.caret > 0) in.caret -= 1;
            break;
        case Key::Right:
            if (in.caret < count) in.caret += 1;
            break;
        case Key::Home:
            in.caret = 0;
            break;
        case Key::End:
            in.caret = count;
            break;
        case Key::Enter: {
            // Copied, and the focus dropped, before the operation runs: it may then destroy this
            // field or focus another, as nothing here touches the field afterwards.
            const std::string operation = in.submitOperation;
            blur();
            if (!operation.empty()) engine_.invokeOperation(operation);
            break;
        }
    }
}

}  // namespace lettrail
