/*
 * Runs queued jobs on a fixed set of threads: submit() adds one under the mutex and wakes a
 * worker, work() takes the oldest, and an accepted job ends in either run() or late().
 */
#include "WorkPool.h"

namespace lettrail::server {

WorkPool::WorkPool(std::size_t workers, std::size_t capacity) : capacity_(capacity) {
    // With 0 workers one thread still starts; otherwise queued jobs would wait until stop().
    for (std::size_t i = 0; i < (workers == 0 ? 1 : workers); ++i)
        threads_.emplace_back([this] { work(); });
}

WorkPool::~WorkPool() {
    stop();
}

bool WorkPool::submit(Job job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || queue_.size() >= capacity_) return false;
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void WorkPool::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ && threads_.empty()) return;
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
    threads_.clear();
    std::deque<Job> left;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out so that late() runs without the mutex, which a callback calling submit()
        // would need.
        left.swap(queue_);
    }
    for (Job& job : left)
        job.late();
}

void WorkPool::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Tested before the queue, so waiting jobs are left for stop().
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        if (std::chrono::steady_clock::now() > job.deadline)
            job.late();
        else
            job.run();
    }
}

}  // namespace lettrail::server
