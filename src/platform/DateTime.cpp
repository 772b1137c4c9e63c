/*
 * Checks, parses, formats and shifts calendar moments. Both parsers end in from(), which holds the
 * range checks. Arithmetic leaves the fields behind: a moment becomes seconds since 1970 through
 * daysFromCivil(), is shifted and clamped in addSeconds(), and returns through civilFromDays(). No
 * time zone is applied, so the fields are counted as they stand.
 */
#include "platform/DateTime.h"

namespace lettrail {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year)) return 29;
    return kDays[month - 1];
}

// Days since 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's days_from_civil);
// counting in whole days keeps month lengths and leap years out of the arithmetic.
std::int64_t daysFromCivil(int year, int month, int day) {
    // The year is taken to start in March, which puts the leap day last: January 1970 is month 10,
    // counted from 0, of 1969.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    // Rounds down for negative years as well: -1 gives era -1, not 0, so yearOfEra stays in
    // 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(y - era * 400);
    const auto m = static_cast<unsigned>(month);
    // The fraction yields the days before a month, with March as 0: April gives 155 / 5 = 31 and
    // May 308 / 5 = 61.
    const unsigned dayOfYear =
        (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + static_cast<unsigned>(day) - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 moves day 0 to 1970-01-01: that date gives 4
    // * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

Civil civilFromDays(std::int64_t days) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days so that 365 divides evenly: the last day of an era,
    // 146096, becomes 145999 and gives year 399, where a plain division would give 400.
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

// Never the C character functions: the text may hold any UTF-8.
std::optional<int> readDigits(std::string_view text, std::size_t at, std::size_t count) {
    // Callers check the length of text first, as the indexing below does not; with at most four
    // digits the value cannot overflow.
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

void appendPadded(std::string& out, int value, std::size_t width) {
    const std::string digits = std::to_string(value);
    if (digits.size() < width) out.append(width - digits.size(), '0');
    out += digits;
}

}  // namespace

std::optional<DateTime> DateTime::from(int year, int month, int day, int hour, int minute,
                                       int second) {
    if (year < kMinYear || year > kMaxYear) return std::nullopt;
    if (month < 1 || month > 12) return std::nullopt;
    // The month must be checked before this line, since daysInMonth() indexes its table with month
    // - 1.
    if (day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    return DateTime(year, month, day, hour, minute, second);
}

std::optional<DateTime> DateTime::parseDdMmYyyyHhMm(std::string_view text) {
    // The fixed length makes the positions below valid, and turns away unpadded text such as
    // "1.2.2025 9:05".
    if (text.size() != 16) return std::nullopt;
    if (text[2] != '.' || text[5] != '.' || text[10] != ' ' || text[13] != ':') {
        return std::nullopt;
    }
    const std::optional<int> day = readDigits(text, 0, 2);
    const std::optional<int> month = readDigits(text, 3, 2);
    const std::optional<int> year = readDigits(text, 6, 4);
    const std::optional<int> hour = readDigits(text, 11, 2);
    const std::optional<int> minute = readDigits(text, 14, 2);
    if (!day || !month || !year || !hour || !minute) return std::nullopt;
    return from(*year, *month, *day, *hour, *minute, 0);
}

std::optional<DateTime> DateTime::parseIso(std::string_view text) {
    // Sixteen characters end at the minutes, nineteen at the seconds; a trailing zone such as "Z"
    // changes the length and is refused.
    if (text.size() != 16 && text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':') {
        return std::nullopt;
    }
    const std::optional<int> year = readDigits(text, 0, 4);
    const std::optional<int> month = readDigits(text, 5, 2);
    const std::optional<int> day = readDigits(text, 8, 2);
    const std::optional<int> hour = readDigits(text, 11, 2);
    const std::optional<int> minute = readDigits(text, 14, 2);
    std::optional<int> second = 0;
    if (text.size() == 19) {
        if (text[16] != ':') return std::nullopt;
        second = readDigits(text, 17, 2);
    }
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    return from(*year, *month, *day, *hour, *minute, *second);
}

std::int64_t DateTime::secondsSinceEpoch() const {
    return daysFromCivil(year_, month_, day_) * kSecondsPerDay + hour_ * 3600 + minute_ * 60 +
           second_;
}

DateTime DateTime::fromSecondsSinceEpoch(std::int64_t seconds) {
    // Floor division, so moments before 1970 still get a time of day in 0..86399.
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t ofDay = seconds % kSecondsPerDay;
    // The remainder takes the sign of the dividend: -1 gives day 0 and -1, corrected to day -1 and
    // 86399, which is 1969-12-31T23:59:59.
    if (ofDay < 0) {
        ofDay += kSecondsPerDay;
        --days;
    }
    // The fields skip from() and its range checks; addSeconds() has clamped the value before it
    // calls this.
    const Civil civil = civilFromDays(days);
    const auto secondOfDay = static_cast<int>(ofDay);
    return DateTime(civil.year, civil.month, civil.day, secondOfDay / 3600, secondOfDay / 60 % 60,
                    secondOfDay % 60);
}

DateTime DateTime::addDays(int days) const {
    // Widened before the product, which would overflow a 32-bit int from 24856 days on.
    return addSeconds(static_cast<std::int64_t>(days) * kSecondsPerDay);
}

DateTime DateTime::addSeconds(std::int64_t seconds) const {
    const std::int64_t first = daysFromCivil(kMinYear, 1, 1) * kSecondsPerDay;
    const std::int64_t last = (daysFromCivil(kMaxYear, 12, 31) + 1) * kSecondsPerDay - 1;
    const std::int64_t now = secondsSinceEpoch();
    // Compared against the room left rather than summed first, so no value can overflow.
    if (seconds > last - now) return fromSecondsSinceEpoch(last);
    if (seconds < first - now) return fromSecondsSinceEpoch(first);
    return fromSecondsSinceEpoch(now + seconds);
}

std::int64_t DateTime::secondsSince(const DateTime& earlier) const {
    return secondsSinceEpoch() - earlier.secondsSinceEpoch();
}

std::string DateTime::formatDdMmYyyyHhMm() const {
    std::string out;
    out.reserve(16);
    appendPadded(out, day_, 2);
    out += '.';
    appendPadded(out, month_, 2);
    out += '.';
    appendPadded(out, year_, 4);
    out += ' ';
    appendPadded(out, hour_, 2);
    out += ':';
    // Seconds are left out, so parsing this text again gives the start of the minute.
    appendPadded(out, minute_, 2);
    return out;
}

std::string DateTime::formatIso() const {
    std::string out;
    out.reserve(19);
    appendPadded(out, year_, 4);
    out += '-';
    appendPadded(out, month_, 2);
    out += '-';
    appendPadded(out, day_, 2);
    out += 'T';
    appendPadded(out, hour_, 2);
    out += ':';
    appendPadded(out, minute_, 2);
    out += ':';
    appendPadded(out, second_, 2);
    return out;
}

std::string DateTime::dayMonthYearKey() const {
    // Without padding, 7 March 2025 gives "7-3-2025"; adding zeros would yield a different key for
    // the same day.
    return std::to_string(day_) + "-" + std::to_string(month_) + "-" + std::to_string(year_);
}

}  // namespace lettrail
