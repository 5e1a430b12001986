/*
 * Turns a date, a time of day and a UTC mark into text, into the other kind of clock time, and
 * into an order or a distance. Reading goes from text through fresh date and time objects into the
 * fields; conversion packs the fields into one platform record and unpacks the platform's answer.
 * Comparison and subtraction first bring the other timestamp to this one's kind, so both rest on
 * the conversions.
 */
#include "core/time/cTimestamp.h"

#include "host/time/datetime.h"

#include <optional>

namespace zemCore {
namespace {

const char16_t* const plainDatePicture = u"MM/dd/yyyy";
const char16_t* const plainTimePicture = u"hh:mm:ss:ll";

// The 60LL factor makes the sum 64-bit from the first step. 14:05:09.007 gives ((14 * 60 + 5) * 60
// + 9) * 1000 + 7 = 50,709,007.
std::int64_t millisecondsSinceMidnight(const cTime& time) {
    return ((time.getHour() * 60LL + time.getMinute()) * 60LL + time.getSecond()) * 1000LL + time.getMillisecond();
}

// The earlier one gives -1.
int ordered(std::int64_t a, std::int64_t b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace

cTimestamp::cTimestamp() = default;

cTimestamp::cTimestamp(const cTime& time, const cDate& date, bool isUTC) : time(time), date(date), isUTC(isUTC) {}

cTimestamp::cTimestamp(const cTimestamp& other) : time(other.time), date(other.date), isUTC(other.isUTC) {}

// Date and time are taken from the same record, so one reading of the clock serves both and they
// cannot straddle midnight.
cTimestamp::cTimestamp(const host::sSystemTime& record, bool isUTC) : time(record), date(record), isUTC(isUTC) {}

cTimestamp::~cTimestamp() = default;

cTimestamp& cTimestamp::operator=(const cTimestamp& other) {
    if (this != &other) {
        date = other.date;
        time = other.time;
        isUTC = other.isUTC;
    }
    return *this;
}

cTimestamp cTimestamp::now() {
    return cTimestamp(host::localTime(), false);
}

cTimestamp cTimestamp::nowUTC() {
    return cTimestamp(host::systemTime(), true);
}

bool cTimestamp::isNull() const {
    return date.isNull() && time.isNull();
}

cString cTimestamp::toString() const {
    return format(cString(plainDatePicture), cString(u"_"), cString(plainTimePicture));
}

cString cTimestamp::format(const cString& datePicture, const cString& separator, const cString& timePicture) const {
    // A time alone prints midnight as zeros, so without this test an unset timestamp would give
    // "_00:00:00:0" instead of the empty text.
    if (isNull())
        return cString(u"");
    return date.toString(datePicture) + separator + time.format(timePicture, true);
}

void cTimestamp::parse(const cString& text) {
    const std::int32_t split = text.indexOf(u'_');
    if (split <= 0)
        return;
    // New objects start at zero, so a piece missing from the text gives 0 and nothing of the old
    // value shows through.
    cDate newDate;
    // The second bound is the index of the last character taken: with "_" at 10 the date is
    // characters 0 to 9. A split of 0 would make that bound -1, hence the test above.
    newDate.parse(text.substring(0, split - 1), cString(plainDatePicture));
    cTime newTime;
    newTime.parse(text.substring(split + 1), cString(plainTimePicture));
    date = newDate;
    time = newTime;
}

void cTimestamp::parseUTC(const cString& text) {
    const std::int32_t split = text.indexOf(u'T');
    if (split <= 0 || !text.endsWith(cString(u"Z")))
        return;
    cDate newDate;
    newDate.parse(text.substring(0, split - 1), cString(u"yyyy-MM-dd"));
    // The closing "Z" stays on the millisecond piece, where reading the
    // number stops before it.
    cTime newTime;
    newTime.parse(text.substring(split + 1), cString(u"HH:mm:ss.ll"));
    date = newDate;
    time = newTime;
    isUTC = true;
}

cTimestamp cTimestamp::toLocal() const {
    cTimestamp result(*this);
    if (!isUTC)
        return result;
    if (const std::optional<host::sSystemTime> local = host::utcToLocalTime(toRecord()))
        result = cTimestamp(*local, false);
    // Matters when the platform gave no record: the numbers stay and only the kind changes. After
    // a conversion the mark is already false.
    result.isUTC = false;
    return result;
}

cTimestamp cTimestamp::toUTC() const {
    cTimestamp result(*this);
    if (isUTC)
        return result;
    if (const std::optional<host::sSystemTime> utc = host::localTimeToUtc(toRecord()))
        result = cTimestamp(*utc, true);
    result.isUTC = true;
    return result;
}

int cTimestamp::compare(const cTimestamp& other) const {
    const cTimestamp b = inKindOf(other);
    const bool aDateUnset = date.isNull();
    const bool bDateUnset = b.date.isNull();
    if (aDateUnset != bDateUnset)
        return aDateUnset ? -1 : 1;
    if (!aDateUnset) {
        // Year, month and day go from the heaviest down, and the first difference decides; the day
        // of the week plays no part.
        if (const int byYear = ordered(date.getYear(), b.date.getYear()))
            return byYear;
        if (const int byMonth = ordered(date.getMonth(), b.date.getMonth()))
            return byMonth;
        if (const int byDay = ordered(date.getDay(), b.date.getDay()))
            return byDay;
    }
    const bool aTimeUnset = time.isNull();
    const bool bTimeUnset = b.time.isNull();
    if (aTimeUnset != bTimeUnset)
        return aTimeUnset ? -1 : 1;
    return ordered(millisecondsSinceMidnight(time), millisecondsSinceMidnight(b.time));
}

bool cTimestamp::operator==(const cTimestamp& other) const {
    return compare(other) == 0;
}

bool cTimestamp::operator!=(const cTimestamp& other) const {
    return compare(other) != 0;
}

bool cTimestamp::operator<(const cTimestamp& other) const {
    return compare(other) < 0;
}

std::int64_t cTimestamp::millisecondsSince(const cTimestamp& other) const {
    const cTimestamp b = inKindOf(other);
    const int order = compare(b);
    if (order == 0)
        return 0;
    // Swapping the sides makes the two directions exact negatives. b is already of this kind, so
    // the nested call converts nothing more and, with the order now 1, goes no deeper.
    if (order < 0)
        return -b.millisecondsSince(*this);

    // Both records are midnight of their date; a day is 864,000,000,000
    // hundred-nanosecond intervals.
    std::int64_t days = 0;
    const std::optional<std::int64_t> aDay = host::systemTimeToFileTime(date.systemTime);
    const std::optional<std::int64_t> bDay = host::systemTimeToFileTime(b.date.systemTime);
    if (aDay && bDay)
        days = static_cast<std::int32_t>((*aDay - *bDay) / 864'000'000'000LL);
    // The times may differ downward while the days go up: 16 March 00:00:01 minus 15 March
    // 23:59:59 gives 86,400,000 + 1,000 - 86,399,000 = 2,000.
    return days * 86'400'000LL + millisecondsSinceMidnight(time) - millisecondsSinceMidnight(b.time);
}

host::sSystemTime cTimestamp::toRecord() const {
    host::sSystemTime record;
    record.year = static_cast<std::uint16_t>(date.getYear());
    record.month = static_cast<std::uint16_t>(date.getMonth());
    record.dayOfWeek = static_cast<std::uint16_t>(date.getDayOfWeek());
    record.day = static_cast<std::uint16_t>(date.getDay());
    record.hour = static_cast<std::uint16_t>(time.getHour());
    record.minute = static_cast<std::uint16_t>(time.getMinute());
    record.second = static_cast<std::uint16_t>(time.getSecond());
    record.milliseconds = static_cast<std::uint16_t>(time.getMillisecond());
    return record;
}

cTimestamp cTimestamp::inKindOf(const cTimestamp& other) const {
    return isUTC ? other.toUTC() : other.toLocal();
}

}  // namespace zemCore
