#include "platform/FrameClock.h"

#include <algorithm>

namespace lettrail {

void RealFrameClock::advance() {
    auto t = std::chrono::steady_clock::now();
    if (frames_ == 0) {
        delta_ = 0;
    } else {
        double step = std::chrono::duration<double>(t - last_).count();
        delta_ = std::clamp(step, 0.0, kMaxStep);
    }
    last_ = t;
    now_ += delta_;
    ++frames_;
}

}  // namespace lettrail
