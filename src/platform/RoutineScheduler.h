#pragma once
// RoutineScheduler: runs the game's routines against the frame clock. The main loop calls
// tick(now) once per frame; every routine whose wait is over resumes there, in the order the
// routines were started. Time comes only from tick(), never from a wall clock, so tests and the
// simulator drive it by hand.
//
// Sections: lifetime, starting, stopping, queries, the clock.
//
// Anything may be called from inside a routine (start, stop, stopAll, stopEverything) and from
// the destructor of a routine's local. A routine that is stopped while its own code is running
// (itself, or its owner's stopAll) finishes the current leg up to its next co_await and is freed
// then; the code after that co_await never runs.
//
// Trap: the destructor runs the destructors of every held routine's locals, so whatever those
// refer to (counters, the log, managers) must outlive the scheduler: declare it after them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Routine.h"
#include "platform/RoutineHandle.h"

namespace lettrail {

class Log;

class RoutineScheduler {
public:
    /// How far before its due time a wait counts as over, in seconds: 1/60 s frames summed in a
    /// double fall short of the exact time, and wait(0.3) must end at frame 18, not 19.
    static constexpr double kTolerance = 1e-6;

    // --- lifetime ---

    /// `log` receives one line per routine that ends with an exception; it must outlive this.
    explicit RoutineScheduler(Log& log);
    /// Destroys every frame still held, running its locals' destructors. Must not run from
    /// inside a routine; start() from a local's destructor is refused meanwhile.
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // --- starting ---

    /// Runs `routine` now, inside this call, up to its first co_await, and keeps it. `owner` is
    /// only a key for stopAll() (a manager passes `this`); it is never dereferenced. If the
    /// routine ends without suspending, the returned handle already names a finished routine.
    /// An empty Routine, or a call during destruction, gives the empty handle.
    RoutineHandle start(Routine routine, const void* owner = nullptr);

    // --- stopping: a stopped routine never resumes; its frame is destroyed at once unless its
    // own code is running (see above) ---

    /// Stops one routine. Empty, finished, already stopped: nothing happens.
    void stop(RoutineHandle handle);
    /// Stops every running routine started with `owner`. A routine one of them started is its
    /// own: it stops only if it too was started with `owner`.
    void stopAll(const void* owner);
    /// Stops every running routine (a scene unload). One started meanwhile, from a destructor of
    /// a stopped routine's local, is not stopped.
    void stopEverything();

    // --- queries ---

    /// Started, not finished and not stopped. False for the empty handle.
    bool isRunning(RoutineHandle handle) const;
    /// How many routines isRunning() is true for.
    std::size_t runningCount() const { return running_; }

    // --- the clock ---

    /// Once per frame, with the frame's time in seconds since the game started: resumes every
    /// routine whose wait is over. A time earlier than now() is taken as now(). Routines started
    /// during this call are not resumed by it. Calling it from inside a routine logs a line and
    /// does nothing.
    void tick(double nowSeconds);
    /// The time of the last tick, 0 before the first; a wait begun between ticks counts from it.
    double now() const { return now_; }

private:
    struct Slot {
        Routine routine;  // empty while the slot is free
        const void* owner = nullptr;
        std::uint32_t generation = 1;
        double dueAt = 0.0;               // seconds
        std::uint64_t suspendedTick = 0;  // ticks_ when it last suspended
        bool executing = false;           // its own code is on the call stack
        bool stopRequested = false;       // stopped while executing; freed when it suspends
    };

    Slot* find(RoutineHandle handle);
    const Slot* find(RoutineHandle handle) const;
    void runLeg(std::uint32_t index);
    void release(std::uint32_t index);
    void dropDeadFromOrder();
    std::vector<RoutineHandle> snapshotOrder() const;

    Log& log_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    // Every started routine in start order; entries of freed slots linger until the next
    // compaction, and the generation check skips them (and whatever reused their slot).
    std::vector<RoutineHandle> order_;
    std::size_t running_ = 0;
    double now_ = 0.0;
    std::uint64_t ticks_ = 0;
    int legDepth_ = 0;      // how many routine legs are on the call stack
    bool ticking_ = false;  // order_ is being walked by index
    bool closing_ = false;  // the destructor is running
};

}  // namespace lettrail
