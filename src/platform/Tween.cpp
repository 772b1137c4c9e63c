/*
 * Builds tween descriptions and lays them out on a sequence's timeline; nothing moves until they
 * are played. The object tweens go through custom() with a starter that reads the start value and
 * returns the applier for each frame. A sequence keeps two marks: cursor_, where the next append
 * goes, and duration_, the furthest end so far.
 */
#include "platform/Tween.h"

#include "platform/GameObject.h"
#include "platform/Sequence.h"

namespace lettrail {

namespace {

Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}

}  // namespace

Tween Tween::custom(GameObject& object, double seconds, Starter starter) {
    Tween t;
    t.target_ = object.handle();
    t.bound_ = true;
    // A negative duration counts as 0, so the tween ends in the same step that starts it.
    t.seconds_ = seconds < 0 ? 0 : seconds;
    t.starter_ = std::move(starter);
    return t;
}

Tween Tween::move(GameObject& object, Vec2 target, double seconds) {
    return custom(object, seconds, [target](GameObject& o) -> Applier {
        Vec2 from = o.worldPosition();
        return
            [from, target](GameObject& g, float e) { g.setWorldPosition(lerp(from, target, e)); };
    });
}

Tween Tween::moveLocal(GameObject& object, Vec2 target, double seconds) {
    return custom(object, seconds, [target](GameObject& o) -> Applier {
        Vec2 from = o.localPosition();
        return
            [from, target](GameObject& g, float e) { g.setLocalPosition(lerp(from, target, e)); };
    });
}

Tween Tween::moveY(GameObject& object, float targetY, double seconds) {
    return custom(object, seconds, [targetY](GameObject& o) -> Applier {
        float from = o.worldPosition().y;
        return [from, targetY](GameObject& g, float e) {
            // x is read afresh on every call, so something else may move the object sideways
            // meanwhile.
            Vec2 p = g.worldPosition();
            g.setWorldPosition({p.x, from + (targetY - from) * e});
        };
    });
}

Tween Tween::scale(GameObject& object, Vec2 target, double seconds) {
    return custom(object, seconds, [target](GameObject& o) -> Applier {
        Vec2 from = o.localScale();
        return [from, target](GameObject& g, float e) { g.setLocalScale(lerp(from, target, e)); };
    });
}

Tween Tween::value(float from, float to, double seconds, std::function<void(float)> apply) {
    Tween t;
    t.seconds_ = seconds < 0 ? 0 : seconds;
    t.from_ = from;
    t.to_ = to;
    t.valueApply_ = std::move(apply);
    return t;
}

Sequence& Sequence::append(Tween tween) {
    // With the cursor at 2, a tween of 0.5 s starts at 2 and the next append at 2.5.
    double at = cursor_;
    cursor_ += tween.duration();
    return insert(at, std::move(tween));
}

// Leaves cursor_ alone: a 1 s tween inserted at 5 makes a shorter sequence last 6, yet the next
// append still goes to the old cursor.
Sequence& Sequence::insert(double atSeconds, Tween tween) {
    if (atSeconds < 0) atSeconds = 0;
    double end = atSeconds + tween.duration();
    if (end > duration_) duration_ = end;
    items_.push_back(Item{atSeconds, std::move(tween), false});
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
    return insertCallback(cursor_, std::move(callback));
}

Sequence& Sequence::insertCallback(double atSeconds, std::function<void()> callback) {
    // A callback is an unbound tween of no length; its onComplete runs once the clock reaches its
    // time.
    Tween t;
    t.onComplete_ = std::move(callback);
    if (atSeconds < 0) atSeconds = 0;
    if (atSeconds > duration_) duration_ = atSeconds;
    items_.push_back(Item{atSeconds, std::move(t), true});
    return *this;
}

Sequence& Sequence::appendInterval(double seconds) {
    if (seconds > 0) cursor_ += seconds;
    // A trailing pause counts too: it holds back the sequence's own onComplete.
    if (cursor_ > duration_) duration_ = cursor_;
    return *this;
}

}  // namespace lettrail
