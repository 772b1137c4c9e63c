/*
 * Runs routines leg by leg: start() puts one in a slot and runs its first leg at once, and tick()
 * walks order_ to run later legs when they fall due. Both go through runLeg(), which then either
 * sets the next due time or frees the slot with release(). Since a leg or a local's destructor may
 * call back in, handles are looked up again with find() and no reference into slots_ is kept
 * across a resume.
 */
#include "platform/RoutineScheduler.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/Log.h"

namespace lettrail {

namespace {

std::string describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

RoutineScheduler::RoutineScheduler(Log& log) : log_(log) {}

RoutineScheduler::~RoutineScheduler() {
    closing_ = true;
    // By index: a local's destructor may stop other routines while we walk.
    for (std::uint32_t index = 0; index < slots_.size(); ++index) {
        if (!slots_[index].routine.empty()) release(index);
    }
}

RoutineHandle RoutineScheduler::start(Routine routine, const void* owner) {
    if (routine.empty() || closing_) return {};
    // Routines that end between ticks leave dead entries behind, so they are compacted here too:
    // with 3 running, once there are 23 entries. Not during a tick, which walks order_ by index.
    if (!ticking_ && order_.size() > 2 * running_ + 16) dropDeadFromOrder();

    std::uint32_t index;
    if (freeSlots_.empty()) {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    }
    Slot& slot = slots_[index];
    slot.routine = std::move(routine);
    slot.owner = owner;
    slot.executing = false;
    slot.stopRequested = false;
    const RoutineHandle handle(index, slot.generation);
    order_.push_back(handle);
    ++running_;

    runLeg(index);
    return handle;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    Slot* slot = find(handle);
    if (!slot || slot->stopRequested) return;
    if (slot->executing) {
        // Destroying the frame now would pull the stack out from under the running code.
        slot->stopRequested = true;
        // Counted off here; release() sees stopRequested and does not subtract again.
        --running_;
        return;
    }
    release(handle.index_);
}

void RoutineScheduler::stopAll(const void* owner) {
    // A snapshot, because stopping runs destructors that may start and stop routines.
    for (RoutineHandle handle : snapshotOrder()) {
        // Looked up again because an earlier stop() in this loop may have freed it through a
        // destructor.
        const Slot* slot = find(handle);
        if (slot && slot->owner == owner) stop(handle);
    }
}

void RoutineScheduler::stopEverything() {
    for (RoutineHandle handle : snapshotOrder())
        stop(handle);
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    const Slot* slot = find(handle);
    return slot && !slot->stopRequested;
}

void RoutineScheduler::tick(double nowSeconds) {
    // legDepth_ catches a leg that start() runs outside a tick; ticking_ also covers destructors
    // that run in a tick after their leg has returned.
    if (ticking_ || legDepth_ > 0) {
        log_.write("RoutineScheduler: tick() called from inside a routine, ignored");
        return;
    }
    if (nowSeconds > now_) now_ = nowSeconds;  // also keeps now_ when nowSeconds is NaN
    ++ticks_;

    ticking_ = true;
    // Routines started during this tick are appended past `end` and wait for the next one.
    const std::size_t end = order_.size();
    for (std::size_t i = 0; i < end; ++i) {
        // A copy, because the leg may append to order_ and move its storage.
        const RoutineHandle handle = order_[i];
        const Slot* slot = find(handle);
        if (!slot) continue;
        if (slot->suspendedTick >= ticks_) continue;
        if (now_ + kTolerance < slot->dueAt) continue;
        runLeg(handle.index_);
    }
    ticking_ = false;
    dropDeadFromOrder();
}

RoutineScheduler::Slot* RoutineScheduler::find(RoutineHandle handle) {
    if (handle.empty() || handle.index_ >= slots_.size()) return nullptr;
    Slot& slot = slots_[handle.index_];
    return slot.generation == handle.generation_ ? &slot : nullptr;
}

const RoutineScheduler::Slot* RoutineScheduler::find(RoutineHandle handle) const {
    return const_cast<RoutineScheduler*>(this)->find(handle);
}

void RoutineScheduler::runLeg(std::uint32_t index) {
    slots_[index].executing = true;
    ++legDepth_;
    slots_[index].routine.resume();
    --legDepth_;

    // The leg may have started routines, so slots_ may have moved: no reference survives resume.
    Slot& slot = slots_[index];
    slot.executing = false;
    // Tested before stopRequested, so an exception from a routine stopped during its last leg is
    // still logged. The failure is read before release() destroys the promise that holds it.
    if (slot.routine.done()) {
        if (std::exception_ptr failure = slot.routine.failure()) {
            log_.write("Routine failed: " + describe(failure));
        }
        release(index);
    } else if (slot.stopRequested) {
        release(index);
    } else {
        // At now_ 2.0, wait(0.3) falls due at 2.3; an infinite wait gives infinity, which no
        // finite time reaches.
        slot.dueAt = now_ + slot.routine.requestedWait();
        slot.suspendedTick = ticks_;
    }
}

void RoutineScheduler::release(std::uint32_t index) {
    Slot& slot = slots_[index];
    Routine dying = std::move(slot.routine);
    if (!slot.stopRequested) --running_;
    slot.stopRequested = false;
    slot.executing = false;
    slot.owner = nullptr;
    // The new generation makes old handles fail in find(). After 4294967295 it wraps to 0, the
    // mark of the empty handle, so 1 is used instead.
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(index);
    // Only now, with the books already closed, may the locals' destructors call back in.
    dying = Routine();
}

void RoutineScheduler::dropDeadFromOrder() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        // Live entries slide forward over dead ones without changing places, so start order holds.
        if (find(order_[i])) order_[kept++] = order_[i];
    }
    order_.resize(kept);
}

std::vector<RoutineHandle> RoutineScheduler::snapshotOrder() const {
    std::vector<RoutineHandle> live;
    live.reserve(running_);
    for (RoutineHandle handle : order_) {
        if (find(handle)) live.push_back(handle);
    }
    return live;
}

}  // namespace lettrail
