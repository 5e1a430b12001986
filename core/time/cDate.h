#pragma once

#include "core/text/cString.h"
#include "host/time/datetime.h"

namespace zemCore {

class cTimestamp;

// A calendar date: year, month (1-12), day (1-31) and day of week (0 Sunday
// ... 6 Saturday), mirrored in the platform's date and time record with a
// zero time of day so that the platform's formatter can print it. A date is
// unset while the record's year, month and day are all 0, as a new one is.
// Parsing never fails: text that does not fit the picture gives zeros, or
// 65535 for a month name nobody knows, and such a date prints as the empty
// text. A plain value without a lock; its owner serialises access.
class cDate {
public:
    // The unset date.
    cDate();
    cDate(const cDate& other);
    virtual ~cDate();

    // Copies the four numbers; the record follows them, so that assigning an
    // unset date leaves an unset date.
    cDate& operator=(const cDate& other);

    // Today's date in the local time of the machine's time zone.
    static cDate today();

    int getYear() const;
    int getMonth() const;
    int getDay() const;
    int getDayOfWeek() const;

    bool isNull() const;
    // Year, month and day; the day of week is not compared.
    bool operator==(const cDate& other) const;
    // Later: years first, then months, then days.
    bool operator>(const cDate& other) const;

    // The date printed by a date picture in the names of the system's
    // default locale (not of the interface language): d, dd, ddd, dddd, M,
    // MM, MMM, MMMM, y, yy, yyyy, g, gg; text in single quotes and any other
    // character copied. The empty text for an unset or impossible date.
    cString toString(const cString& picture) const;

    // Reads the date from text by a picture of d, M and y runs joined by one
    // separator: the first character of the picture that is none of d, M
    // and y (with case). Text and picture are cut at it and their pieces
    // paired in order; a picture piece (compared ignoring case) of d or dd
    // reads the day, M or MM the month, MMM or MMMM a month name, yyyy the
    // year, y or yy a year of 1950-2049; ddd and dddd, and anything else,
    // read nothing. Pieces without a partner leave their field 0; the day of
    // week follows from the date. A picture without a separator changes
    // nothing.
    void parse(const cString& text, const cString& picture);

    // 1-12 for the English month names and their three-letter forms
    // ("Jan", "January", "May"), ignoring case; -1 for any other text.
    static int monthFromName(const cString& name);
    // 0-6, Sunday first, likewise for day names ("Sun", "Sunday"); -1 otherwise.
    static int dayOfWeekFromName(const cString& name);

private:
    friend class cTimestamp;

    // The date of a platform record; its time of day is dropped.
    explicit cDate(const host::sSystemTime& record);

    // Stores the numbers, each cut to 16 bits, and rebuilds the record.
    void set(int newYear, int newMonth, int newDay, int newDayOfWeek);

    int year = 0;
    int month = 0;
    int day = 0;
    int dayOfWeek = 0;
    host::sSystemTime systemTime;
};

}  // namespace zemCore
