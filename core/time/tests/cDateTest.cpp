/*
 * Tests reading, printing, comparing and naming of dates. Most tests build their dates by parsing
 * text, so a break in parsing shows up across the file, not only in the parsing tests. Printing
 * takes names from the locale, and today's date takes the zone and the clock, so the tests
 * concerned set these first.
 */
#include "core/time/cDate.h"

#include "host/time/datetime.h"
#include "host/testing/cScopedEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>

using zemCore::cDate;
using zemCore::cString;

namespace {

// One row: text and picture in, the four numbers out. The day of week counts from 0 for Sunday.
struct sParseCase {
    const char16_t* text;
    const char16_t* picture;
    int year, month, day, dayOfWeek;
};

void expectDate(const cDate& date, int year, int month, int day, int dayOfWeek) {
    EXPECT_EQ(date.getYear(), year);
    EXPECT_EQ(date.getMonth(), month);
    EXPECT_EQ(date.getDay(), day);
    EXPECT_EQ(date.getDayOfWeek(), dayOfWeek);
}

cDate parsed(const char16_t* text, const char16_t* picture) {
    cDate date;
    date.parse(cString(text), cString(picture));
    return date;
}

TEST(cDateTest, ParsesByThePiecesOfThePicture) {
    // Empty pieces between slashes are skipped, so "//03//15/2024/" still gives three. A name that
    // is no month gives -1, kept in 16 bits as 65535, and 70000 wraps to 70000 - 65536 = 4464. A
    // day of 0 counts as the day before the first: 2024-12-00 is 30 November, a Saturday (6).
    const sParseCase cases[] = {
        // 2024-03-15 was a Friday (5).
        {u"03/15/2024", u"MM/dd/yyyy", 2024, 3, 15, 5},
        {u"2024-03-15", u"yyyy-MM-dd", 2024, 3, 15, 5},
        {u"3/15/2024", u"M/d/yyyy", 2024, 3, 15, 5},
        {u"//03//15/2024/", u"MM/dd/yyyy", 2024, 3, 15, 5},
        // Short years fall in 1950-2049; month names in any case.
        {u"15.Mar.24", u"dd.MMM.yy", 2024, 3, 15, 5},
        {u"15.Mar.75", u"dd.MMM.yy", 1975, 3, 15, 6},
        {u"15.march.49", u"dd.MMM.yy", 2049, 3, 15, 1},
        {u"15.MARCH.50", u"dd.MMMM.y", 1950, 3, 15, 3},
        // A weekday name never changes the day.
        {u"Friday 15 March 2024", u"dddd dd MMMM yyyy", 2024, 3, 15, 5},
        {u"15 Monday 03 2024", u"dd dddd MM yyyy", 2024, 3, 15, 5},
        // Missing pieces stay 0 (the day of week of 0000-03-05 is still computed).
        {u"3/5", u"MM/dd/yyyy", 0, 3, 5, 0},
        {u"", u"MM/dd/yyyy", 0, 0, 0, 3},
        {u"12/xx/2024", u"MM/dd/yyyy", 2024, 12, 0, 6},
        {u"Foo 1 2024", u"MMM dd yyyy", 2024, 65535, 1, 1},
        // Numbers are read as a stream reads an int: sign, digits, the rest ignored.
        {u" 7th/ +2/2024AD", u"dd/MM/yyyy", 2024, 2, 7, 3},
        {u"-1/1/2024", u"MM/dd/yyyy", 2024, 65535, 1, 1},
        {u"1/1/70000", u"MM/dd/yyyy", 70000 % 65536, 1, 1, 2},
        // The separator test has case; the piece comparison has none.
        {u"15/03/2024", u"DD/MM/YYYY", 0, 0, 0, 3},
        {u"15/03/2024", u"dd/mm/yyyy", 2024, 3, 15, 5},
        {u"15/03/2024", u"dd/MM/xx", 0, 3, 15, 3},
    };
    for (const sParseCase& item : cases) {
        // Failures are reported at lines inside expectDate, which all rows share; the trace tells
        // which row.
        SCOPED_TRACE(cString(item.text).toStdString() + " by " + cString(item.picture).toStdString());
        expectDate(parsed(item.text, item.picture), item.year, item.month, item.day, item.dayOfWeek);
    }
}

TEST(cDateTest, ParsingByAPictureWithoutSeparatorChangesNothing) {
    cDate date = parsed(u"03/15/2024", u"MM/dd/yyyy");
    // Without a separator there are no pieces to match, so the date read above must survive.
    // Printing by the same picture does work, as the format cases show.
    date.parse(cString(u"20240101"), cString(u"yyyyMMdd"));
    expectDate(date, 2024, 3, 15, 5);
    date.parse(cString(u"01/01/2000"), cString(u""));
    expectDate(date, 2024, 3, 15, 5);
}

TEST(cDateTest, UnsetWhileYearMonthAndDayAreZero) {
    EXPECT_TRUE(cDate().isNull());
    // Parsing the empty text leaves day of week 3, as in the first table, and the date still
    // counts as unset: only year, month and day are looked at.
    EXPECT_TRUE(parsed(u"", u"MM/dd/yyyy").isNull());
    EXPECT_FALSE(parsed(u"3/5", u"MM/dd/yyyy").isNull());
    EXPECT_FALSE(parsed(u"0/0/1", u"MM/dd/yyyy").isNull());
}

TEST(cDateTest, AssigningAnUnsetDateLeavesAnUnsetDate) {
    cDate date = parsed(u"03/15/2024", u"MM/dd/yyyy");
    date = cDate();
    EXPECT_TRUE(date.isNull());
    expectDate(date, 0, 0, 0, 0);
    EXPECT_EQ(date.toString(cString(u"MM/dd/yyyy")), u"");

    cDate copy(parsed(u"03/15/2024", u"MM/dd/yyyy"));
    date = copy;
    EXPECT_FALSE(date.isNull());
    const auto& same = date;
    date = same;
    expectDate(date, 2024, 3, 15, 5);
}

TEST(cDateTest, ComparesYearMonthAndDayOnly) {
    const cDate march15 = parsed(u"03/15/2024", u"MM/dd/yyyy");
    EXPECT_TRUE(march15 == parsed(u"2024-03-15", u"yyyy-MM-dd"));

    struct sCase {
        const char16_t* text;
        bool later;
    };
    // The rows pull the parts against each other: 31 December 2023 has the larger month and day
    // yet is earlier, and 29 February the larger day. The year must decide before the month, and
    // the month before the day.
    const sCase cases[] = {
        {u"03/14/2024", true}, {u"03/16/2024", false}, {u"02/29/2024", true},
        {u"04/01/2024", false}, {u"12/31/2023", true}, {u"01/01/2025", false}, {u"03/15/2024", false},
    };
    for (const sCase& item : cases) {
        SCOPED_TRACE(cString(item.text).toStdString());
        const cDate other = parsed(item.text, u"MM/dd/yyyy");
        EXPECT_EQ(march15 > other, item.later);
        EXPECT_FALSE(march15 == other && march15 > other);
    }
}

struct sDateFormatCase {
    const char16_t* picture;
    const char16_t* expected;
};

// Prints 2024-03-05, a Tuesday, in the names of the locale the test pins.
void expectFormats(const char* locale, const cDate& date, std::initializer_list<sDateFormatCase> cases) {
    cScopedEnvironment environment;
    // Set before printing, since day and month names follow this locale.
    environment.setDateLocale(locale);
    for (const sDateFormatCase& item : cases) {
        SCOPED_TRACE(cString(item.picture).toStdString());
        EXPECT_EQ(date.toString(cString(item.picture)).toStdString(), cString(item.expected).toStdString());
    }
}

TEST(cDateTest, FormatsByThePlatformPictureLetters) {
    const cDate date = parsed(u"03/05/2024", u"MM/dd/yyyy");
    // "C" is US English.
    expectFormats("C", date, {
        {u"d", u"5"}, {u"dd", u"05"}, {u"ddd", u"Tue"}, {u"dddd", u"Tuesday"}, {u"ddddd", u"Tuesday"},
        {u"M", u"3"}, {u"MM", u"03"}, {u"MMM", u"Mar"}, {u"MMMM", u"March"}, {u"MMMMM", u"March"},
        {u"y", u"24"}, {u"yy", u"24"}, {u"yyyy", u"2024"}, {u"g", u"AD"}, {u"gg", u"AD"},
        {u"MM/dd/yyyy", u"03/05/2024"}, {u"yyyyMMdd", u"20240305"}, {u"yyyy-MM-dd", u"2024-03-05"},
        {u"ddd',' MMM dd yy", u"Tue, Mar 05 24"},
        // Quoted text stands as it is; two quotes in it give one; other characters are copied.
        {u"'dd MM' d", u"dd MM 5"}, {u"'abc''bar'", u"abc'bar"}, {u"'open", u"open"},
        {u"D/m/Y hh:tt", u"D/m/Y hh:tt"}, {u"", u""},
    });
    expectFormats("de_DE.UTF-8", date, {
        {u"dddd, d. MMMM yyyy", u"Dienstag, 5. März 2024"}, {u"MMMM yyyy", u"März 2024"},
    });
    // Russian declines the month beside a day number only.
    expectFormats("ru_RU.UTF-8", date, {{u"d MMMM yyyy", u"5 марта 2024"}, {u"MMMM yyyy", u"март 2024"}});
    // 2024 ends in 24 and cannot tell "y" from "yy"; 2009 gives "9" and "09".
    expectFormats("C", parsed(u"1/2/2009", u"MM/dd/yyyy"), {{u"y", u"9"}, {u"yy", u"09"}, {u"M/d", u"1/2"}});
}

TEST(cDateTest, ImpossibleAndUnsetDatesFormatEmpty) {
    cScopedEnvironment environment;
    environment.setDateLocale("C");
    // Parsing accepts all of these; it is printing that refuses them. "3/5" has year 0, and 1600
    // lies before 1601, where the platform's dates begin.
    for (const char16_t* text : {u"", u"02/30/2024", u"02/29/2023", u"13/01/2024", u"3/5", u"01/01/1600"}) {
        SCOPED_TRACE(cString(text).toStdString());
        EXPECT_EQ(parsed(text, u"MM/dd/yyyy").toString(cString(u"MM/dd/yyyy")), u"");
    }
    // The month is 65535 here. Even a picture that asks for the year alone gives nothing, as the
    // whole date has to be possible.
    EXPECT_EQ(parsed(u"Foo 1 2024", u"MMM dd yyyy").toString(cString(u"yyyy")), u"");
    EXPECT_EQ(parsed(u"02/29/2024", u"MM/dd/yyyy").toString(cString(u"dddd")), u"Thursday");
}

TEST(cDateTest, NamesOfMonthsAndDaysInEnglish) {
    struct sCase {
        const char16_t* name;
        int month;
        int dayOfWeek;
    };
    const sCase cases[] = {
        {u"Jan", 1, -1},      {u"january", 1, -1}, {u"MAY", 5, -1},   {u"Sept", -1, -1},
        {u"September", 9, -1}, {u"Dec", 12, -1},    {u"Sun", -1, 0},   {u"SATURDAY", -1, 6},
        {u"thu", -1, 4},       {u"Thur", -1, -1},   {u"", -1, -1},     {u" Mon", -1, -1},
    };
    // Both lookups get each name, so a month must also fail as a day. Only the three-letter and
    // the full form match, without blanks: "Sept", "Thur" and " Mon" give -1.
    for (const sCase& item : cases) {
        SCOPED_TRACE(cString(item.name).toStdString());
        EXPECT_EQ(cDate::monthFromName(cString(item.name)), item.month);
        EXPECT_EQ(cDate::dayOfWeekFromName(cString(item.name)), item.dayOfWeek);
    }
}

TEST(cDateTest, TodayIsTheLocalDateOfTheClock) {
    using namespace std::chrono;
    cScopedEnvironment environment;
    environment.set("TZ", "Europe/Berlin");
    environment.setDateLocale("C");
    // Late on Friday in UTC is already Saturday in Berlin.
    const auto previous = host::setWallClock(
        std::make_shared<host::cFixedWallClock>(sys_days{2024y / March / 15} + 23h + 30min + 1s + 5ms));
    const cDate today = cDate::today();
    // Put back before the checks, so no later test sees the fixed clock. 23:30:01 UTC is 00:30:01
    // on the 16th in Berlin, an hour ahead in mid-March.
    host::setWallClock(previous);
    EXPECT_FALSE(today.isNull());
    expectDate(today, 2024, 3, 16, 6);
    EXPECT_EQ(today.toString(cString(u"dddd MM/dd/yyyy")), u"Saturday 03/16/2024");
}

}  // namespace
