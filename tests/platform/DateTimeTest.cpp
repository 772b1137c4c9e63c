/*
 * Checks DateTime through tables of cases: building from calendar fields, adding seconds and days,
 * ordering, writing text and parsing it. Moments are mostly made with iso() and compared through
 * formatIso(), so a fault in the ISO reader or writer can show up as failures across many tests.
 * The last test checks that reader directly against fixed text. The calendar runs from year 1 to
 * year 9999, and arithmetic stops at those ends while from() and the parsers return an empty
 * optional for bad input.
 */
#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace lettrail {
namespace {

// Moments are written and compared as ISO text so a failure prints a readable date.
DateTime iso(std::string_view text) {
    const std::optional<DateTime> moment = DateTime::parseIso(text);
    // A mistyped literal is recorded as a failure, and the default moment returned afterwards lets
    // the test go on without reading an empty optional.
    EXPECT_TRUE(moment.has_value()) << text;
    return moment.value_or(DateTime());
}

TEST(DateTimeFrom, AcceptsOnlyRealCalendarMoments) {
    // The leap-year rows cover each rule: 2024 divides by 4, 1900 divides by 100 but not 400, and
    // 2000 divides by 400. Second 60 is refused, so leap seconds can't be represented, and years 0
    // and 10000 sit just outside the range.
    const struct {
        int year, month, day, hour, minute, second;
        bool valid;
    } cases[] = {
        {2024, 2, 29, 0, 0, 0, true},     {2023, 2, 29, 0, 0, 0, false},
        {2000, 2, 29, 0, 0, 0, true},     {1900, 2, 29, 0, 0, 0, false},
        {2024, 4, 30, 0, 0, 0, true},     {2024, 4, 31, 0, 0, 0, false},
        {2024, 12, 31, 23, 59, 59, true}, {2024, 1, 0, 0, 0, 0, false},
        {2024, 0, 1, 0, 0, 0, false},     {2024, 13, 1, 0, 0, 0, false},
        {2024, 1, 32, 0, 0, 0, false},    {2024, 1, 1, 24, 0, 0, false},
        {2024, 1, 1, 0, 60, 0, false},    {2024, 1, 1, 0, 0, 60, false},
        {2024, 1, 1, -1, 0, 0, false},    {1, 1, 1, 0, 0, 0, true},
        {0, 1, 1, 0, 0, 0, false},        {9999, 12, 31, 0, 0, 0, true},
        {10000, 1, 1, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        const std::optional<DateTime> moment =
            DateTime::from(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(moment.has_value(), c.valid) << c.year << "-" << c.month << "-" << c.day << " "
                                               << c.hour << ":" << c.minute << ":" << c.second;
        if (moment) {
            EXPECT_EQ(moment->day(), c.day);
        }
    }
}

TEST(DateTimeArithmetic, CrossesDaysMonthsYearsAndLeapDays) {
    // 2100 is not a leap year, so the day after 28 February is 1 March. The rows around 1970 cross
    // zero in Unix time: one second before it belongs to the previous day, yet C++ division gives
    // -1 / 86400 = 0, so rounding towards zero would pick the wrong date.
    const struct {
        std::string_view start;
        std::int64_t seconds;
        std::string_view expected;
    } cases[] = {
        {"2025-12-31T23:59:00", 86400, "2026-01-01T23:59:00"},
        {"2024-02-28T10:00:00", 86400, "2024-02-29T10:00:00"},
        {"2023-02-28T10:00:00", 86400, "2023-03-01T10:00:00"},
        {"2024-03-01T10:00:00", -86400, "2024-02-29T10:00:00"},
        {"2100-02-28T10:00:00", 86400, "2100-03-01T10:00:00"},
        {"2024-01-01T00:00:00", 366 * 86400, "2025-01-01T00:00:00"},
        {"2024-06-15T23:59:30", 45, "2024-06-16T00:00:15"},
        {"2026-01-01T00:00:00", -1, "2025-12-31T23:59:59"},
        {"1969-12-31T23:59:59", 1, "1970-01-01T00:00:00"},
        {"1970-01-01T00:00:00", -1, "1969-12-31T23:59:59"},
        {"2024-01-31T12:00:00", 0, "2024-01-31T12:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + std::to_string(c.seconds));
        const DateTime start = iso(c.start);
        const DateTime later = start.addSeconds(c.seconds);
        EXPECT_EQ(later.formatIso(), c.expected);
        // The difference is checked in both directions, so secondsSince must be signed and the
        // exact inverse of addSeconds.
        EXPECT_EQ(later.secondsSince(start), c.seconds);
        EXPECT_EQ(start.secondsSince(later), -c.seconds);
        // Rows that are whole days go through addDays too, with the same expected result: 366 *
        // 86400 seconds becomes 366 days, and -86400 becomes -1. The 45-second and one-second rows
        // are skipped.
        if (c.seconds % 86400 == 0) {
            EXPECT_EQ(start.addDays(static_cast<int>(c.seconds / 86400)).formatIso(), c.expected);
        }
    }
}

TEST(DateTimeArithmetic, StopsAtTheEndsOfTheYearRangeWithoutOverflow) {
    const DateTime now = iso("2026-01-01T12:00:00");
    // Adding either extreme to a present-day count of seconds could overflow a signed integer,
    // which is undefined in C++, so the limit has to be applied before the sum is formed.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(now.addSeconds(kMax).formatIso(), "9999-12-31T23:59:59");
    EXPECT_EQ(now.addSeconds(kMin).formatIso(), "0001-01-01T00:00:00");
    // Hitting the limit gives the last second of the range and doesn't keep the starting 12:00,
    // even when only days are added.
    EXPECT_EQ(now.addDays(std::numeric_limits<int>::max()).formatIso(), "9999-12-31T23:59:59");
    EXPECT_EQ(iso("9999-12-31T23:59:59").addSeconds(1).formatIso(), "9999-12-31T23:59:59");
    EXPECT_EQ(iso("0001-01-01T00:00:00").addDays(-1).formatIso(), "0001-01-01T00:00:00");
}

// The pairs are picked so that one field alone would mislead: 31 December has the larger day and
// month but the earlier year. Comparing unpadded numbers as text would also put 9 after 10 and 2
// after 10.
TEST(DateTimeCompare, OrdersByTimeNotByFieldText) {
    EXPECT_LT(iso("2025-12-31T23:59:59"), iso("2026-01-01T00:00:00"));
    EXPECT_LT(iso("2026-01-09T00:00:00"), iso("2026-01-10T00:00:00"));
    EXPECT_LT(iso("2026-02-01T00:00:00"), iso("2026-10-01T00:00:00"));
    EXPECT_GT(iso("2026-01-01T00:00:01"), iso("2026-01-01T00:00:00"));
    // ISO text without seconds means second 0, so both spellings give equal moments.
    EXPECT_EQ(iso("2026-01-01T00:00"), iso("2026-01-01T00:00:00"));
    EXPECT_NE(iso("2026-01-01T00:00:00"), iso("2026-01-01T00:00:01"));
}

TEST(DateTimeFormat, WritesFixedWidthInvariantText) {
    // The dotted form pads each field and cuts the seconds off without rounding, so 23:59:59
    // prints as 23:59. The key pads nothing, which turns year 0042 into 42.
    const struct {
        std::string_view moment;
        std::string_view ddMmYyyy;
        std::string_view key;
    } cases[] = {
        {"2021-03-05T09:07:00", "05.03.2021 09:07", "5-3-2021"},
        {"2025-12-31T23:59:59", "31.12.2025 23:59", "31-12-2025"},
        {"0042-01-01T00:00:00", "01.01.0042 00:00", "1-1-42"},
    };
    for (const auto& c : cases) {
        const DateTime moment = iso(c.moment);
        EXPECT_EQ(moment.formatDdMmYyyyHhMm(), c.ddMmYyyy);
        EXPECT_EQ(moment.dayMonthYearKey(), c.key);
        EXPECT_EQ(moment.formatIso(), c.moment);
    }
}

TEST(DateTimeParse, ReadsExactlyDdMmYyyyHhMm) {
    // Every field has a fixed width, and nothing may come before or after the text. "+1" is
    // refused although general number readers accept a sign. The \xC2\xB7 row is one character of
    // two bytes, so it has the right length and only a check of the digits themselves catches it.
    const struct {
        std::string_view text;
        std::optional<std::string_view> expected;
    } cases[] = {
        {"01.02.2024 10:00", "2024-02-01T10:00:00"}, {"29.02.2024 23:59", "2024-02-29T23:59:00"},
        {"31.12.2025 00:00", "2025-12-31T00:00:00"}, {"1.2.2024 10:00", std::nullopt},
        {"01.2.2024 10:00", std::nullopt},           {"31.04.2024 10:00", std::nullopt},
        {"29.02.2023 10:00", std::nullopt},          {"00.01.2024 10:00", std::nullopt},
        {"01.13.2024 10:00", std::nullopt},          {"01.02.2024 24:00", std::nullopt},
        {"01.02.2024 10:60", std::nullopt},          {"01.02.0000 10:00", std::nullopt},
        {"01.02.2024 1:00", std::nullopt},           {" 01.02.2024 10:00", std::nullopt},
        {"01.02.2024 10:00 ", std::nullopt},         {"01.02.2024 10:00:00", std::nullopt},
        {"01/02/2024 10:00", std::nullopt},          {"01.02.2024T10:00", std::nullopt},
        {"+1.02.2024 10:00", std::nullopt},          {"01.02.2024 1a:00", std::nullopt},
        {"01.02.2024 \xC2\xB7:00", std::nullopt},    {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<DateTime> parsed = DateTime::parseDdMmYyyyHhMm(c.text);
        // Fatal on purpose: past this line a parsed value implies an expected one, so
        // dereferencing c.expected is valid.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << "'" << c.text << "'";
        if (parsed) {
            EXPECT_EQ(parsed->formatIso(), *c.expected);
            // Accepted text must print back unchanged, which ties the parser and the formatter to
            // the same layout.
            EXPECT_EQ(parsed->formatDdMmYyyyHhMm(), c.text);
        }
    }
}

TEST(DateTimeParse, ReadsExactlyIsoWithOrWithoutSeconds) {
    // Seconds are either left out or written with two digits; zone marks and fractions are refused
    // rather than ignored. "10:15-30" makes the text as long as the full form, so length alone
    // can't decide and the separator has to be checked.
    const struct {
        std::string_view text;
        std::optional<std::string_view> expected;
    } cases[] = {
        {"2024-02-29T10:15", "2024-02-29T10:15:00"},
        {"2024-02-29T10:15:30", "2024-02-29T10:15:30"},
        {"2023-02-29T10:15", std::nullopt},
        {"2024-02-29 10:15", std::nullopt},
        {"2024-02-29t10:15", std::nullopt},
        {"2024-02-29T10:15Z", std::nullopt},
        {"2024-02-29T10:15:30Z", std::nullopt},
        {"2024-02-29T10:15:30.5", std::nullopt},
        {"2024-02-29T10:15+03:00", std::nullopt},
        {"2024-02-29T10:15:60", std::nullopt},
        {"2024-02-29T10:15:3", std::nullopt},
        {"2024-02-29T10:15-30", std::nullopt},
        {"2024-2-29T10:15:00", std::nullopt},
        {"2024-02-29T24:00", std::nullopt},
        {"2024-02-29", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<DateTime> parsed = DateTime::parseIso(c.text);
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << "'" << c.text << "'";
        if (parsed) {
            EXPECT_EQ(parsed->formatIso(), *c.expected);
        }
    }
}

}  // namespace
}  // namespace lettrail
