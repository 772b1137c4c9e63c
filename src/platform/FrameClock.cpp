/*
 * Steps the clocks that must remember their time: each advance() settles the frame's delta, adds
 * it to now and then counts the frame.
 */
#include "platform/FrameClock.h"

#include <algorithm>
#include <utility>

namespace lettrail {

SteppedFrameClock::SteppedFrameClock(std::vector<double> lengths) : lengths_(std::move(lengths)) {
    if (lengths_.empty()) lengths_.push_back(1.0 / 60.0);
}

void SteppedFrameClock::advance() {
    // The first frame has no predecessor, as with the other clocks.
    delta_ = frames_ == 0 ? 0.0 : lengths_[(frames_ - 1) % lengths_.size()];
    now_ += delta_;
    ++frames_;
}

void RealFrameClock::advance() {
    auto t = std::chrono::steady_clock::now();
    if (frames_ == 0) {
        delta_ = 0;
    } else {
        double step = std::chrono::duration<double>(t - last_).count();
        delta_ = std::clamp(step, 0.0, kMaxStep);
    }
    // Keeps the uncapped reading, so time cut from a long frame is dropped: after 0.25 s, now()
    // moves by 0.1.
    last_ = t;
    now_ += delta_;
    ++frames_;
}

}  // namespace lettrail
