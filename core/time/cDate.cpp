/*
 * Keeps a calendar date as four plain numbers together with a platform record of the same values.
 * Constructors from another date or a record, assignment and parse all write through set, which
 * keeps the two in step; comparisons read the numbers, while isNull and toString read the record.
 * Parsing cuts text and picture at the same separator, reads the pieces in pairs and works out the
 * day of week from the result.
 */
#include "core/time/cDate.h"

#include "core/text/cStringTokenizer.h"
#include "core/detail/PictureFormat.h"
#include "host/time/datenames.h"

#include <cstdint>

namespace zemCore {
namespace {

struct sNamePair {
    const char* abbreviated;
    const char* full;
};

constexpr sNamePair monthNames[] = {
    {"Jan", "January"}, {"Feb", "February"}, {"Mar", "March"},     {"Apr", "April"},
    {"May", "May"},     {"Jun", "June"},     {"Jul", "July"},      {"Aug", "August"},
    {"Sep", "September"}, {"Oct", "October"}, {"Nov", "November"}, {"Dec", "December"},
};

constexpr sNamePair dayNames[] = {
    {"Sun", "Sunday"}, {"Mon", "Monday"}, {"Tue", "Tuesday"},  {"Wed", "Wednesday"},
    {"Thu", "Thursday"}, {"Fri", "Friday"}, {"Sat", "Saturday"},
};

// Gives the zero-based position of the name in the table, so the order of the table entries is the
// numbering that callers rely on.
template <std::size_t count>
int indexOfName(const cString& name, const sNamePair (&pairs)[count]) {
    for (std::size_t i = 0; i < count; ++i) {
        if (name.equalsIgnoreCase(cString(pairs[i].abbreviated)) || name.equalsIgnoreCase(cString(pairs[i].full)))
            return static_cast<int>(i);
    }
    return -1;
}

// Parsed fields are platform record fields: whatever a token gives is kept
// as the unsigned 16-bit number the record can hold.
int asRecordField(int value) {
    // An unknown month name arrives here as -1 and is kept as 65535.
    return static_cast<std::uint16_t>(value);
}

// Zeller's congruence in the form that counts Sunday as 0, in signed 32-bit
// arithmetic; January and February count as months 13 and 14 of the year
// before, and so does a missing month 0.
int dayOfWeekOf(int year, int month, int day) {
    if (month < 3) {
        year -= 1;
        month += 12;
    }
    // For 29 February 2024 the year is 2023 and the month 14: 2023 + 505 - 20 + 5 + 31 + 29 =
    // 2573, and 2573 % 7 = 4, a Thursday.
    return (year + year / 4 - year / 100 + year / 400 + (13 * month - 27) / 5 + day) % 7;
}

}  // namespace

cDate::cDate() = default;

cDate::cDate(const cDate& other) {
    set(other.year, other.month, other.day, other.dayOfWeek);
}

cDate::cDate(const host::sSystemTime& record) {
    set(record.year, record.month, record.day, record.dayOfWeek);
}

cDate::~cDate() = default;

cDate& cDate::operator=(const cDate& other) {
    if (this != &other)
        set(other.year, other.month, other.day, other.dayOfWeek);
    return *this;
}

cDate cDate::today() {
    return cDate(host::localTime());
}

int cDate::getYear() const {
    return year;
}

int cDate::getMonth() const {
    return month;
}

int cDate::getDay() const {
    return day;
}

int cDate::getDayOfWeek() const {
    return dayOfWeek;
}

// The day of week does not count, since parse stores one even when it read only zeros: year -1 and
// month 12 then give (-1 + 25) % 7 = 3.
bool cDate::isNull() const {
    return systemTime.year == 0 && systemTime.month == 0 && systemTime.day == 0;
}

bool cDate::operator==(const cDate& other) const {
    return year == other.year && month == other.month && day == other.day;
}

bool cDate::operator>(const cDate& other) const {
    if (year != other.year)
        return year > other.year;
    if (month != other.month)
        return month > other.month;
    return day > other.day;
}

cString cDate::toString(const cString& picture) const {
    const auto text = detail::formatDatePicture(
        systemTime, std::u16string_view(picture.wideChars(), static_cast<std::size_t>(picture.length())),
        *host::systemDateNames());
    // No text from the formatter and an empty text end the same way, so callers need not tell an
    // unset date from an impossible one.
    if (!text || text->empty())
        return cString(u"");
    return cString(text->data(), 0, static_cast<std::int32_t>(text->size()));
}

void cDate::parse(const cString& text, const cString& picture) {
    const char16_t* units = picture.wideChars();
    cString separator;
    // The first character that is no picture letter becomes the separator: "dd.MM.yyyy" gives "."
    // from index 2. Later characters are not looked at, so a second kind of separator stays inside
    // its piece.
    for (std::int32_t i = 0; i < picture.length(); ++i) {
        if (units[i] != u'd' && units[i] != u'M' && units[i] != u'y') {
            separator = cString(units, i, 1);
            break;
        }
    }
    // Returns before set, so the date keeps its earlier value instead of turning to zeros.
    if (separator.isEmpty())
        return;

    int newYear = 0;
    int newMonth = 0;
    int newDay = 0;
    cStringTokenizer textTokens(text, separator, false);
    cStringTokenizer pictureTokens(picture, separator, false);
    while (textTokens.hasMoreTokens() && pictureTokens.hasMoreTokens()) {
        const cString token = textTokens.nextToken();
        const cString field = pictureTokens.nextToken();
        if (detail::isAnyPicture(field, {"d", "dd"})) {
            newDay = asRecordField(token.parseInt(false));
        } else if (detail::isAnyPicture(field, {"M", "MM"})) {
            newMonth = asRecordField(token.parseInt(false));
        } else if (detail::isAnyPicture(field, {"MMM", "MMMM"})) {
            newMonth = asRecordField(monthFromName(token));
        } else if (detail::isAnyPicture(field, {"y", "yy"})) {
            const int shortYear = token.parseInt(false);
            // The century turns at 50: 49 becomes 2049 and 50 becomes 1950.
            newYear = asRecordField(shortYear < 50 ? 2000 + shortYear : 1900 + shortYear);
        } else if (detail::isAnyPicture(field, {"yyyy"})) {
            newYear = asRecordField(token.parseInt(false));
        }
    }
    set(newYear, newMonth, newDay, dayOfWeekOf(newYear, newMonth, newDay));
}

int cDate::monthFromName(const cString& name) {
    const int index = indexOfName(name, monthNames);
    // Months count from 1, so the position is shifted, but the -1 for an unknown name must stay as
    // it is.
    return index < 0 ? -1 : index + 1;
}

int cDate::dayOfWeekFromName(const cString& name) {
    return indexOfName(name, dayNames);
}

// The one place that writes the fields, so numbers and record cannot drift apart. The record is
// cleared first, which leaves its time of day at zero.
void cDate::set(int newYear, int newMonth, int newDay, int newDayOfWeek) {
    year = newYear;
    month = newMonth;
    day = newDay;
    dayOfWeek = newDayOfWeek;
    systemTime = host::sSystemTime{};
    systemTime.year = static_cast<std::uint16_t>(year);
    systemTime.month = static_cast<std::uint16_t>(month);
    systemTime.dayOfWeek = static_cast<std::uint16_t>(dayOfWeek);
    systemTime.day = static_cast<std::uint16_t>(day);
}

}  // namespace zemCore
