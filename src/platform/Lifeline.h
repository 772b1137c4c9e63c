#pragma once
// Lifeline: lets a callback that may run on another thread, or after its owner has gone, reach
// the owner only while the owner lives. The owner keeps a Lifeline as a member and hands out
// guarded callbacks; its destructor cuts the line, and from then on every guarded callback does
// nothing.
//
// Traps:
//  - cut() waits for a guarded call that is running on another thread to end, so a guarded call
//    must stay short and must never wait for the owner's thread.
//  - A guarded call must not destroy its own owner (cut() would wait for itself).

#include <memory>
#include <mutex>
#include <utility>

namespace lettrail {

class Lifeline {
public:
    Lifeline() : shared_(std::make_shared<Shared>()) {}
    ~Lifeline() { cut(); }
    Lifeline(const Lifeline&) = delete;
    Lifeline& operator=(const Lifeline&) = delete;

    /// `fn` wrapped so that it runs only while this lifeline is whole; the copy of `fn` and
    /// whatever it captured stay alive with the wrapper, not with the owner.
    template <class F>
    auto guard(F fn) const {
        return [shared = shared_, fn = std::move(fn)](auto&&... args) {
            std::lock_guard lock(shared->mutex);
            if (shared->alive) fn(std::forward<decltype(args)>(args)...);
        };
    }

    /// From now on no guarded callback runs; returns once a running one has ended.
    void cut() {
        std::lock_guard lock(shared_->mutex);
        shared_->alive = false;
    }

private:
    struct Shared {
        std::mutex mutex;
        bool alive = true;
    };
    std::shared_ptr<Shared> shared_;
};

}  // namespace lettrail
