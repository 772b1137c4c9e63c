#include "platform/sdk/ThreadWorker.h"

namespace lettrail {

ThreadWorker::~ThreadWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ThreadWorker::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        // Started on first use: an engine that never fetches never makes a thread. Started
        // before the job is queued: should no thread be had (it throws), no job waits that
        // nothing would ever run, and drain() does not wait for it.
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        jobs_.push_back(std::move(job));
        ++posted_;
    }
    wake_.notify_one();
}

void ThreadWorker::drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return done_ == posted_; });
}

void ThreadWorker::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
        {
            std::lock_guard lock(mutex_);
            ++done_;
        }
        idle_.notify_all();
    }
}

}  // namespace lettrail
