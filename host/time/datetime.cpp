#include "host/time/datetime.h"

#include <time.h>

#include <mutex>

namespace host {
namespace {

constexpr int firstYear = 1601;
constexpr int lastYear = 30827;
constexpr std::int64_t secondsPerDay = 86400;

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 to the date in the proleptic Gregorian calendar; the
// era arithmetic keeps every division on non-negative numbers.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

std::int64_t secondsSinceEpoch(const sSystemTime& time) {
    return daysFromCivil(time.year, time.month, time.day) * secondsPerDay + time.hour * 3600 + time.minute * 60 +
           time.second;
}

std::optional<sSystemTime> recordOf(const tm& fields, std::uint16_t milliseconds) {
    const int year = fields.tm_year + 1900;
    if (year < firstYear || year > lastYear)
        return std::nullopt;
    sSystemTime record;
    record.year = static_cast<std::uint16_t>(year);
    record.month = static_cast<std::uint16_t>(fields.tm_mon + 1);
    record.dayOfWeek = static_cast<std::uint16_t>(fields.tm_wday);
    record.day = static_cast<std::uint16_t>(fields.tm_mday);
    record.hour = static_cast<std::uint16_t>(fields.tm_hour);
    record.minute = static_cast<std::uint16_t>(fields.tm_min);
    // A leap second shows as the last second of its minute.
    record.second = static_cast<std::uint16_t>(fields.tm_sec > 59 ? 59 : fields.tm_sec);
    record.milliseconds = milliseconds;
    return record;
}

// The local offset from UTC in seconds at an instant. The caller runs tzset
// first: localtime_r need not notice a changed TZ by itself.
long localOffsetAt(time_t instant) {
    tm fields{};
    localtime_r(&instant, &fields);
    return fields.tm_gmtoff;
}

std::mutex clockMutex;
std::shared_ptr<const cWallClock>& installedClock() {
    static std::shared_ptr<const cWallClock> clock = std::make_shared<cSystemWallClock>();
    return clock;
}

std::chrono::system_clock::time_point currentTime() {
    std::shared_ptr<const cWallClock> clock;
    {
        std::lock_guard lock(clockMutex);
        clock = installedClock();
    }
    return clock->now();
}

// The current time split into whole seconds and the milliseconds past them.
void splitCurrentTime(time_t& seconds, std::uint16_t& milliseconds) {
    const auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(currentTime());
    const auto whole = std::chrono::floor<std::chrono::seconds>(now);
    seconds = static_cast<time_t>(whole.time_since_epoch().count());
    milliseconds = static_cast<std::uint16_t>((now - whole).count());
}

}  // namespace

std::chrono::system_clock::time_point cSystemWallClock::now() const {
    return std::chrono::system_clock::now();
}

std::shared_ptr<const cWallClock> setWallClock(std::shared_ptr<const cWallClock> clock) {
    if (!clock)
        clock = std::make_shared<cSystemWallClock>();
    std::lock_guard lock(clockMutex);
    installedClock().swap(clock);
    return clock;
}

sSystemTime localTime() {
    time_t seconds = 0;
    std::uint16_t milliseconds = 0;
    splitCurrentTime(seconds, milliseconds);
    tzset();
    tm fields{};
    localtime_r(&seconds, &fields);
    return recordOf(fields, milliseconds).value_or(sSystemTime{});
}

sSystemTime systemTime() {
    time_t seconds = 0;
    std::uint16_t milliseconds = 0;
    splitCurrentTime(seconds, milliseconds);
    tm fields{};
    gmtime_r(&seconds, &fields);
    return recordOf(fields, milliseconds).value_or(sSystemTime{});
}

bool isValidDate(const sSystemTime& time) {
    return time.year >= firstYear && time.year <= lastYear && time.month >= 1 && time.month <= 12 && time.day >= 1 &&
           time.day <= daysInMonth(time.year, time.month);
}

bool isValidTimeOfDay(const sSystemTime& time) {
    return time.hour < 24 && time.minute < 60 && time.second < 60 && time.milliseconds < 1000;
}

std::uint16_t dayOfWeekOf(const sSystemTime& time) {
    // 1970-01-01 was a Thursday.
    const std::int64_t days = daysFromCivil(time.year, time.month, time.day);
    return static_cast<std::uint16_t>(((days + 4) % 7 + 7) % 7);
}

std::optional<std::int64_t> systemTimeToFileTime(const sSystemTime& time) {
    if (!isValidDate(time) || !isValidTimeOfDay(time))
        return std::nullopt;
    constexpr std::int64_t daysFrom1601To1970 = 134774;
    const std::int64_t seconds = secondsSinceEpoch(time) + daysFrom1601To1970 * secondsPerDay;
    return (seconds * 1000 + time.milliseconds) * 10000;
}

std::optional<sSystemTime> utcToLocalTime(const sSystemTime& utc) {
    if (!isValidDate(utc) || !isValidTimeOfDay(utc))
        return std::nullopt;
    const auto instant = static_cast<time_t>(secondsSinceEpoch(utc));
    tzset();
    tm fields{};
    if (localtime_r(&instant, &fields) == nullptr)
        return std::nullopt;
    return recordOf(fields, utc.milliseconds);
}

std::optional<sSystemTime> localTimeToUtc(const sSystemTime& local) {
    if (!isValidDate(local) || !isValidTimeOfDay(local))
        return std::nullopt;
    // The local time read as if it were UTC; the instant lies one offset away.
    // The offsets a day before and a day after are those on either side of
    // any change near it.
    const std::int64_t wall = secondsSinceEpoch(local);
    tzset();
    const long before = localOffsetAt(static_cast<time_t>(wall - secondsPerDay));
    const long after = localOffsetAt(static_cast<time_t>(wall + secondsPerDay));
    const std::int64_t byBefore = wall - before;
    const std::int64_t byAfter = wall - after;
    // A reading is right when the offset at the instant it gives is the one
    // it used. Both are right for a time shown twice, neither for a skipped one.
    std::int64_t instant = byBefore;
    if (localOffsetAt(static_cast<time_t>(byBefore)) != before &&
        localOffsetAt(static_cast<time_t>(byAfter)) == after)
        instant = byAfter;
    const auto seconds = static_cast<time_t>(instant);
    tm fields{};
    if (gmtime_r(&seconds, &fields) == nullptr)
        return std::nullopt;
    return recordOf(fields, local.milliseconds);
}

}  // namespace host
