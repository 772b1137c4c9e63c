/*
 * Runs jobs one at a time on a single thread: run() queues a job and wakes loop(), and drain()
 * waits until the count of finished jobs meets the count given.
 */
#include "platform/sdk/SdkWorker.h"

namespace lettrail {

ThreadSdkWorker::ThreadSdkWorker() : thread_([this] { loop(); }) {}

ThreadSdkWorker::~ThreadSdkWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ThreadSdkWorker::run(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        ++given_;
    }
    wake_.notify_one();
}

void ThreadSdkWorker::drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty jobs_ would not be enough: a job still running has already left the queue.
    idle_.wait(lock, [this] { return done_ == given_; });
}

void ThreadSdkWorker::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, with every job done
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Unlocked so that the job may itself call run().
        lock.unlock();
        job();
        lock.lock();
        ++done_;
        idle_.notify_all();
    }
}

}  // namespace lettrail
