#include "frontend/window/PointerRouter.h"

#include <cmath>

#include "frontend/window/HitTest.h"
#include "frontend/window/ScrollMotion.h"

namespace lettrail {

void PointerRouter::press(GameObject& root, Vec2 point) {
    // A second press without a release (a lost release event) starts over cleanly.
    if (down_) release(root, lastPoint_);
    down_ = true;
    scrolling_ = false;
    pressPoint_ = point;
    lastPoint_ = point;
    pressedButton_ = {};
    entered_ = {};
    // A press on an input field gives it the focus for typing; a press anywhere else ends it.
    GameObject* under = hit::topmost(root, point, [](const GameObject& o) {
        return hit::catchesPointer(o) || o.inputField() != nullptr;
    });
    GameObject* field = under;
    while (field && !field->inputField())
        field = field->parent();
    field = hit::inFront(root, field);
    input_.queue(Input::FocusField{field ? field->handle() : ObjectHandle{}});
    GameObject* target = hit::pointerTarget(root, point);
    if (target && target->pointerReceiver()) {
        input_.queue(Input::PointerPressed{target->handle()});
        entered_ = target->handle();
    } else {
        // The platform's down flag follows every press, also one that reaches no receiver.
        input_.queue(Input::PointerPressed{});
    }
    if (target && target->button()) pressedButton_ = target->handle();
    GameObject* view = hit::scrollViewAt(root, point);
    scrollView_ = view ? view->handle() : ObjectHandle{};
}

void PointerRouter::move(GameObject& root, Vec2 point) {
    if (!down_) return;
    const Vec2 step = point - lastPoint_;
    lastPoint_ = point;
    if (GameObject* view = scrollView_.get()) {
        const Vec2 travelled = point - pressPoint_;
        if (!scrolling_ && std::hypot(travelled.x, travelled.y) > kDragThreshold) {
            scrolling_ = true;
            pressedButton_ = {};
            scroll::dragBy(*view, travelled);
            return;
        }
        if (scrolling_) {
            scroll::dragBy(*view, step);
            return;
        }
    }
    GameObject* target = hit::pointerTarget(root, point);
    GameObject* receiver = target && target->pointerReceiver() ? target : nullptr;
    if (receiver == entered_.get()) return;
    entered_ = receiver ? receiver->handle() : ObjectHandle{};
    if (receiver) input_.queue(Input::PointerEntered{receiver->handle()});
}

void PointerRouter::release(GameObject& root, Vec2 point) {
    if (!down_) return;
    down_ = false;
    input_.queue(Input::PointerReleased{});
    GameObject* pressed = pressedButton_.get();
    if (pressed && !scrolling_ && hit::pointerTarget(root, point) == pressed) {
        input_.queue(Input::Click{pressed->handle()});
    }
    pressedButton_ = {};
    entered_ = {};
    scrollView_ = {};
    scrolling_ = false;
}

void PointerRouter::wheel(GameObject& root, Vec2 point, Vec2 notches) {
    GameObject* view = hit::scrollViewAt(root, point);
    if (!view) return;
    // Turning the wheel away shows what lies above or to the right: the content moves the other
    // way, as under a finger pulling it down.
    scroll::dragBy(*view, {-notches.x * kWheelStep, -notches.y * kWheelStep});
}

void PointerRouter::cancel() {
    if (down_) input_.queue(Input::PointerReleased{});
    down_ = false;
    scrolling_ = false;
    pressedButton_ = {};
    entered_ = {};
    scrollView_ = {};
}

}  // namespace lettrail
