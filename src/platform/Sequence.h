#pragma once
// Sequence: tweens and callbacks on one timeline, played as one animation.
//   append(t)        starts t when everything appended so far has ended
//   insert(at, t)    starts t `at` seconds after the sequence starts (overlaps are fine)
//   appendCallback   a call at the current end of the timeline
//   appendInterval   a pause
// The sequence ends when its last item ends. An empty sequence ends as soon as it starts.
// When an item ends at the same moment as the sequence, the item's completion runs first.
// If the object of any tween inside is destroyed, the whole sequence is killed silently.

#include <functional>
#include <vector>

#include "platform/Tween.h"

namespace lettrail {

class Sequence {
public:
    Sequence& append(Tween tween);
    Sequence& insert(double atSeconds, Tween tween);
    Sequence& appendCallback(std::function<void()> callback);
    Sequence& insertCallback(double atSeconds, std::function<void()> callback);
    Sequence& appendInterval(double seconds);
    Sequence& onStart(std::function<void()> f) {
        onStart_ = std::move(f);
        return *this;
    }
    Sequence& onComplete(std::function<void()> f) {
        onComplete_ = std::move(f);
        return *this;
    }
    /// Seconds from the start to the end of the last item.
    double duration() const { return duration_; }
    bool empty() const { return items_.empty(); }

private:
    friend class TweenManager;
    struct Item {
        double at = 0;
        Tween tween;
        bool callbackOnly = false;
    };

    std::vector<Item> items_;
    double cursor_ = 0;    // where append() puts the next item
    double duration_ = 0;  // end of the last item
    std::function<void()> onStart_;
    std::function<void()> onComplete_;
};

}  // namespace lettrail
