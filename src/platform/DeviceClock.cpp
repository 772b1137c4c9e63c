#include "platform/DeviceClock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace lettrail {

DateTime RealDeviceClock::now() const {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    if (seconds == static_cast<std::time_t>(-1) || localtime_r(&seconds, &local) == nullptr) {
        return DateTime();
    }
    // tm_sec reaches 60 during a leap second, which DateTime does not have.
    const std::optional<DateTime> moment =
        DateTime::from(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min, std::min(local.tm_sec, 59));
    return moment.value_or(DateTime());
}

SimulatedDeviceClock::SimulatedDeviceClock()
    : now_(DateTime::from(2026, 1, 1, 12, 0, 0).value_or(DateTime())) {}

void SimulatedDeviceClock::set(DateTime moment) {
    now_ = moment;
    ticks_ = 0;
}

void SimulatedDeviceClock::advance(double seconds) {
    if (!std::isfinite(seconds)) return;
    // Longer than the whole DateTime range either way, so the clamp changes nothing visible; it
    // keeps the conversion to an integer defined.
    constexpr double kLongest = 1e12;
    seconds = std::clamp(seconds, -kLongest, kLongest);
    const double whole = std::floor(seconds);
    // Rounded, not truncated: for a step such as 0.7 s the product lands a hair below a whole
    // tick in binary, and truncating would lose a tick every frame.
    ticks_ += std::llround((seconds - whole) * static_cast<double>(kTicksPerSecond));
    const std::int64_t carried = ticks_ / kTicksPerSecond;
    ticks_ %= kTicksPerSecond;
    now_ = now_.addSeconds(static_cast<std::int64_t>(whole) + carried);
}

}  // namespace lettrail
