#pragma once
// Routine: a timed sequence of game steps written as a C++20 coroutine, e.g. a tile that flashes,
// waits 0.3 s and falls. A function returning Routine is one; it suspends only at
//     co_await wait(seconds);   // resumes in the first tick at least `seconds` later
//     co_await nextFrame();     // resumes in the next tick
// and nothing else can be awaited (any other co_await does not compile). Calling the function
// runs none of its body: the Routine holds the frame until RoutineScheduler::start() takes it.
//
// Sections: WaitRequest, Routine, Routine::promise_type, wait() and nextFrame().
//
// Traps:
// - Parameters are copied into the frame, but a reference parameter stays a reference: whatever
//   it names must outlive the routine. Pass values, or references to things that surely do
//   (the scheduler, the log).
// - A lambda written as a routine must not capture: captures live in the lambda object, which
//   is usually gone by the first resume. Give it parameters instead.
// - Outside namespace lettrail, write lettrail::wait(...): POSIX declares ::wait(int*), and under
//   a using-directive wait(0) is ambiguous between the two.
// - An exception escaping the body ends the routine; the scheduler logs it, nobody rethrows it.
//   A destructor of a local must not throw (frames are destroyed from noexcept code).

#include <coroutine>
#include <exception>
#include <utility>

namespace lettrail {

/// What `co_await wait(s)` hands the routine's promise: the delay before the next resume.
struct [[nodiscard]] WaitRequest {
    double seconds = 0.0;  // seconds of game time; 0 means the next tick
};

/// The return type of a routine. Move-only; owns the coroutine frame until the scheduler takes
/// it, so destroying a Routine that was never started destroys the frame and its parameters.
class [[nodiscard]] Routine {
public:
    class promise_type;

    /// Holds no frame (as does a moved-from Routine); the scheduler refuses it.
    Routine() = default;
    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            frame_ = std::exchange(other.frame_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    /// True when this Routine holds no frame.
    bool empty() const { return !frame_; }

private:
    friend class RoutineScheduler;
    using Frame = std::coroutine_handle<promise_type>;
    explicit Routine(Frame frame) : frame_(frame) {}

    // The scheduler's view. resume() and done() need a frame; the others read what the last
    // leg left behind.
    void resume() { frame_.resume(); }
    bool done() const { return frame_.done(); }
    double requestedWait() const;
    std::exception_ptr failure() const;

    // The frame's destructor may run code that re-enters whoever owns this Routine, so the
    // handle is cleared before the frame goes.
    void reset() {
        if (Frame frame = std::exchange(frame_, nullptr)) frame.destroy();
    }

    Frame frame_;
};

/// The coroutine machinery behind Routine; nothing here is for game code.
class Routine::promise_type {
public:
    Routine get_return_object() noexcept { return Routine(Frame::from_promise(*this)); }
    // Lazy start, so that start() decides when the first line runs.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Stays suspended at the end so that the owner, not the frame, decides when it is freed.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { failure_ = std::current_exception(); }

    /// The only thing a routine may await; see wait() and nextFrame().
    std::suspend_always await_transform(WaitRequest request) noexcept {
        // Negative and NaN delays mean the next tick; clamping keeps the due time a plain number.
        requestedWait_ = request.seconds > 0.0 ? request.seconds : 0.0;
        return {};
    }

private:
    friend class Routine;
    double requestedWait_ = 0.0;
    std::exception_ptr failure_;
};

inline double Routine::requestedWait() const {
    return frame_.promise().requestedWait_;
}
inline std::exception_ptr Routine::failure() const {
    return frame_.promise().failure_;
}

/// Suspends for `seconds` of game time: resumes in the first tick whose time is at least the
/// suspension tick's time plus `seconds` (within 1e-6 s), and never before the next tick.
/// Zero, negative and NaN mean the next tick; infinity means until stopped.
inline WaitRequest wait(double seconds) {
    return WaitRequest{seconds};
}

/// Suspends until the next tick, whatever its time.
inline WaitRequest nextFrame() {
    return WaitRequest{0.0};
}

}  // namespace lettrail
