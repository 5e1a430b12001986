#pragma once

#include "core/text/cString.h"
#include "host/time/datetime.h"

#include <cstdint>

namespace zemCore {

class cTimestamp;

// A time of day (hour 0-23, minute, second, millisecond), mirrored in the
// platform's date and time record with zero date fields so that the
// platform's formatter can print it. A time made from a duration may hold
// more than 23 hours; it then prints as the empty text. A time is unset
// while the record's four fields are all 0, which exactly midnight also is.
// Parsing never fails: text that does not fit the picture gives zeros.
// A plain value without a lock; its owner serialises access.
class cTime {
public:
    // 00:00:00.000, unset.
    cTime();
    cTime(int hour, int minute, int second, int millisecond);
    // Hours, minutes, seconds and milliseconds of a duration; the hour is
    // not wrapped at 24.
    explicit cTime(std::int64_t durationMilliseconds);
    cTime(const cTime& other);
    virtual ~cTime();

    cTime& operator=(const cTime& other);

    int getHour() const;
    int getMinute() const;
    int getSecond() const;
    int getMillisecond() const;

    bool isNull() const;

    // The time printed by a time picture, with the time markers of the
    // system's default locale: h, hh (12-hour clock, 24-hour when forced),
    // H, HH, m, mm, s, ss, t, tt; text in single quotes and any other
    // character copied. Then every "ll" of the result, left to right, becomes
    // the millisecond as a decimal number without leading zeros. The empty
    // text for a time out of range.
    cString format(const cString& picture, bool force24Hour) const;

    // Reads the time from text by a picture such as "hh:mm:ss:ll": both are
    // cut at every ':' and '.' and their pieces paired in order; a picture
    // piece (compared ignoring case) of h or hh reads the hour, m or mm the
    // minute, s or ss the second, ll the millisecond; anything else reads
    // nothing. A text that starts with ':' leaves out the hour. Pieces
    // without a partner leave their field 0.
    void parse(const cString& text, const cString& picture);

    // The milliseconds since local midnight: a cheap clock for measuring
    // short intervals, which jumps back to 0 at midnight.
    static std::int64_t getMillisecondsSinceMidnight();

private:
    friend class cTimestamp;

    // The time of day of a platform record; its date is dropped.
    explicit cTime(const host::sSystemTime& record);

    // Stores the numbers and rebuilds the record from them, each cut to 16 bits.
    void set(int newHour, int newMinute, int newSecond, int newMillisecond);

    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    host::sSystemTime systemTime;
};

}  // namespace zemCore
