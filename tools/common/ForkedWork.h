#pragma once
// ForkedWork: independent jobs spread over worker processes, one a core, their results handed
// back in job order, so the output is the same byte for byte whatever the number of workers.
//
// Processes, not threads: a job may play a level in the game's own engine, and a game has one
// controller per process (GlobalManager::instance), so two games cannot run side by side in
// one. Each worker is a fork of the caller and takes every n-th job (the jobs of a level file
// grow slowly along it, so that spreads them evenly); it sends each result as it is done, which
// is what the progress callback counts.
//
// Trap: a job must not depend on what an earlier job of the same process did, since with one
// worker all jobs share a process and with several they do not. A worker's output to stdout or
// stderr is its own; the caller's streams are flushed before the fork so nothing is written twice.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace lettrail {

class ForkedWork {
public:
    ForkedWork() = delete;

    /// Job `index` of `count`: its result as text.
    using Job = std::function<std::string(std::size_t index)>;
    /// Called in the calling process after each result arrives: how many are done.
    using Progress = std::function<void(std::size_t done, std::size_t count)>;

    /// The cores of this machine (at least 1).
    static std::size_t cores();

    /// job(i) for every i below `count`, in order; with `workers` <= 1 (or one job) in this
    /// process without forking. Fails when a worker cannot be started or dies before it
    /// finished its jobs (a crash or an exception in a job), naming the job.
    static Result<std::vector<std::string>> run(std::size_t count, std::size_t workers,
                                                const Job& job, const Progress& progress = {});
};

}  // namespace lettrail
