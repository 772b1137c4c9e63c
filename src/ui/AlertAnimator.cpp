/*
 * Watches once a frame whether the object is active and turns each change into a start or a stop.
 * Switching on starts two routines, one fading in and one counting down to the fade-out and the
 * switch-off. The switch-off goes through watch() as well, so cleaning up is the same whoever
 * turns the alert off.
 */
#include "ui/AlertAnimator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace lettrail {

void AlertAnimator::start() {
    if (auto it = settings().find("duration"); it != settings().end() && it->is_number()) {
        duration = it->get<float>();
    }
    if (!object().group()) object().addGroup();
    // Starting from false makes the watch() below treat an alert that is already on as just
    // switched on.
    wasActive_ = false;
    if (!object().activeInHierarchy()) setOpacity(0);
    watch();
    engine().onFrame(this, [this] { watch(); });
}

void AlertAnimator::watch() {
    const bool active = object().activeInHierarchy();
    if (active && !wasActive_) {
        wasActive_ = true;
        showAndHide(2);
    } else if (!active && wasActive_) {
        wasActive_ = false;
        stopRoutine(fade_);
        stopRoutine(timer_);
        setOpacity(0);
    }
}

// The argument is ignored: the timer is given 2 whatever the caller passes.
void AlertAnimator::showAndHide(int /*keepAliveTime*/) {
    fade(true);
    stopRoutine(timer_);
    timer_ = startRoutine(timer(2));
}

// Starts from the present opacity, so a fade that interrupts another carries on without a jump.
void AlertAnimator::fade(bool fadeIn) {
    mFaded = fadeIn;
    stopRoutine(fade_);
    fade_ = startRoutine(doFade(opacity(), fadeIn ? 1.0f : 0.0f));
}

Routine AlertAnimator::doFade(float start, float end) {
    if (duration <= 0) {
        setOpacity(end);
        co_return;
    }
    double counter = 0;
    while (counter < duration) {
        counter += engine().deltaTime();
        setOpacity(start + (end - start) * static_cast<float>(std::min(1.0, counter / duration)));
        co_await nextFrame();
    }
}

// Both loops run down to and including 0: a count of 2 waits three times one second, then a count
// of 1 waits twice, which makes 3 s and 5 s.
Routine AlertAnimator::timer(int keepAliveTime) {
    int count = keepAliveTime;
    while (count >= 0) {
        count -= 1;
        co_await wait(1);
    }
    fade(false);
    count = 1;
    while (count >= 0) {
        count -= 1;
        co_await wait(1);
    }
    // The watch() that follows stops `timer_`, which is this very routine, so nothing may be added
    // after it.
    object().setActive(false);
    // Seen at once rather than next frame, so the alert is invisible the moment it goes off.
    watch();
}

void AlertAnimator::setOpacity(float alpha) {
    if (GroupPart* g = object().group()) g->alpha = alpha;
}

float AlertAnimator::opacity() const {
    const GroupPart* g = object().group();
    return g ? g->alpha : 1.0f;
}

}  // namespace lettrail
