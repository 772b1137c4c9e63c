#pragma once
// PointerRouter: turns the primary pointer (the mouse's left button or the first finger) into
// the platform's input events, the way a touch screen's UI does:
//
//  - press: the object under the pointer (HitTest::pointerTarget) gets PointerPressed when it
//    has a pointer receiver; a button under it is remembered. An input field under it gets the
//    focus for typing, and a press elsewhere takes the focus away.
//  - move with the pointer down: PointerEntered each time the pointer comes onto a different
//    receiver (the box a drag starts on counts as entered already).
//  - release: PointerReleased, and a Click when the pointer is still over the button it pressed.
//  - a press inside a scroll view that moves further than kDragThreshold becomes a scroll: the
//    content follows the pointer and the pressed button gets no click.
//
//  - while a modal panel shows (Panels.h), nothing behind it gets a press, an entry, the focus
//    or a scroll: the panel takes the touch, inside its rectangle and outside it.
//
// Points are canvas UI units (CanvasView::toUi). The router only queues events; the engine
// delivers them at the start of its next frame. Objects are kept as handles, so one destroyed
// between two events is simply forgotten.

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ObjectHandle.h"
#include "platform/Vec2.h"

namespace lettrail {

class PointerRouter {
public:
    /// UI units the pointer must travel inside a scroll view before the press becomes a scroll.
    static constexpr float kDragThreshold = 24;
    /// UI units one notch of the mouse wheel scrolls.
    static constexpr float kWheelStep = 120;

    explicit PointerRouter(Input& input) : input_(input) {}

    void press(GameObject& root, Vec2 point);
    void move(GameObject& root, Vec2 point);
    void release(GameObject& root, Vec2 point);
    /// Scrolls the scroll view under `point` by `notches` of the wheel (y > 0 away from the
    /// player, which shows what lies above).
    void wheel(GameObject& root, Vec2 point, Vec2 notches);
    /// Forgets a press in progress without a click (the window lost the pointer).
    void cancel();

    bool isDown() const { return down_; }

private:
    Input& input_;
    bool down_ = false;
    bool scrolling_ = false;
    Vec2 pressPoint_{};
    Vec2 lastPoint_{};
    ObjectHandle pressedButton_;
    ObjectHandle entered_;
    ObjectHandle scrollView_;
};

}  // namespace lettrail
