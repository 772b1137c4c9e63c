#pragma once
// AlertAnimator: an alert label or panel that shows itself for a while whenever it is switched
// on: it fades in (over `duration`), starts fading out 3 s after it was switched on and
// switches itself off 5 s after it was switched on. The fades drive the object's group
// opacity, which applies to its children too.
//
// Traps:
// - Only the change from off to on starts it: switching on an alert that is already on
//   changes nothing, so it still goes off 5 s after its first switch-on.
// - Switching it off at any time stops both of its routines and makes it invisible, so the next
//   switch-on starts again from nothing.
// - The change is seen once a frame (an alert switched off and on again within one frame goes
//   on as it was); one that is on when the scene starts shows at once.
// - A fade of duration 0 sets its end opacity at once.

#include "game/Manager.h"

namespace lettrail {

class AlertAnimator : public Manager {
public:
    static constexpr const char* kName = "AlertAnimator";

    explicit AlertAnimator(Engine& engine) : Manager(engine, kName) {}
    /// Gives the object a group opacity (0 while it is off) and starts watching it.
    void start() override;

    bool mFaded = false;    ///< direction of the last fade started: true = towards visible
    float duration = 0.4f;  ///< seconds of one fade

    /// The activation: fade in, then the timer that fades out and switches off.
    void showAndHide(int keepAliveTime);
    void fade(bool fadeIn);
    Routine doFade(float start, float end);
    Routine timer(int keepAliveTime);

private:
    void watch();
    void setOpacity(float alpha);
    float opacity() const;
    bool wasActive_ = false;
    RoutineHandle fade_, timer_;
};

}  // namespace lettrail
