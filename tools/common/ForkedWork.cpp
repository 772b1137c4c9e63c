/*
 * Spreads jobs over forked processes and gathers their results through pipes. The caller forks the
 * workers, each with a pipe of its own, then polls the read ends and cuts the incoming bytes into
 * frames; each frame carries its job's index, so the order of arrival does not matter. A worker
 * runs its share of the jobs, writes a frame after each and exits. End of file on a pipe marks its
 * worker as finished. The children are reaped before a failure or a job without a result is
 * reported.
 */
#include "common/ForkedWork.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <thread>

namespace lettrail {
namespace {

// Exit status after an exception or a failed write. run() does not look at it: it notices the
// trouble by the results that did not arrive.
constexpr int kWorkerFailed = 3;

// A pipe may take only part of the data, or a signal may interrupt the call, so the loop goes on
// from the first unwritten byte.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A frame: the job's index and the result's length, 8 bytes each in this machine's order (the
// reader is a fork of the writer), then the result.
[[noreturn]] void work(int fd, std::size_t first, std::size_t step, std::size_t count,
                       const ForkedWork::Job& job) {
    int status = 0;
    try {
        // With 3 workers and 8 jobs, worker 1 takes jobs 1, 4 and 7; no two workers share a job.
        for (std::size_t i = first; i < count; i += step) {
            const std::string result = job(i);
            const std::uint64_t header[2] = {i, result.size()};
            if (!writeAll(fd, reinterpret_cast<const char*>(header), sizeof header) ||
                !writeAll(fd, result.data(), result.size())) {
                status = kWorkerFailed;
                break;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "worker: " << e.what() << "\n";
        status = kWorkerFailed;
    } catch (...) {
        status = kWorkerFailed;
    }
    ::close(fd);
    std::cerr.flush();
    // _exit: the fork shares the caller's buffers and exit handlers, which are the caller's to run.
    ::_exit(status);
}

// The caller's side of one worker: fd is -1 once the pipe is closed, and pending holds bytes that
// do not make a whole frame yet.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;
};

}  // namespace

std::size_t ForkedWork::cores() {
    return std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
}

Result<std::vector<std::string>> ForkedWork::run(std::size_t count, std::size_t workers,
                                                 const Job& job, const Progress& progress) {
    using R = Result<std::vector<std::string>>;
    std::vector<std::string> results(count);
    // With no jobs this gives 0 workers, so the loop below is skipped and the result is empty.
    workers = std::min(workers, count);
    if (workers <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            results[i] = job(i);
            if (progress) progress(i + 1, count);
        }
        return results;
    }

    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::vector<Worker> pool;
    std::string failure;
    // A failed pipe or fork stops the starting only; workers already running are still drained and
    // reaped below.
    for (std::size_t k = 0; k < workers && failure.empty(); ++k) {
        int fds[2];
        if (::pipe(fds) != 0) {
            failure = "no pipe for a worker: " + std::string(std::strerror(errno));
            break;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            failure = "no worker process: " + std::string(std::strerror(errno));
            ::close(fds[0]);
            ::close(fds[1]);
            break;
        }
        if (pid == 0) {
            ::close(fds[0]);
            // The child inherits the read ends of the earlier workers' pipes; closing them leaves
            // the caller as their only reader.
            for (const Worker& other : pool)
                ::close(other.fd);
            work(fds[1], k, workers, count, job);
        }
        ::close(fds[1]);
        // The caller's copy of the write end is closed by now, so this worker's exit brings end of
        // file, and later workers do not inherit it.
        pool.push_back(Worker{pid, fds[0], {}});
    }

    std::vector<bool> arrived(count, false);
    std::size_t done = 0;
    std::vector<pollfd> watched;
    for (;;) {
        watched.clear();
        for (const Worker& worker : pool) {
            if (worker.fd >= 0) watched.push_back(pollfd{worker.fd, POLLIN, 0});
        }
        if (watched.empty()) break;
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            failure = "waiting for the workers: " + std::string(std::strerror(errno));
            break;
        }
        for (Worker& worker : pool) {
            if (worker.fd < 0) continue;
            const auto it = std::find_if(watched.begin(), watched.end(),
                                         [&](const pollfd& p) { return p.fd == worker.fd; });
            // A hang-up can come without POLLIN, so any event leads to a read, which then returns
            // 0.
            if (it == watched.end() || it->revents == 0) continue;
            char buffer[1 << 16];
            const ssize_t got = ::read(worker.fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                ::close(worker.fd);
                worker.fd = -1;
                continue;
            }
            worker.pending.append(buffer, static_cast<std::size_t>(got));
            constexpr std::size_t kHeader = 2 * sizeof(std::uint64_t);
            // One read may bring several frames or part of one. A result of 5 bytes needs 16 + 5 =
            // 21 bytes; with 18 there, it waits for the next read.
            while (worker.pending.size() >= kHeader) {
                std::uint64_t header[2];
                std::memcpy(header, worker.pending.data(), kHeader);
                if (worker.pending.size() < kHeader + header[1]) break;
                if (header[0] < count && !arrived[header[0]]) {
                    results[header[0]] = worker.pending.substr(kHeader, header[1]);
                    arrived[header[0]] = true;
                    ++done;
                    if (progress) progress(done, count);
                }
                worker.pending.erase(0, kHeader + header[1]);
            }
        }
    }
    // The close matters after a failed poll: a worker blocked on a full pipe would never exit, and
    // waitpid would wait forever.
    for (Worker& worker : pool) {
        if (worker.fd >= 0) ::close(worker.fd);
        int status = 0;
        while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (!failure.empty()) return R::failure(failure);
    for (std::size_t i = 0; i < count; ++i) {
        if (!arrived[i]) {
            return R::failure("a worker died before job " + std::to_string(i) + " was done");
        }
    }
    return results;
}

}  // namespace lettrail
