#pragma once
// ThreadWorker: a BackgroundWorker with one thread of its own, started at the first post and
// joined when the worker goes. Jobs still queued then are dropped; the one running is waited for,
// so whoever posts slow jobs gives them a way to stop early (BlockingHttp's cancel flag).

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/sdk/BackgroundWorker.h"

namespace lettrail {

class ThreadWorker final : public BackgroundWorker {
public:
    ThreadWorker() = default;
    ~ThreadWorker() override;
    ThreadWorker(const ThreadWorker&) = delete;
    ThreadWorker& operator=(const ThreadWorker&) = delete;

    void post(std::function<void()> job) override;
    bool threaded() const override { return true; }

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace lettrail
