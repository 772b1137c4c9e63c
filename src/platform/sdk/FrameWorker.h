#pragma once
// FrameWorker: a BackgroundWorker without a thread. A job runs on the main loop in the first
// frame() call after it was posted (the engine calls it near the end of each frame); a job it
// posts waits for the call after that. drain() runs every waiting job at once, the ones they post
// included. A blocking job blocks that frame, which is the price of a run that replays the same
// way every time.

#include <functional>
#include <vector>

#include "platform/sdk/BackgroundWorker.h"

namespace lettrail {

class FrameWorker final : public BackgroundWorker {
public:
    void post(std::function<void()> job) override { jobs_.push_back(std::move(job)); }
    void frame() override;
    void drain() override;
    bool threaded() const override { return false; }

private:
    std::vector<std::function<void()>> jobs_;
};

}  // namespace lettrail
