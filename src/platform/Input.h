#pragma once
// Input: what the player did, fed in by a frontend (the window's mouse and touch, or the
// simulator's script) and delivered at the start of the next frame.
//
// Clicks and pointer events reach the objects they name; the primary pointer's release and the
// back key are this frame's flags, which per-frame handlers poll (pressedBack() is true in
// exactly one frame per key press).

#include <variant>
#include <vector>

#include "platform/ObjectHandle.h"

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
    using Event = std::variant<Click, PointerPressed, PointerEntered, PointerReleased, BackKey>;

    void queue(Event event) { queued_.push_back(std::move(event)); }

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
