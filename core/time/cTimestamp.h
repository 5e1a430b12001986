#pragma once

#include "core/time/cDate.h"
#include "core/text/cString.h"
#include "core/time/cTime.h"

#include <cstdint>

namespace zemCore {

// A point in time: a date and a time of day, either in the local time of the
// machine's current time zone or in UTC. Its saved form is "MM/dd/yyyy" and
// "hh:mm:ss:ll" (24-hour clock) joined by "_", as 14:05:09.007 on 15 March
// 2024 gives "03/15/2024_14:05:09:7"; it also reads the UTC form
// "yyyy-MM-dd" and "HH:mm:ss.ll" joined by "T" and ended by "Z".
//
// A timestamp is unset only while its date and its time of day are both all
// zero. A set date at exactly midnight keeps its value: it prints as
// "..._00:00:00:0" and reads back the same, where a time alone at midnight
// counts as unset.
//
// The fields are the value; no lock, the owner serialises access.
class cTimestamp {
public:
    // Unset, local.
    cTimestamp();
    cTimestamp(const cTime& time, const cDate& date, bool isUTC);
    cTimestamp(const cTimestamp& other);
    virtual ~cTimestamp();

    cTimestamp& operator=(const cTimestamp& other);

    // The current local time, and the current UTC time.
    static cTimestamp now();
    static cTimestamp nowUTC();

    bool isNull() const;

    // The saved form; the empty text when unset.
    cString toString() const;
    // The date by its picture, the separator, then the time by its picture
    // on the 24-hour clock; the kind is not shown. The empty text when unset.
    cString format(const cString& datePicture, const cString& separator, const cString& timePicture) const;

    // Reads the saved form: the date before the first "_" and the time after
    // it. A text without "_", or starting with it, changes nothing. The kind
    // stays as it is.
    void parse(const cString& text);
    // Reads the UTC form: the date before the first "T" and the time after
    // it, and marks the timestamp UTC. A text without "T", starting with it
    // or not ending in "Z" changes nothing.
    void parseUTC(const cString& text);

    // The same instant as local time of the current time zone, or as UTC, by
    // the daylight-saving rule of its date. One already of the asked kind is
    // copied. One the platform cannot convert (an unset or impossible date
    // or time) keeps its date and time and only takes the asked kind.
    cTimestamp toLocal() const;
    cTimestamp toUTC() const;

    // -1, 0 or 1. The other timestamp is first brought to this one's kind.
    // An unset date sorts before a set one; equal dates, or two unset ones,
    // are ordered by time of day, an unset time first.
    int compare(const cTimestamp& other) const;
    bool operator==(const cTimestamp& other) const;
    bool operator!=(const cTimestamp& other) const;
    bool operator<(const cTimestamp& other) const;

    // This minus the other, in milliseconds, the other brought to this one's
    // kind first. The whole days between two dates count only when both are
    // possible dates; otherwise only the times of day are subtracted.
    std::int64_t millisecondsSince(const cTimestamp& other) const;

    cTime time;
    cDate date;
    bool isUTC = false;

private:
    explicit cTimestamp(const host::sSystemTime& record, bool isUTC);

    // The date and time as one platform record, built from their numbers.
    host::sSystemTime toRecord() const;
    // The other timestamp in this one's kind.
    cTimestamp inKindOf(const cTimestamp& other) const;
};

}  // namespace zemCore
