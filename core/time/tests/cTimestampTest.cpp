/*
 * Tests timestamps from saved text to differences. The helpers build values from a date text and
 * numbers, and the fixture pins locale and time zone, since conversions follow the zone of the
 * moment. Some tests run one pair through both directions, as compare and millisecondsSince
 * convert the argument to the kind of the object they are called on. Local values are in Berlin
 * time unless a row sets another zone.
 */
#include "core/time/cTimestamp.h"

#include "host/time/datetime.h"
#include "host/testing/cScopedEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>

using zemCore::cDate;
using zemCore::cString;
using zemCore::cTime;
using zemCore::cTimestamp;

namespace {

cDate dateOf(const char16_t* text) {
    cDate date;
    date.parse(cString(text), cString(u"yyyy-MM-dd"));
    return date;
}

// Local unless said otherwise. The constructor takes the time before the date, the reverse of the
// order here.
cTimestamp at(const char16_t* date, int hour, int minute, int second, int millisecond, bool isUTC = false) {
    return cTimestamp(cTime(hour, minute, second, millisecond), dateOf(date), isUTC);
}

void expectTimestamp(const cTimestamp& timestamp, int year, int month, int day, int hour, int minute, int second,
                     int millisecond, bool isUTC) {
    EXPECT_EQ(timestamp.date.getYear(), year);
    EXPECT_EQ(timestamp.date.getMonth(), month);
    EXPECT_EQ(timestamp.date.getDay(), day);
    EXPECT_EQ(timestamp.time.getHour(), hour);
    EXPECT_EQ(timestamp.time.getMinute(), minute);
    EXPECT_EQ(timestamp.time.getSecond(), second);
    EXPECT_EQ(timestamp.time.getMillisecond(), millisecond);
    EXPECT_EQ(timestamp.isUTC, isUTC);
}

// The saved form does not depend on the locale, but day names would.
class cTimestampTest : public testing::Test {
protected:
    void SetUp() override {
        mEnvironment.setDateLocale("C");
        // Berlin is one hour ahead of UTC in winter and two in summer, which the expected numbers
        // below rely on.
        mEnvironment.set("TZ", "Europe/Berlin");
    }

    cScopedEnvironment mEnvironment;
};

TEST_F(cTimestampTest, SavedFormWritesAndReadsBack) {
    const cTimestamp timestamp = at(u"2024-03-15", 14, 5, 9, 7);
    EXPECT_EQ(timestamp.toString(), u"03/15/2024_14:05:09:7");
    cTimestamp read;
    read.parse(timestamp.toString());
    expectTimestamp(read, 2024, 3, 15, 14, 5, 9, 7, false);
    // The saved form has no day of week; it is worked out again from the date, Friday (5).
    EXPECT_EQ(read.date.getDayOfWeek(), 5);
    EXPECT_TRUE(read == timestamp);

    EXPECT_EQ(at(u"2024-12-01", 9, 0, 0, 120).format(cString(u"yyyyMMdd"), cString(u"T"), cString(u"HHmmss")),
              u"20241201T090000");
    EXPECT_EQ(at(u"2024-12-01", 9, 0, 0, 120, true).format(cString(u"dddd d MMM"), cString(u", "),
                                                            cString(u"h:mm tt")),
              u"Sunday 1 Dec, 9:00 AM");
}

// A set date at exactly midnight keeps its value through the saved form;
// only the all-zero timestamp is unset.
TEST_F(cTimestampTest, MidnightOfASetDateIsKept) {
    const cTimestamp midnight = at(u"2024-03-15", 0, 0, 0, 0);
    EXPECT_TRUE(midnight.time.isNull());
    EXPECT_FALSE(midnight.isNull());
    EXPECT_EQ(midnight.toString(), u"03/15/2024_00:00:00:0");

    // Starts at noon of another day, so a midnight that was read but dropped would show as 12:00.
    cTimestamp read = at(u"2000-01-01", 12, 0, 0, 0);
    read.parse(midnight.toString());
    EXPECT_FALSE(read.isNull());
    expectTimestamp(read, 2024, 3, 15, 0, 0, 0, 0, false);
    EXPECT_EQ(read.compare(midnight), 0);
    EXPECT_EQ(read.compare(at(u"2024-03-14", 23, 59, 59, 999)), 1);
    // The day count and the times of day give 86,400,000 + 0 - 86,399,999 = 1.
    EXPECT_EQ(read.millisecondsSince(at(u"2024-03-14", 23, 59, 59, 999)), 1);

    const cTimestamp unset;
    EXPECT_TRUE(unset.isNull());
    EXPECT_EQ(unset.toString(), u"");
    // No separator either: the text is empty and not "-00".
    EXPECT_EQ(unset.format(cString(u"yyyy"), cString(u"-"), cString(u"HH")), u"");
    cTimestamp cleared = midnight;
    cleared = cTimestamp();
    EXPECT_TRUE(cleared.isNull());
}

TEST_F(cTimestampTest, ParseNeedsATextAroundTheSeparator) {
    for (const char16_t* text : {u"03/15/2024 14:05:09:7", u"_14:05:09:7", u"", u"_"}) {
        SCOPED_TRACE(cString(text).toStdString());
        cTimestamp timestamp = at(u"2020-01-02", 3, 4, 5, 6, true);
        timestamp.parse(cString(text));
        expectTimestamp(timestamp, 2020, 1, 2, 3, 4, 5, 6, true);
    }
    // The kind stays; whatever the pieces give is taken.
    cTimestamp timestamp = at(u"2020-01-02", 3, 4, 5, 6, true);
    // The time piece holds only an hour, so minute, second and millisecond become 0 instead of
    // keeping 4, 5 and 6.
    timestamp.parse(cString(u"12/31/1999_7"));
    expectTimestamp(timestamp, 1999, 12, 31, 7, 0, 0, 0, true);
    // The separator at 1 is enough to be accepted. Neither "x" nor the empty rest holds a number,
    // so the reading clears the timestamp, and it stays UTC while unset.
    timestamp.parse(cString(u"x_"));
    expectTimestamp(timestamp, 0, 0, 0, 0, 0, 0, 0, true);
    EXPECT_TRUE(timestamp.isNull());
}

TEST_F(cTimestampTest, ParseUTCNeedsTheUtcForm) {
    cTimestamp timestamp;
    timestamp.parseUTC(cString(u"2024-03-15T14:05:09.789Z"));
    expectTimestamp(timestamp, 2024, 3, 15, 14, 5, 9, 789, true);
    timestamp.parseUTC(cString(u"2024-03-16T01:02:03Z"));
    expectTimestamp(timestamp, 2024, 3, 16, 1, 2, 3, 0, true);

    // In turn: no closing "Z", nothing before the "T", a small "t", a small "z", and a blank for
    // the "T". Both letters are matched by case.
    for (const char16_t* text : {u"2024-03-15T14:05:09.789", u"T14:05:09Z", u"2024-03-15t14:05:09.789Z",
                                 u"2024-03-15T14:05:09.789z", u"2024-03-15 14:05:09Z"}) {
        SCOPED_TRACE(cString(text).toStdString());
        cTimestamp unchanged = at(u"2020-01-02", 3, 4, 5, 6);
        unchanged.parseUTC(cString(text));
        expectTimestamp(unchanged, 2020, 1, 2, 3, 4, 5, 6, false);
    }
}

TEST_F(cTimestampTest, NowReadsTheClock) {
    using namespace std::chrono;
    // Late on 31 March 2024 in UTC, already 1 April in Berlin summer time.
    const auto previous = host::setWallClock(
        std::make_shared<host::cFixedWallClock>(sys_days{2024y / March / 31} + 22h + 15min + 30s + 250ms));
    const cTimestamp local = cTimestamp::now();
    const cTimestamp utc = cTimestamp::nowUTC();
    host::setWallClock(previous);
    // Two hours ahead in summer: 22:15:30.250 on Sunday 31 March is 00:15:30.250 on Monday 1
    // April, so month, day and day of week all differ between the two.
    expectTimestamp(local, 2024, 4, 1, 0, 15, 30, 250, false);
    EXPECT_EQ(local.date.getDayOfWeek(), 1);
    expectTimestamp(utc, 2024, 3, 31, 22, 15, 30, 250, true);
    EXPECT_EQ(utc.date.getDayOfWeek(), 0);
    EXPECT_EQ(local.compare(utc), 0);
    EXPECT_EQ(utc.compare(local), 0);
}

struct sConversionCase {
    const char* zone;
    cTimestamp utc;
    cTimestamp local;
};

// Both sides of the clock changes of 2024 in Berlin (31 March and 27 October,
// 01:00 UTC) and New York (10 March, 07:00 UTC; 3 November, 06:00 UTC).
TEST_F(cTimestampTest, ConversionsApplyTheRuleOfTheDate) {
    // The offset jumps within one millisecond: in Berlin 00:59:59.999 UTC gives 01:59:59.999, and
    // 01:00 gives 03:00, so local 02:00 to 02:59 does not occur that day. In autumn 02:59 local
    // occurs twice, at 00:59 and 01:59 UTC; the row expects the way back to give 00:59, the
    // earlier. New York's 01:59 on 3 November is likewise read as 05:59 UTC, not 06:59. The last
    // row crosses back into a leap day.
    const sConversionCase cases[] = {
        {"Europe/Berlin", at(u"2024-03-31", 0, 59, 59, 999, true), at(u"2024-03-31", 1, 59, 59, 999)},
        {"Europe/Berlin", at(u"2024-03-31", 1, 0, 0, 0, true), at(u"2024-03-31", 3, 0, 0, 0)},
        {"Europe/Berlin", at(u"2024-10-27", 0, 59, 0, 0, true), at(u"2024-10-27", 2, 59, 0, 0)},
        {"Europe/Berlin", at(u"2024-10-27", 2, 0, 0, 1, true), at(u"2024-10-27", 3, 0, 0, 1)},
        {"Europe/Berlin", at(u"2024-01-15", 12, 0, 0, 0, true), at(u"2024-01-15", 13, 0, 0, 0)},
        {"America/New_York", at(u"2024-03-10", 6, 59, 59, 0, true), at(u"2024-03-10", 1, 59, 59, 0)},
        {"America/New_York", at(u"2024-03-10", 7, 0, 0, 0, true), at(u"2024-03-10", 3, 0, 0, 0)},
        {"America/New_York", at(u"2024-11-03", 5, 59, 0, 0, true), at(u"2024-11-03", 1, 59, 0, 0)},
        {"America/New_York", at(u"2024-11-03", 7, 0, 0, 0, true), at(u"2024-11-03", 2, 0, 0, 0)},
        {"America/New_York", at(u"2024-03-01", 3, 30, 0, 0, true), at(u"2024-02-29", 22, 30, 0, 0)},
    };
    for (const sConversionCase& item : cases) {
        SCOPED_TRACE(item.utc.toString().toStdString() + " UTC in " + item.zone);
        // Must come before the conversions, which use the zone set at that moment. The values in
        // the table are plain numbers and do not depend on it.
        mEnvironment.set("TZ", item.zone);
        const cTimestamp local = item.utc.toLocal();
        EXPECT_FALSE(local.isUTC);
        EXPECT_EQ(local.toString().toStdString(), item.local.toString().toStdString());
        EXPECT_EQ(local.date.getDayOfWeek(), item.local.date.getDayOfWeek());
        // Starts from the expected local value and not from the result above, so the two
        // directions are tested apart.
        const cTimestamp utc = item.local.toUTC();
        EXPECT_TRUE(utc.isUTC);
        EXPECT_EQ(utc.toString().toStdString(), item.utc.toString().toStdString());
        // Either kind compares equal to the same instant in the other.
        EXPECT_EQ(item.utc.compare(item.local), 0);
        EXPECT_EQ(item.local.compare(item.utc), 0);
        EXPECT_EQ(item.utc.millisecondsSince(item.local), 0);
        // A conversion to the kind one already has is a copy.
        EXPECT_EQ(item.utc.toUTC().toString(), item.utc.toString());
        EXPECT_EQ(item.local.toLocal().toString(), item.local.toString());
    }
}

TEST_F(cTimestampTest, UnconvertibleTimestampsKeepTheirValueAndTakeTheKind) {
    const cTimestamp unset;
    // The platform cannot convert an all-zero date, so toUTC keeps the zeros and changes the mark
    // alone.
    const cTimestamp asUtc = unset.toUTC();
    EXPECT_TRUE(asUtc.isUTC);
    EXPECT_TRUE(asUtc.isNull());
    EXPECT_FALSE(asUtc.toLocal().isUTC);
    EXPECT_TRUE(asUtc.toLocal().isNull());

    cTimestamp impossible;
    // Reading does not check the calendar, so 30 February gets as far as the conversion, which the
    // platform refuses.
    impossible.parse(cString(u"02/30/2024_10:00:00:0"));
    const cTimestamp converted = impossible.toUTC();
    expectTimestamp(converted, 2024, 2, 30, 10, 0, 0, 0, true);
}

TEST_F(cTimestampTest, ComparesDatesThenTimesWithUnsetOnesFirst) {
    const cTimestamp unset;
    const cTimestamp dateOnly = at(u"2024-03-15", 0, 0, 0, 0);
    struct sCase {
        cTimestamp a;
        cTimestamp b;
        int expected;
    };
    // An unset date sorts before any set one, even 1 January 1601. In the last rows 23:30 UTC is
    // 00:30 on the 16th in Berlin: equal to 00:30 and later than 00:00, though its own date is the
    // 15th.
    const sCase cases[] = {
        {unset, dateOnly, -1},
        {dateOnly, unset, 1},
        {unset, at(u"1601-01-01", 0, 0, 0, 1), -1},
        {unset, unset, 0},
        // Two timestamps on one date with unset times are equal.
        {dateOnly, at(u"2024-03-15", 0, 0, 0, 0, false), 0},
        {at(u"2024-03-15", 0, 0, 0, 1), dateOnly, 1},
        {at(u"2024-03-14", 23, 0, 0, 0), at(u"2024-03-15", 1, 0, 0, 0), -1},
        {at(u"2023-12-31", 0, 0, 0, 0), at(u"2024-01-01", 0, 0, 0, 0), -1},
        {at(u"2024-02-01", 0, 0, 0, 0), at(u"2024-01-31", 0, 0, 0, 0), 1},
        {at(u"2024-03-15", 14, 5, 9, 8), at(u"2024-03-15", 14, 5, 9, 7), 1},
        {at(u"2024-03-15", 14, 5, 9, 7), at(u"2024-03-15", 14, 5, 9, 7), 0},
        // A UTC timestamp against the local time of Berlin (one hour ahead in March).
        {at(u"2024-03-15", 23, 30, 0, 0, true), at(u"2024-03-16", 0, 30, 0, 0), 0},
        {at(u"2024-03-15", 23, 30, 0, 0, true), at(u"2024-03-16", 0, 0, 0, 0), 1},
    };
    for (const sCase& item : cases) {
        SCOPED_TRACE(item.a.toString().toStdString() + " against " + item.b.toString().toStdString());
        EXPECT_EQ(item.a.compare(item.b), item.expected);
        // Turning the sides also turns the conversion: for the mixed rows the first call works in
        // UTC and this one in local time.
        EXPECT_EQ(item.b.compare(item.a), -item.expected);
        EXPECT_EQ(item.a == item.b, item.expected == 0);
        EXPECT_EQ(item.a != item.b, item.expected != 0);
        EXPECT_EQ(item.a < item.b, item.expected < 0);
    }
}

TEST_F(cTimestampTest, DifferencesInMilliseconds) {
    struct sCase {
        cTimestamp a;
        cTimestamp b;
        std::int64_t expected;
    };
    // A day count and a time difference are added: 1 March 12:00 minus 28 February 13:00 in 2023
    // is 86,400,000 - 3,600,000, or 23 hours. In 2024 the same dates are two days apart. Where the
    // local side is subtracted from a UTC one, 01:00 in Berlin first becomes 00:00 UTC, an hour
    // after 23:00, hence -3,600,000. An unset date drops the day count, leaving 10:00 - 9:00.
    const sCase cases[] = {
        {at(u"2024-03-16", 0, 0, 1, 0), at(u"2024-03-15", 23, 59, 59, 0), 2'000},
        {at(u"2024-03-15", 23, 59, 59, 0), at(u"2024-03-16", 0, 0, 1, 0), -2'000},
        {at(u"2024-03-15", 14, 5, 9, 7), at(u"2024-03-15", 14, 5, 9, 7), 0},
        // Across the leap day and a year end.
        {at(u"2024-03-01", 0, 0, 0, 1), at(u"2024-02-28", 0, 0, 0, 1), 2 * 86'400'000LL},
        {at(u"2025-01-01", 0, 0, 0, 0), at(u"2024-01-01", 0, 0, 0, 0), 366 * 86'400'000LL},
        {at(u"2023-03-01", 12, 0, 0, 0), at(u"2023-02-28", 13, 0, 0, 0), 23 * 3'600'000LL},
        // The other kind is converted first: 23:30 UTC is 00:30 in Berlin.
        {at(u"2024-03-16", 1, 0, 0, 0), at(u"2024-03-15", 23, 30, 0, 0, true), 30 * 60'000LL},
        {at(u"2024-03-15", 23, 0, 0, 0, true), at(u"2024-03-16", 1, 0, 0, 0), -3'600'000LL},
        // Without a possible date only the times of day count.
        {at(u"2024-03-15", 10, 0, 0, 0), cTimestamp(cTime(9, 0, 0, 0), cDate(), false), 3'600'000LL},
        {cTimestamp(cTime(9, 0, 0, 0), cDate(), false), at(u"2024-03-15", 10, 0, 0, 0), -3'600'000LL},
    };
    for (const sCase& item : cases) {
        SCOPED_TRACE(item.a.toString().toStdString() + " minus " + item.b.toString().toStdString());
        EXPECT_EQ(item.a.millisecondsSince(item.b), item.expected);
    }
}

}  // namespace
