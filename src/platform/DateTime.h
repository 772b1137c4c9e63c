#pragma once
// DateTime: a date and time of day as the device's wall clock shows it, to the whole second, with
// no time zone. Daily rewards, streaks and saved timestamps are all kept in local time, so two
// DateTimes are only comparable when they came from the same device's clock.
//
// Years run from 1 to 9999, so every date prints with a four-digit year; arithmetic that would
// leave that range stops at its first or last second instead. There are no leap seconds: a
// minute always has 60 seconds and a day 86400.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lettrail {

class DateTime {
public:
    static constexpr int kMinYear = 1;
    static constexpr int kMaxYear = 9999;

    /// 1970-01-01 00:00:00, a placeholder until a real value is assigned.
    DateTime() = default;

    /// The given moment, or nullopt unless it is a real calendar date (29 February only in leap
    /// years) with year kMinYear..kMaxYear, month 1-12, hour 0-23, minute and second 0-59.
    static std::optional<DateTime> from(int year, int month, int day, int hour = 0, int minute = 0,
                                        int second = 0);

    /// Exactly "dd.MM.yyyy HH:mm": 16 characters, two-digit day, month, hour and minute, a
    /// four-digit year, a real date. "1.2.2024 10:00", surrounding spaces, "24:00" and
    /// "31.04.2024" are all refused. Seconds are zero in the result.
    static std::optional<DateTime> parseDdMmYyyyHhMm(std::string_view text);

    /// Exactly "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS", with the same checks as above. A zone
    /// suffix ("Z", "+03:00") or fractional seconds are refused, since a DateTime has no zone.
    static std::optional<DateTime> parseIso(std::string_view text);

    int year() const { return year_; }
    /// 1-12.
    int month() const { return month_; }
    /// 1-31.
    int day() const { return day_; }
    /// 0-23.
    int hour() const { return hour_; }
    /// 0-59.
    int minute() const { return minute_; }
    /// 0-59.
    int second() const { return second_; }

    /// The same time of day `days` calendar days later (earlier when negative).
    DateTime addDays(int days) const;

    /// The moment `seconds` later (earlier when negative); any value is safe.
    DateTime addSeconds(std::int64_t seconds) const;

    /// How many seconds `earlier` lies before this moment; negative when it lies after.
    std::int64_t secondsSince(const DateTime& earlier) const;

    /// "dd.MM.yyyy HH:mm", zero-padded, whatever the device's locale; the seconds are dropped,
    /// not rounded.
    std::string formatDdMmYyyyHhMm() const;

    /// "YYYY-MM-DDTHH:MM:SS", which parseIso() reads back.
    std::string formatIso() const;

    /// Day, month and year without leading zeros joined by "-": 5 March 2021 gives "5-3-2021".
    /// Identifies a calendar day, e.g. for once-a-day rewards.
    std::string dayMonthYearKey() const;

    /// Earlier moments order first.
    friend auto operator<=>(const DateTime&, const DateTime&) = default;
    friend bool operator==(const DateTime&, const DateTime&) = default;

private:
    DateTime(int year, int month, int day, int hour, int minute, int second)
        : year_(year), month_(month), day_(day), hour_(hour), minute_(minute), second_(second) {}

    std::int64_t secondsSinceEpoch() const;
    static DateTime fromSecondsSinceEpoch(std::int64_t seconds);

    // Declared from the largest unit down, so the defaulted comparison orders by time.
    int year_ = 1970;
    int month_ = 1;
    int day_ = 1;
    int hour_ = 0;
    int minute_ = 0;
    int second_ = 0;
};

}  // namespace lettrail
