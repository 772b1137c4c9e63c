#pragma once
// SdkWorker: the thread a simulated outside service answers from, as a real SDK does, and the
// threadless stand-in a browser build uses instead. Both sit behind one small interface; the
// interface and its two implementations share this file because each is a few lines.
//
// The worker only carries answers to SdkCallbackQueue; what an answer does happens on the main
// loop when the queue delivers it. drain() is what keeps a run deterministic: the engine calls it
// before it delivers a frame's answers, so every answer asked for in an earlier frame is queued
// by then, however slow the worker's thread was.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace lettrail {

class SdkWorker {
public:
    virtual ~SdkWorker() = default;
    /// Runs `job` away from the caller's stack: on the worker's thread, or at once.
    virtual void run(std::function<void()> job) = 0;
    /// Returns once every job handed over so far has run.
    virtual void drain() = 0;
};

/// A thread of its own; jobs run in the order given. The destructor finishes them and joins.
class ThreadSdkWorker final : public SdkWorker {
public:
    ThreadSdkWorker();
    ~ThreadSdkWorker() override;
    ThreadSdkWorker(const ThreadSdkWorker&) = delete;
    ThreadSdkWorker& operator=(const ThreadSdkWorker&) = delete;
    void run(std::function<void()> job) override;
    void drain() override;

private:
    void loop();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    std::uint64_t given_ = 0;
    std::uint64_t done_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: started once everything it reads exists
};

/// No thread: a job runs inside run(). For a build without threads (the browser).
class InlineSdkWorker final : public SdkWorker {
public:
    void run(std::function<void()> job) override { job(); }
    void drain() override {}
};

}  // namespace lettrail
