#pragma once
// DeviceClock: where the game reads the local wall-clock time. Everything that asks "what time
// is it" takes a DeviceClock&, so tests and the headless simulator can run on a clock they move
// themselves. The interface and its two implementations share this file: each is a few lines,
// and reading them side by side shows what a test clock does differently.
//
// The player can change the device's clock at will, and the local time jumps at daylight-saving
// changes, so now() may go backwards between two calls.

#include <cstdint>

#include "platform/DateTime.h"

namespace lettrail {

class DeviceClock {
public:
    virtual ~DeviceClock() = default;

    /// The device's local date and time, to the whole second.
    virtual DateTime now() const = 0;
};

/// The operating system's clock in the device's time zone.
class RealDeviceClock final : public DeviceClock {
public:
    /// Falls back to the DateTime placeholder (1970-01-01) if the system cannot say.
    DateTime now() const override;
};

/// A clock that moves only when told: by set(), or by advance() once a simulated frame.
class SimulatedDeviceClock final : public DeviceClock {
public:
    /// Starts at 2026-01-01 12:00:00.
    SimulatedDeviceClock();
    explicit SimulatedDeviceClock(DateTime start) : now_(start) {}

    DateTime now() const override { return now_; }

    /// Jumps to `moment`, dropping any part of a second gathered by advance().
    void set(DateTime moment);

    /// Moves the clock on by `seconds` (a frame's time step; negative moves it back). Parts of a
    /// second add up exactly for common frame rates: 60 steps of 1/60 s, 144 of 1/144 s or 10
    /// of 0.1 s make one whole second, never a second short. NaN and infinities are ignored.
    void advance(double seconds);

    /// Sub-second units: 705,600,000 per second, which divides evenly by 24, 25, 30, 48, 50, 60,
    /// 90, 100, 120, 144 and 240, so those frame steps carry no rounding error at all.
    static constexpr std::int64_t kTicksPerSecond = 705'600'000;

private:
    DateTime now_;
    std::int64_t ticks_ = 0;  // the part of a second not yet shown by now_, 0..kTicksPerSecond-1
};

}  // namespace lettrail
