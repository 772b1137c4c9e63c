#pragma once
// RoutineHandle: names one routine held by a RoutineScheduler, to stop it or ask whether it still
// runs. It is an index into the scheduler's slots plus the generation the slot had when the
// routine started; a slot gets a new generation each time it is freed, so a handle to a finished
// or stopped routine never reaches whatever runs in that slot later. Copy it freely; it never
// owns, and it means nothing to any other scheduler.

#include <cstdint>

namespace lettrail {

class RoutineHandle {
public:
    /// The empty handle: names no routine; stop() ignores it and isRunning() is false.
    RoutineHandle() = default;

    /// True for a default-constructed handle only; a finished routine's handle is not empty.
    bool empty() const { return generation_ == 0; }

    friend bool operator==(RoutineHandle a, RoutineHandle b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_;
    }

private:
    friend class RoutineScheduler;
    RoutineHandle(std::uint32_t index, std::uint32_t generation)
        : index_(index), generation_(generation) {}

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // slots never hand out 0, so 0 marks the empty handle
};

}  // namespace lettrail
