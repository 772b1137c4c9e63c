#include "platform/sdk/FrameWorker.h"

namespace lettrail {

void FrameWorker::frame() {
    // Jobs posted by these jobs wait for the next frame, as they would behind a thread's queue.
    std::vector<std::function<void()>> due;
    due.swap(jobs_);
    for (auto& job : due)
        job();
}

void FrameWorker::drain() {
    while (!jobs_.empty())
        frame();
}

}  // namespace lettrail
