#pragma once
// Tween: one animation of an object's position or scale (or of a plain value) to a target over
// a duration, with the default ease unless one is set. A Tween is a description: hand it to
// TweenManager::play, alone or inside a Sequence. The start value is read when the tween
// starts, not when it is described, so a tween that waits in a sequence moves from wherever
// the object is by then.

#include <functional>

#include "platform/Ease.h"
#include "platform/ObjectHandle.h"
#include "platform/Vec2.h"

namespace lettrail {

class GameObject;

class Tween {
public:
    /// Sets the value for eased progress 0..1; `object` is the live target.
    using Applier = std::function<void(GameObject& object, float eased)>;
    /// Reads the start values from the target and returns the applier.
    using Starter = std::function<Applier(GameObject& object)>;

    /// World position to `target` over `seconds`.
    static Tween move(GameObject& object, Vec2 target, double seconds);
    /// Local position to `target`.
    static Tween moveLocal(GameObject& object, Vec2 target, double seconds);
    /// World y only.
    static Tween moveY(GameObject& object, float targetY, double seconds);
    /// Local scale to `target`.
    static Tween scale(GameObject& object, Vec2 target, double seconds);
    /// Any property of the object, through a starter of one's own.
    static Tween custom(GameObject& object, double seconds, Starter starter);
    /// A number from `from` to `to`, bound to no object (a counter that counts up).
    static Tween value(float from, float to, double seconds, std::function<void(float)> apply);

    Tween& ease(Ease e) {
        ease_ = e;
        return *this;
    }
    Tween& onStart(std::function<void()> f) {
        onStart_ = std::move(f);
        return *this;
    }
    Tween& onComplete(std::function<void()> f) {
        onComplete_ = std::move(f);
        return *this;
    }
    double duration() const { return seconds_; }

private:
    friend class TweenManager;
    friend class Sequence;
    Tween() = default;

    ObjectHandle target_;
    bool bound_ = false;  // false for value tweens: nothing can kill them but kill()
    double seconds_ = 0;
    Ease ease_ = kDefaultEase;
    Starter starter_;
    std::function<void(float)> valueApply_;
    float from_ = 0, to_ = 0;
    std::function<void()> onStart_;
    std::function<void()> onComplete_;
};

}  // namespace lettrail
