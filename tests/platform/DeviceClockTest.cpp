/*
 * Tests the two sources of local date and time: a simulated clock that moves only by advance() and
 * set(), and a real one that reads the system. The simulated clock shows whole seconds and carries
 * the unfinished part of a second from one advance() to the next. Most cases check that this
 * carried part is neither lost nor counted twice, over many small steps, jumps, backward steps and
 * values that are not finite.
 */
#include "platform/DeviceClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace lettrail {
namespace {

// Bad text fails the test but still yields a default moment, so the caller never reads an empty
// optional.
DateTime iso(std::string_view text) {
    const std::optional<DateTime> moment = DateTime::parseIso(text);
    EXPECT_TRUE(moment.has_value()) << text;
    return moment.value_or(DateTime());
}

TEST(SimulatedDeviceClock, StartsAtNoonOnNewYearsDay2026) {
    EXPECT_EQ(SimulatedDeviceClock().now().formatIso(), "2026-01-01T12:00:00");
}

TEST(SimulatedDeviceClock, FrameStepsAddUpToWholeSecondsExactly) {
    // `steps` steps of `step` seconds make exactly `seconds` seconds. 0.7 is a step whose
    // product with the tick rate lands just below a whole tick in floating point.
    const struct {
        int steps;
        double step;
        std::int64_t seconds;
    } cases[] = {
        {60, 1.0 / 60, 1},   {30, 1.0 / 30, 1}, {144, 1.0 / 144, 1},
        {120, 1.0 / 120, 1}, {24, 1.0 / 24, 1}, {50, 1.0 / 50, 1},
        {90, 1.0 / 90, 1},   {10, 0.1, 1},      {10, 0.7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.steps) + " steps of " + std::to_string(c.step));
        const DateTime start = iso("2025-12-31T23:59:58");
        SimulatedDeviceClock clock(start);
        // Starts at 1 to stop one step early. For ten steps of 0.7, nine steps make 6.3 seconds,
        // so the clock must show 6, and the tenth brings it to 7.
        for (int i = 1; i < c.steps; ++i) {
            clock.advance(c.step);
        }
        EXPECT_EQ(clock.now().secondsSince(start), c.seconds - 1) << "one step short";
        clock.advance(c.step);
        EXPECT_EQ(clock.now().secondsSince(start), c.seconds) << "all steps";
        // An hour's worth of the same steps neither gains nor loses a second.
        for (int i = 0; i < c.steps * 3600; ++i) {
            clock.advance(c.step);
        }
        // The first run plus 3600 repeats makes 3601 runs; a tiny error per step that was allowed
        // to add up would show here.
        EXPECT_EQ(clock.now().secondsSince(start), c.seconds * 3601) << "a long run";
    }
}

TEST(SimulatedDeviceClock, SetDropsTheGatheredPartOfASecond) {
    SimulatedDeviceClock clock;
    clock.advance(0.75);
    clock.set(iso("2024-02-29T08:00:00"));
    // Had the earlier 0.75 been kept, this step would reach 1.25 and the clock would already show
    // 08:00:01.
    clock.advance(0.5);
    EXPECT_EQ(clock.now().formatIso(), "2024-02-29T08:00:00");
    clock.advance(0.5);
    EXPECT_EQ(clock.now().formatIso(), "2024-02-29T08:00:01");
}

TEST(SimulatedDeviceClock, TakesLongNegativeAndNonsenseStepsSafely) {
    SimulatedDeviceClock clock(iso("2024-02-29T08:00:00"));
    // 366 days after 29 February 2024 is 1 March 2025, with half a second left over. Taking 0.75
    // away then leaves -0.25, so the clock falls back to 07:59:59 with 0.75 gathered.
    clock.advance(86400.0 * 366 + 0.5);
    EXPECT_EQ(clock.now().formatIso(), "2025-03-01T08:00:00");
    clock.advance(-0.75);
    EXPECT_EQ(clock.now().formatIso(), "2025-03-01T07:59:59");
    // NaN and infinity must change nothing, the gathered 0.75 included: the 0.25 that follows
    // completes the second exactly. The finite 1e300 below is different and runs to the end of the
    // year range.
    clock.advance(std::numeric_limits<double>::quiet_NaN());
    clock.advance(std::numeric_limits<double>::infinity());
    clock.advance(0.25);
    EXPECT_EQ(clock.now().formatIso(), "2025-03-01T08:00:00");
    clock.advance(1e300);
    EXPECT_EQ(clock.now().formatIso(), "9999-12-31T23:59:59");
    clock.advance(-1e300);
    EXPECT_EQ(clock.now().formatIso(), "0001-01-01T00:00:00");
}

TEST(RealDeviceClock, ReadsTheSystemsLocalTime) {
    const auto local = [](std::time_t seconds) {
        std::tm parts{};
        localtime_r(&seconds, &parts);
        return DateTime::from(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                              parts.tm_min, parts.tm_sec)
            .value_or(DateTime());
    };
    // The clock is read between two direct readings of the system time, so the test holds even
    // when a second ticks over in the middle.
    const DateTime before = local(std::time(nullptr));
    const DateTime now = RealDeviceClock().now();
    const DateTime after = local(std::time(nullptr));
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

}  // namespace
}  // namespace lettrail
