/*
 * Checks the current time, the conversions between UTC and local time, the validity rules, file
 * times and days of the week against fixed records. Since records compare field by field, an
 * expected result must carry the right day of week as well. Tests that depend on a zone set TZ
 * through a cScopedEnvironment and need that zone's rules for 2024 on the machine; the one for the
 * current time also replaces the process-wide wall clock.
 */
#include "host/time/datetime.h"

#include "host/testing/cScopedEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>

namespace host {
// Failure messages show records as "2024-03-15 (5) 14:05:09.007".
void PrintTo(const sSystemTime& time, std::ostream* out) {
    *out << time.year << '-' << time.month << '-' << time.day << " (" << time.dayOfWeek << ") " << time.hour << ':'
         << time.minute << ':' << time.second << '.' << time.milliseconds;
}
}  // namespace host

namespace {

using namespace std::chrono;
using host::sSystemTime;

// The casts narrow to 16 bits unchecked, so rows can hold impossible values such as month 65535.
// The day of week comes last because most inputs leave it out; in an expected result its default 0
// means Sunday.
sSystemTime record(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                   int milliseconds = 0, int dayOfWeek = 0) {
    sSystemTime time;
    time.year = static_cast<std::uint16_t>(year);
    time.month = static_cast<std::uint16_t>(month);
    time.dayOfWeek = static_cast<std::uint16_t>(dayOfWeek);
    time.day = static_cast<std::uint16_t>(day);
    time.hour = static_cast<std::uint16_t>(hour);
    time.minute = static_cast<std::uint16_t>(minute);
    time.second = static_cast<std::uint16_t>(second);
    time.milliseconds = static_cast<std::uint16_t>(milliseconds);
    return time;
}

// Installs a clock standing at the given instant and puts the machine's back.
class cFixedClockScope {
public:
    // Keeps the clock that setWallClock hands back, so scopes may nest as long as they end in
    // reverse order.
    explicit cFixedClockScope(system_clock::time_point time)
        : mPrevious(host::setWallClock(std::make_shared<host::cFixedWallClock>(time))) {}
    ~cFixedClockScope() { host::setWallClock(mPrevious); }

private:
    std::shared_ptr<const host::cWallClock> mPrevious;
};

TEST(datetimeTest, CurrentTimeComesFromTheInstalledClockInTheZoneOfTZ) {
    cScopedEnvironment environment;
    environment.set("TZ", "Europe/Berlin");
    {
        // 2024-03-15 was a Friday; Berlin is one hour ahead in winter.
        cFixedClockScope clock(sys_days{2024y / March / 15} + 13h + 5min + 9s + 7ms);
        EXPECT_EQ(host::systemTime(), record(2024, 3, 15, 13, 5, 9, 7, 5));
        EXPECT_EQ(host::localTime(), record(2024, 3, 15, 14, 5, 9, 7, 5));
    }
    {
        // Two hours ahead in summer, and past midnight into Saturday.
        cFixedClockScope clock(sys_days{2024y / July / 5} + 22h + 30min + 999ms);
        EXPECT_EQ(host::systemTime(), record(2024, 7, 5, 22, 30, 0, 999, 5));
        EXPECT_EQ(host::localTime(), record(2024, 7, 6, 0, 30, 0, 999, 6));
    }
    // localTime runs tzset at every reading, so the new zone takes effect at once.
    environment.set("TZ", "America/New_York");
    cFixedClockScope clock(sys_days{2024y / January / 1} + 3h);
    // 03:00 UTC less five hours is 22:00 the evening before, so day, month and year all step back,
    // to a Sunday.
    EXPECT_EQ(host::localTime(), record(2023, 12, 31, 22, 0, 0, 0, 0));
}

struct sZoneCase {
    const char* zone;
    sSystemTime utc;
    sSystemTime local;
};

// Instants on either side of the clock changes of 2024: Berlin moves from
// 02:00 to 03:00 on 31 March (01:00 UTC) and from 03:00 to 02:00 on 27
// October (01:00 UTC); New York from 02:00 to 03:00 on 10 March (07:00 UTC)
// and from 02:00 to 01:00 on 3 November (06:00 UTC).
TEST(datetimeTest, UtcBecomesLocalTimeByTheRuleOfItsDate) {
    // Two UTC rows share one local time: on 27 October 00:30 plus two hours and 01:30 plus one
    // both show 02:30 in Berlin. The last row's input claims Monday (1) and its result says Friday
    // (5), because the day is worked out from the date, not copied.
    const sZoneCase cases[] = {
        {"Europe/Berlin", record(2024, 3, 31, 0, 59, 59, 999), record(2024, 3, 31, 1, 59, 59, 999, 0)},
        {"Europe/Berlin", record(2024, 3, 31, 1, 0), record(2024, 3, 31, 3, 0, 0, 0, 0)},
        {"Europe/Berlin", record(2024, 10, 27, 0, 30), record(2024, 10, 27, 2, 30, 0, 0, 0)},
        {"Europe/Berlin", record(2024, 10, 27, 1, 30), record(2024, 10, 27, 2, 30, 0, 0, 0)},
        {"Europe/Berlin", record(2024, 12, 31, 23, 0, 0, 5), record(2025, 1, 1, 0, 0, 0, 5, 3)},
        {"America/New_York", record(2024, 3, 10, 6, 59, 59), record(2024, 3, 10, 1, 59, 59, 0, 0)},
        {"America/New_York", record(2024, 3, 10, 7, 0), record(2024, 3, 10, 3, 0, 0, 0, 0)},
        {"America/New_York", record(2024, 11, 3, 5, 30), record(2024, 11, 3, 1, 30, 0, 0, 0)},
        {"America/New_York", record(2024, 11, 3, 6, 30), record(2024, 11, 3, 1, 30, 0, 0, 0)},
        {"America/New_York", record(2024, 3, 1, 2, 0), record(2024, 2, 29, 21, 0, 0, 0, 4)},
        {"UTC", record(2024, 3, 15, 14, 5, 9, 7, 1), record(2024, 3, 15, 14, 5, 9, 7, 5)},
    };
    cScopedEnvironment environment;
    for (const sZoneCase& item : cases) {
        // PrintToString finds PrintTo through the namespace of its argument, so that function must
        // stay in host.
        SCOPED_TRACE(testing::PrintToString(item.utc) + " in " + item.zone);
        environment.set("TZ", item.zone);
        EXPECT_EQ(host::utcToLocalTime(item.utc), item.local);
    }
}

TEST(datetimeTest, LocalTimeBecomesUtcByTheRuleOfItsDate) {
    // For 02:30 on 31 March in Berlin, the offset before gives 01:30 UTC, where two hours are in
    // force, and the offset after gives 00:30 UTC, where one hour is. Neither confirms itself, so
    // the first stands. For 03:30 the offset after gives 01:30 UTC and is confirmed there, so both
    // local times share one answer and the conversion cannot be undone exactly.
    const sZoneCase cases[] = {
        {"Europe/Berlin", record(2024, 3, 31, 0, 30, 0, 0, 0), record(2024, 3, 31, 1, 30)},
        {"Europe/Berlin", record(2024, 3, 31, 1, 30, 0, 0, 0), record(2024, 3, 31, 3, 30)},
        // Skipped by the clock: read with the offset before the change.
        {"Europe/Berlin", record(2024, 3, 31, 1, 30, 0, 0, 0), record(2024, 3, 31, 2, 30)},
        // Shown twice: the first occurrence, still in summer time.
        {"Europe/Berlin", record(2024, 10, 27, 0, 30, 0, 0, 0), record(2024, 10, 27, 2, 30)},
        {"Europe/Berlin", record(2024, 10, 27, 2, 0, 0, 0, 0), record(2024, 10, 27, 3, 0)},
        {"Europe/Berlin", record(2024, 10, 26, 23, 59, 0, 0, 6), record(2024, 10, 27, 1, 59)},
        {"Europe/Berlin", record(2024, 7, 1, 10, 0, 0, 250, 1), record(2024, 7, 1, 12, 0, 0, 250)},
        {"America/New_York", record(2024, 3, 10, 7, 30, 0, 0, 0), record(2024, 3, 10, 2, 30)},
        {"America/New_York", record(2024, 3, 10, 7, 0, 0, 0, 0), record(2024, 3, 10, 3, 0)},
        {"America/New_York", record(2024, 11, 3, 5, 30, 0, 0, 0), record(2024, 11, 3, 1, 30)},
        {"America/New_York", record(2024, 11, 3, 7, 0, 0, 0, 0), record(2024, 11, 3, 2, 0)},
        {"America/New_York", record(2024, 1, 1, 4, 59, 59, 999, 1), record(2023, 12, 31, 23, 59, 59, 999)},
    };
    cScopedEnvironment environment;
    for (const sZoneCase& item : cases) {
        SCOPED_TRACE(testing::PrintToString(item.local) + " in " + item.zone);
        environment.set("TZ", item.zone);
        EXPECT_EQ(host::localTimeToUtc(item.local), item.utc);
    }
}

TEST(datetimeTest, ImpossibleRecordsAreRefused) {
    struct sCase {
        sSystemTime time;
        bool validDate;
        bool validTime;
    };
    // 2023 is not divisible by 4, 1900 is divisible by 100 but not by 400, and 2000 is divisible
    // by 400, so the February rows cover each leap rule. The month's range is tested before its
    // length is looked up, so 65535 never indexes the table of days.
    const sCase cases[] = {
        {record(0, 0, 0), false, true},
        {record(2024, 2, 29), true, true},
        {record(2023, 2, 29), false, true},
        {record(1900, 2, 29), false, true},
        {record(2000, 2, 29), true, true},
        {record(2024, 4, 31), false, true},
        {record(2024, 13, 1), false, true},
        {record(2024, 65535, 1), false, true},
        {record(1600, 12, 31), false, true},
        {record(1601, 1, 1), true, true},
        {record(30827, 12, 31, 23, 59, 59, 999), true, true},
        {record(30828, 1, 1), false, true},
        {record(2024, 3, 15, 24, 0, 0, 0), true, false},
        {record(2024, 3, 15, 23, 60, 0, 0), true, false},
        {record(2024, 3, 15, 23, 59, 60, 0), true, false},
        {record(2024, 3, 15, 23, 59, 59, 1000), true, false},
    };
    cScopedEnvironment environment;
    environment.set("TZ", "Europe/Berlin");
    for (const sCase& item : cases) {
        SCOPED_TRACE(testing::PrintToString(item.time));
        EXPECT_EQ(host::isValidDate(item.time), item.validDate);
        EXPECT_EQ(host::isValidTimeOfDay(item.time), item.validTime);
        const bool valid = item.validDate && item.validTime;
        EXPECT_EQ(host::systemTimeToFileTime(item.time).has_value(), valid);
        // Valid rows are not all expected to convert: the last moment of 30827 in UTC already lies
        // in 30828 in Berlin.
        if (!valid) {
            EXPECT_EQ(host::utcToLocalTime(item.time), std::nullopt);
            EXPECT_EQ(host::localTimeToUtc(item.time), std::nullopt);
        }
    }
    // A valid time whose local form would fall before the first valid year.
    environment.set("TZ", "America/New_York");
    // The input passes both checks; it is the result, on 31 December 1600, that recordOf refuses.
    EXPECT_EQ(host::utcToLocalTime(record(1601, 1, 1, 1, 0)), std::nullopt);
}

TEST(datetimeTest, FileTimesCountHundredNanosecondsSince1601) {
    EXPECT_EQ(host::systemTimeToFileTime(record(1601, 1, 1)), 0);
    EXPECT_EQ(host::systemTimeToFileTime(record(1601, 1, 1, 0, 0, 0, 1)), 10'000);
    EXPECT_EQ(host::systemTimeToFileTime(record(1601, 1, 2)), 864'000'000'000);
    // The Unix epoch, a well-known constant of the platform.
    EXPECT_EQ(host::systemTimeToFileTime(record(1970, 1, 1)), 116'444'736'000'000'000);
    // 19,797 days after the epoch plus 50,709 seconds make 1,710,511,509 seconds; with the 7
    // milliseconds appended, each millisecond counts 10,000 intervals.
    EXPECT_EQ(host::systemTimeToFileTime(record(2024, 3, 15, 14, 5, 9, 7)),
              116'444'736'000'000'000 + (1'710'511'509'007LL * 10'000));
    // The day of week plays no part.
    EXPECT_EQ(host::systemTimeToFileTime(record(2024, 3, 15, 0, 0, 0, 0, 3)),
              host::systemTimeToFileTime(record(2024, 3, 15, 0, 0, 0, 0, 5)));
}

TEST(datetimeTest, DayOfWeekFollowsTheGregorianCalendar) {
    struct sCase {
        sSystemTime date;
        int dayOfWeek;
    };
    // 1601-01-01 lies 134,774 days before the epoch: (-134774 + 4) % 7 is -6, and adding 7 gives
    // 1, Monday. Dates before 1970 need that step, since the remainder of a negative number is not
    // positive.
    const sCase cases[] = {
        {record(1601, 1, 1), 1},  {record(1970, 1, 1), 4},  {record(2000, 2, 29), 2},
        {record(2024, 3, 15), 5}, {record(2024, 3, 17), 0}, {record(30827, 12, 31), 5},
    };
    for (const sCase& item : cases) {
        SCOPED_TRACE(testing::PrintToString(item.date));
        EXPECT_EQ(host::dayOfWeekOf(item.date), item.dayOfWeek);
    }
}

}  // namespace
