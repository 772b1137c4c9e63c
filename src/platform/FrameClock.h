#pragma once
// FrameClock: the game's time, advanced once a frame and read by everything in that frame. The
// game never reads a system clock itself, so the same script gives the same run.
//
//  - SimulatedFrameClock: fixed 1/60 s frames; now() is computed from the frame count, so it does
//    not drift however long the run.
//  - SteppedFrameClock: frames of given lengths, taken in turn; a test's stand-in for a slow or
//    uneven device (the real clock lets one frame count up to RealFrameClock::kMaxStep).
//  - RealFrameClock: the time the window's frames actually took, with a frame's step capped so
//    that a stall (a dragged window, a debugger) does not fling the boxes through the floor.

#include <chrono>
#include <cstdint>
#include <vector>

namespace lettrail {

class FrameClock {
public:
    virtual ~FrameClock() = default;
    /// Moves to the next frame.
    virtual void advance() = 0;
    /// Seconds since the game started, at the current frame.
    virtual double now() const = 0;
    /// Seconds between the previous frame and this one.
    virtual double delta() const = 0;
    /// Frames advanced so far.
    virtual std::uint64_t frameCount() const = 0;
};

class SimulatedFrameClock final : public FrameClock {
public:
    static constexpr int kFramesPerSecond = 60;

    void advance() override { ++frames_; }
    double now() const override { return static_cast<double>(frames_) / kFramesPerSecond; }
    double delta() const override { return frames_ == 0 ? 0.0 : 1.0 / kFramesPerSecond; }
    std::uint64_t frameCount() const override { return frames_; }

private:
    std::uint64_t frames_ = 0;
};

class SteppedFrameClock final : public FrameClock {
public:
    /// `lengths` in seconds, used in turn and again from the first; none means 1/60 s frames.
    explicit SteppedFrameClock(std::vector<double> lengths);

    void advance() override;
    double now() const override { return now_; }
    double delta() const override { return delta_; }
    std::uint64_t frameCount() const override { return frames_; }

private:
    std::vector<double> lengths_;
    double now_ = 0;
    double delta_ = 0;
    std::uint64_t frames_ = 0;
};

class RealFrameClock final : public FrameClock {
public:
    static constexpr double kMaxStep = 0.1;  ///< seconds; a longer frame counts as this long

    void advance() override;
    double now() const override { return now_; }
    double delta() const override { return delta_; }
    std::uint64_t frameCount() const override { return frames_; }

private:
    std::chrono::steady_clock::time_point last_{};
    double now_ = 0;
    double delta_ = 0;
    std::uint64_t frames_ = 0;
};

}  // namespace lettrail
