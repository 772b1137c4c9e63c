#pragma once
// ThreadWorker: a BackgroundWorker with one thread of its own, started at the first post and
// joined when the worker goes. Jobs still queued then are dropped (an owner that needs them run
// drains first); the one running is waited for, so whoever posts slow jobs gives them a way to
// stop early (BlockingHttp's cancel flag).

#include <condition_variable>
#include <cstdint>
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
    void drain() override;
    bool threaded() const override { return true; }

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    std::uint64_t posted_ = 0;
    std::uint64_t done_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace lettrail
