/*
 * Tests printing, reading and splitting of times of day. A time can hold numbers that no clock
 * shows; splitting a duration accepts hour 25, for one, and printing is where the platform's
 * limits apply. Tests that print set the locale first, because the AM and PM markers come from it;
 * the clock test sets a zone and a fixed clock.
 */
#include "core/time/cTime.h"

#include "host/time/datetime.h"
#include "host/testing/cScopedEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>

using zemCore::cString;
using zemCore::cTime;

namespace {

void expectTime(const cTime& time, int hour, int minute, int second, int millisecond) {
    EXPECT_EQ(time.getHour(), hour);
    EXPECT_EQ(time.getMinute(), minute);
    EXPECT_EQ(time.getSecond(), second);
    EXPECT_EQ(time.getMillisecond(), millisecond);
}

cTime parsedTime(const char16_t* text, const char16_t* picture) {
    cTime time;
    time.parse(cString(text), cString(picture));
    return time;
}

// The fixture is built anew for each test, so after a test that changes the locale the next one
// starts from "C" again.
class cTimeFormatTest : public testing::Test {
protected:
    void SetUp() override { mEnvironment.setDateLocale("C"); }

    cScopedEnvironment mEnvironment;
};

TEST_F(cTimeFormatTest, FormatsByThePlatformPictureLetters) {
    struct sCase {
        cTime time;
        const char16_t* picture;
        bool force24Hour;
        const char16_t* expected;
    };
    // Single-digit parts show the padding: "mm" and "ss" fill to two digits, "ll" does not, so 7
    // ms prints as "7".
    const cTime afternoon(14, 5, 9, 7);
    // The flag turns "h" and "hh" into 24-hour numbers, while "H" and "HH" need no flag. The
    // markers stay: 14:05 by "h t" with the flag gives "14 P". 24:00 and a duration of 90,000,000
    // ms, 25 hours, can be held but print as the empty text.
    const sCase cases[] = {
        {afternoon, u"hh:mm:ss:ll", true, u"14:05:09:7"},
        {afternoon, u"hh:mm:ss:ll", false, u"02:05:09:7"},
        {afternoon, u"h:m:s", false, u"2:5:9"},
        {afternoon, u"H:m:s", false, u"14:5:9"},
        {afternoon, u"HH:mm:ss", false, u"14:05:09"},
        {afternoon, u"HHmmss", true, u"140509"},
        {afternoon, u"hhh:mmm:sss", false, u"02:05:09"},
        {afternoon, u"h tt", false, u"2 PM"},
        {afternoon, u"h t", true, u"14 P"},
        {afternoon, u"ll.ll", false, u"7.7"},
        {afternoon, u"'hh' hh 'o''clock'", false, u"hh 02 o'clock"},
        {afternoon, u"dd/MM HH", false, u"dd/MM 14"},
        {afternoon, u"", false, u""},
        // The longer 24-hour text is measured with the same flag it is printed with.
        {cTime(13, 5, 0, 0), u"h:mm:ss ", true, u"13:05:00 "},
        {cTime(13, 5, 0, 0), u"h:mm:ss ", false, u"1:05:00 "},
        // The 12-hour clock has no hour 0.
        {cTime(0, 30, 0, 0), u"h:mm tt", false, u"12:30 AM"},
        {cTime(0, 30, 0, 0), u"h:mm tt", true, u"0:30 AM"},
        {cTime(12, 0, 0, 0), u"h tt", false, u"12 PM"},
        {cTime(11, 59, 59, 999), u"hh:mm:ss.ll tt", false, u"11:59:59.999 AM"},
        // Midnight counts as unset but still prints.
        {cTime(), u"HH:mm:ss:ll", false, u"00:00:00:0"},
        // Out of range: the platform refuses it.
        {cTime(24, 0, 0, 0), u"HH:mm", false, u""},
        {cTime(std::int64_t{90'000'000}), u"h:mm:ss ", false, u""},
        {cTime(10, 60, 0, 0), u"HH:mm", false, u""},
        {cTime(10, 0, 60, 0), u"HH:mm", false, u""},
        {cTime(10, 0, 0, 1000), u"HH:mm", false, u""},
        {cTime(-1, 0, 0, 0), u"HH:mm", false, u""},
    };
    for (const sCase& item : cases) {
        SCOPED_TRACE(cString(item.picture).toStdString() + (item.force24Hour ? " (24)" : "") + " of " +
                     std::to_string(item.time.getHour()) + ":" + std::to_string(item.time.getMinute()));
        EXPECT_EQ(item.time.format(cString(item.picture), item.force24Hour).toStdString(),
                  cString(item.expected).toStdString());
    }
}

TEST_F(cTimeFormatTest, TimeMarkersComeFromTheSystemLocale) {
    mEnvironment.setDateLocale("ja_JP.UTF-8");
    EXPECT_EQ(cTime(14, 0, 0, 0).format(cString(u"tt h:mm"), false), u"午後 2:00");
    mEnvironment.setDateLocale("en_US.UTF-8");
    EXPECT_EQ(cTime(9, 0, 0, 0).format(cString(u"h:mm tt"), false), u"9:00 AM");
}

TEST(cTimeTest, ParsesByThePiecesOfThePicture) {
    struct sCase {
        const char16_t* text;
        const char16_t* picture;
        int hour, minute, second, millisecond;
    };
    // Pieces pair up by position, whatever the separators: "12:34:56:789" fits a picture with ".".
    // A leading separator leaves the hour at 0, but a doubled one inside counts once, so "1::2"
    // gives minute 2. A piece the picture does not know, "xx", uses up its number. "ab" reads as
    // 0, -1 as 65535, and 70000 as 70000 - 65536 = 4464.
    const sCase cases[] = {
        {u"14:05:09:7", u"hh:mm:ss:ll", 14, 5, 9, 7},
        {u"12:34:56.789Z", u"HH:mm:ss.ll", 12, 34, 56, 789},
        {u"12:34:56:789", u"HH:mm:ss.ll", 12, 34, 56, 789},
        {u":30:15", u"hh:mm:ss", 0, 30, 15, 0},
        {u"5", u"hh:mm:ss", 5, 0, 0, 0},
        {u"", u"hh:mm:ss", 0, 0, 0, 0},
        {u"1::2", u"h:m:s", 1, 2, 0, 0},
        {u"10:20:30", u"mm:ss:ll", 0, 10, 20, 30},
        {u"10:20:30", u"xx:MM:SS", 0, 20, 30, 0},
        {u"ab:-1:7x", u"hh:mm:ss", 0, 65535, 7, 0},
        {u"70000:0:0", u"hh:mm:ss", 70000 % 65536, 0, 0, 0},
    };
    for (const sCase& item : cases) {
        SCOPED_TRACE(cString(item.text).toStdString() + " by " + cString(item.picture).toStdString());
        expectTime(parsedTime(item.text, item.picture), item.hour, item.minute, item.second, item.millisecond);
    }
}

TEST_F(cTimeFormatTest, SavedFormReadsBackTheSameNumbers) {
    const cTime times[] = {cTime(14, 5, 9, 7), cTime(0, 0, 0, 1), cTime(23, 59, 59, 999), cTime(12, 0, 0, 0),
                           cTime(1, 2, 3, 40)};
    for (const cTime& time : times) {
        // The saved form has no AM or PM, so it needs the 24-hour flag: without it 14 would print
        // as "02" and read back as 2. Milliseconds are a count, not a fraction; ":7" is 7 ms, not
        // 700.
        const cString text = time.format(cString(u"hh:mm:ss:ll"), true);
        SCOPED_TRACE(text.toStdString());
        expectTime(parsedTime(text.wideChars(), u"hh:mm:ss:ll"), time.getHour(), time.getMinute(), time.getSecond(),
                   time.getMillisecond());
    }
}

TEST(cTimeTest, ExactlyMidnightIsUnset) {
    EXPECT_TRUE(cTime().isNull());
    EXPECT_TRUE(cTime(0, 0, 0, 0).isNull());
    // Zeros that were read count the same as none at all; a time alone cannot tell midnight from
    // unset.
    EXPECT_TRUE(parsedTime(u"00:00:00:0", u"hh:mm:ss:ll").isNull());
    EXPECT_FALSE(cTime(0, 0, 0, 1).isNull());
    EXPECT_FALSE(cTime(0, 1, 0, 0).isNull());

    cTime time(14, 5, 9, 7);
    time = cTime();
    EXPECT_TRUE(time.isNull());
    expectTime(time, 0, 0, 0, 0);
}

TEST(cTimeTest, DurationsSplitIntoHoursMinutesSecondsAndMilliseconds) {
    struct sCase {
        std::int64_t duration;
        int hour, minute, second, millisecond;
    };
    // 3,725,004 ms is 3,600,000 + 2 * 60,000 + 5 * 1,000 + 4, so 1:02:05.004. Hours do not wrap at
    // 24: 90,000,000 ms stays hour 25.
    const sCase cases[] = {
        {0, 0, 0, 0, 0},
        {999, 0, 0, 0, 999},
        {3'725'004, 1, 2, 5, 4},
        {86'399'999, 23, 59, 59, 999},
        {90'000'000, 25, 0, 0, 0},
    };
    for (const sCase& item : cases) {
        SCOPED_TRACE(item.duration);
        expectTime(cTime(item.duration), item.hour, item.minute, item.second, item.millisecond);
    }
    cScopedEnvironment environment;
    environment.setDateLocale("C");
    EXPECT_EQ(cTime(std::int64_t{3'725'004}).format(cString(u"h:mm:ss "), true), u"1:02:05 ");
    EXPECT_EQ(cTime(std::int64_t{125'000}).format(cString(u"mm:ss "), true), u"02:05 ");
}

TEST(cTimeTest, MillisecondsSinceMidnightAreThoseOfTheLocalClock) {
    using namespace std::chrono;
    cScopedEnvironment environment;
    environment.set("TZ", "America/New_York");
    struct sCase {
        system_clock::time_point instant;
        std::int64_t expected;
    };
    // New York is four hours behind UTC in July and five in January. So 05:00 UTC is midnight
    // there and gives 0, and one millisecond earlier gives 86,399,999, the last value of a day.
    const sCase cases[] = {
        // 13:05:09.007 UTC is 09:05:09.007 in New York in summer time.
        {sys_days{2024y / July / 1} + 13h + 5min + 9s + 7ms, ((9 * 3600 + 5 * 60 + 9) * 1000LL) + 7},
        // Local midnight.
        {sys_days{2024y / January / 2} + 5h, 0},
        {sys_days{2024y / January / 2} + 4h + 59min + 59s + 999ms, 86'399'999},
    };
    for (const sCase& item : cases) {
        SCOPED_TRACE(item.expected);
        const auto previous = host::setWallClock(std::make_shared<host::cFixedWallClock>(item.instant));
        const std::int64_t milliseconds = cTime::getMillisecondsSinceMidnight();
        // The fixed clock goes away before the check, so it cannot leak into the next row or test.
        host::setWallClock(previous);
        EXPECT_EQ(milliseconds, item.expected);
    }
}

}  // namespace
