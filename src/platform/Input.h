#pragma once
// Input: what the player did, fed in by a frontend (the window's mouse and touch, or the
// simulator's script) and delivered at the start of the next frame.
//
// Clicks and pointer events reach the objects they name; the primary pointer's release and the
// back key are this frame's flags, which per-frame handlers poll (pressedBack() is true in
// exactly one frame per key press). Typing goes to the engine's TextEntry.

#include <string>
#include <variant>
#include <vector>

#include "platform/ObjectHandle.h"
#include "platform/TextEntry.h"

namespace lettrail {

class Input {
public:
    struct Click {
        ObjectHandle button;
    };
    struct PointerPressed {
        ObjectHandle target;
    };
    struct PointerEntered {
        ObjectHandle target;
    };
    struct PointerReleased {};
    struct BackKey {};
    /// The focus for typing: an input field, or none (a press elsewhere).
    struct FocusField {
        ObjectHandle field;
    };
    /// Text typed, committed by an input method or pasted, for the focused field.
    struct TextTyped {
        std::string text;
    };
    /// An input method's text being composed ("" when the composition ends).
    struct TextComposed {
        std::string text;
    };
    struct EditKey {
        TextEntry::Key key;
    };
    using Event = std::variant<Click, PointerPressed, PointerEntered, PointerReleased, BackKey,
                               FocusField, TextTyped, TextComposed, EditKey>;

    /// Delivered at the start of the next frame, in the order queued.
    void queue(Event event);

    /// True in the frame in which the primary pointer was released.
    bool releasedPrimary() const { return released_; }
    /// True while the primary pointer is down.
    bool primaryDown() const { return down_; }
    /// True in the frame in which the back key was pressed.
    bool pressedBack() const { return back_; }

    /// The frame loop: clears last frame's flags and hands over the queued events.
    std::vector<Event> beginFrame() {
        released_ = false;
        back_ = false;
        std::vector<Event> events;
        events.swap(queued_);
        return events;
    }
    void markPressed() { down_ = true; }
    void markReleased() {
        down_ = false;
        released_ = true;
    }
    void markBack() { back_ = true; }

private:
    std::vector<Event> queued_;
    bool released_ = false;
    bool down_ = false;
    bool back_ = false;
};

}  // namespace lettrail
