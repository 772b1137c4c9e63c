#pragma once
// BackgroundWorker: where an outside service does its slow work (the remote configuration's
// blocking fetch) so that the frame loop never waits for it. Two kinds: ThreadWorker runs the
// jobs on one worker thread of the process, as a phone's task system does; FrameWorker runs
// them on the main loop, one frame after they were posted, for a build without threads (a
// browser) and for runs that must replay the same way (the simulator, scripted tests).
//
// Jobs run one at a time in the order posted. A job may post further jobs.

#include <functional>

namespace lettrail {

class BackgroundWorker {
public:
    virtual ~BackgroundWorker() = default;

    /// Runs `job` later, never inside this call. Any thread.
    virtual void post(std::function<void()> job) = 0;
    /// Once a frame on the main loop; where FrameWorker runs its jobs.
    virtual void frame() {}
    /// True when the jobs run on a thread of their own.
    virtual bool threaded() const = 0;
};

}  // namespace lettrail
