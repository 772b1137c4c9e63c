#pragma once
// WorkPool: the threads that do lettrail-server's blocking work (the database, password hashing),
// away from the I/O threads, behind a queue of bounded length. A job that finds the queue full is
// refused at once, so its client can be told to come back instead of waiting past its own
// time-out; a job still queued at its deadline is not started (its client has given up by then,
// and a registration carried out for nobody would take the address for good) but told it is late.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lettrail::server {

class WorkPool {
public:
    struct Job {
        std::chrono::steady_clock::time_point deadline;
        std::function<void()> run;   ///< the work, when started by its deadline
        std::function<void()> late;  ///< instead, when its deadline has passed
    };

    /// `workers` threads (at least one), at most `capacity` jobs waiting.
    WorkPool(std::size_t workers, std::size_t capacity);
    /// Lets the workers finish their jobs; the jobs still queued get late().
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    /// Queues `job`; false (and nothing of it called) when the queue is full or the pool stops.
    bool submit(Job job);
    /// Stops taking jobs, lets the running ones finish and gives the queued ones late().
    void stop();

private:
    void work();

    const std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace lettrail::server
