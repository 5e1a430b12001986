#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

// The platform's clock and calendar: the current local and UTC time
// (GetLocalTime, GetSystemTime), the conversions between UTC and the local
// time of the machine's time zone (SystemTimeToTzSpecificLocalTime,
// TzSpecificLocalTimeToSystemTime) and the 100-nanosecond file time of a
// date and time (SystemTimeToFileTime). The time zone is the one TZ names
// (the system's own when TZ is unset), read anew at every call. Every
// function may be called from any thread.
namespace host {

// A date and time as the platform passes it around (SYSTEMTIME). dayOfWeek
// is 0 for Sunday ... 6 for Saturday.
struct sSystemTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t dayOfWeek = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;

    friend bool operator==(const sSystemTime&, const sSystemTime&) = default;
};

// Where the current time comes from.
class cWallClock {
public:
    virtual ~cWallClock() = default;
    [[nodiscard]] virtual std::chrono::system_clock::time_point now() const = 0;
};

// The machine's real-time clock.
class cSystemWallClock final : public cWallClock {
public:
    [[nodiscard]] std::chrono::system_clock::time_point now() const override;
};

// A clock that stands still at the time it is given, for tests.
class cFixedWallClock final : public cWallClock {
public:
    explicit cFixedWallClock(std::chrono::system_clock::time_point time) : mTime(time) {}
    [[nodiscard]] std::chrono::system_clock::time_point now() const override { return mTime; }

private:
    std::chrono::system_clock::time_point mTime;
};

// Installs the clock that localTime and systemTime read and returns the one
// it replaces; null puts the machine's clock back. The process starts with
// the machine's clock.
std::shared_ptr<const cWallClock> setWallClock(std::shared_ptr<const cWallClock> clock);

// The current local time of the machine's time zone (GetLocalTime).
[[nodiscard]] sSystemTime localTime();
// The current UTC time (GetSystemTime).
[[nodiscard]] sSystemTime systemTime();

// The platform's validity rules for the two halves of a record. A date is
// valid for the years 1601 to 30827 (the span of a file time), months 1-12
// and the days its month has in the Gregorian calendar; the day of week is
// not looked at. A time of day is valid for hours 0-23, minutes and seconds
// 0-59 and milliseconds 0-999.
[[nodiscard]] bool isValidDate(const sSystemTime& time);
[[nodiscard]] bool isValidTimeOfDay(const sSystemTime& time);

// The day of week of a valid date, 0 for Sunday.
[[nodiscard]] std::uint16_t dayOfWeekOf(const sSystemTime& time);

// The 100-nanosecond intervals since 1601-01-01 00:00:00 of a record whose
// date and time of day are valid (SystemTimeToFileTime); nullopt otherwise.
[[nodiscard]] std::optional<std::int64_t> systemTimeToFileTime(const sSystemTime& time);

// A UTC date and time as the local time of the current time zone, by the
// offset in force at that instant, so that the daylight-saving rule of that
// date applies. The result carries the day of week of its date. nullopt when
// the record is not valid or the result falls outside the valid years.
[[nodiscard]] std::optional<sSystemTime> utcToLocalTime(const sSystemTime& utc);

// The reverse: a local date and time of the current time zone as UTC. A local
// time that the clock skips when it moves forward is read with the offset in
// force before the change (02:30 on the day Berlin moves from 02:00 to 03:00
// is 01:30 UTC, which the local clock shows as 03:30); one that it shows twice
// when it moves back is its first occurrence. The day of week is ignored on
// input and set on output. nullopt when the record is not valid or the result
// falls outside the valid years.
[[nodiscard]] std::optional<sSystemTime> localTimeToUtc(const sSystemTime& local);

}  // namespace host
