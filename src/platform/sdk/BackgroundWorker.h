#pragma once
// BackgroundWorker: where an outside service does its slow work (the remote configuration's
// blocking fetch, a simulated ad SDK's answers) so that the frame loop never waits for it. Two
// kinds: ThreadWorker runs the jobs on one worker thread of its own, as a phone's task system or
// an SDK does; FrameWorker runs them on the main loop, for a build without threads (a browser)
// and for runs that must replay the same way (the simulator, scripted tests).
//
// Jobs run one at a time in the order posted. A job may post further jobs.
//
// drain() is what keeps an SDK's answers deterministic: the engine calls it before it delivers
// a frame's SdkCallbackQueue answers, so every answer asked for in an earlier frame is queued by
// then, however slow the worker's thread was.

#include <functional>

namespace lettrail {

class BackgroundWorker {
public:
    virtual ~BackgroundWorker() = default;

    /// Runs `job` later, never inside this call. Any thread.
    virtual void post(std::function<void()> job) = 0;
    /// Once a frame on the main loop; where FrameWorker runs its jobs.
    virtual void frame() {}
    /// Returns once every job posted so far, and every job those post, has run. Main thread;
    /// never from inside a job.
    virtual void drain() = 0;
    /// True when the jobs run on a thread of their own.
    virtual bool threaded() const = 0;
};

}  // namespace lettrail
