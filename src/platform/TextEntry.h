#pragma once
// TextEntry: typing into the scene's input fields. One field at a time has the focus (a click
// or touch on it, or the simulator's `type`); letters go in at its caret, Backspace removes the
// letter before it, Enter submits (the field's submit operation) and ends the editing.
//
// Traps:
// - A letter is a code point: Backspace after "ğ" or "ß" removes both of its bytes, and the
//   length cap counts letters, not bytes. Text that is not UTF-8 is refused whole.
// - Typed or pasted text loses its control characters (line breaks, tabs): a field is one line.
// - Text that does not fit under the cap is cut at the cap, never half a letter.
// - An input method's composition is shown at the caret but is not the field's text until it
//   is committed (it arrives as typed text then).
// - The focus is a handle: a field destroyed (a scene change) simply loses it.
// - A field that stops showing (its panel closed, by a button or the back key) loses the focus
//   too: no keyboard stays asked for, and no key edits a field the player cannot see.

#include <string>
#include <string_view>

#include "platform/ObjectHandle.h"

namespace lettrail {

class Engine;
class GameObject;

class TextEntry {
public:
    enum class Key { Backspace, Enter, Left, Right, Home, End };

    explicit TextEntry(Engine& engine) : engine_(engine) {}

    /// Gives `field` the focus (the caret at its end); nothing when it has no input field.
    void focus(GameObject& field);
    /// Ends the editing of the focused field, if any.
    void blur();
    /// The focused field, or nullptr (also while the field does not show).
    GameObject* focused() const;
    /// Ends the editing of a focused field that no longer shows; the engine, every frame.
    void forgetHidden();
    /// True while a field has the focus: the frontend shows its keyboard (on-screen or IME).
    bool wantsKeyboard() const { return focused() != nullptr; }

    /// Inserts `text` at the caret of the focused field (typed, committed or pasted).
    void type(std::string_view text);
    /// The input method's text being composed; "" when it ends.
    void compose(std::string_view text);
    void press(Key key);

private:
    Engine& engine_;
    ObjectHandle field_;
};

}  // namespace lettrail
