/*
 * Expands date and time pictures into text, one run of equal letters at a time. Both formatters
 * first refuse an invalid record, then walk the picture with runLength and skipQuoted, which
 * return how far to advance, and append numbers or locale names to the output. The date formatter
 * also scans the whole picture beforehand, since a day number anywhere in it changes the form of
 * the month name.
 */
#include "core/detail/PictureFormat.h"

#include <algorithm>

namespace zemCore::detail {
namespace {

constexpr char16_t quote = u'\'';

// Digits are produced lowest first and then written in reverse, after any leading zeros: 7 with
// two digits gives "07". The do loop runs at least once, so 0 prints as "0". Ten places hold the
// largest 32-bit value, 4294967295.
void appendNumber(std::u16string& out, unsigned value, std::size_t minimumDigits) {
    char16_t digits[10];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (std::size_t i = count; i < minimumDigits; ++i)
        out += u'0';
    while (count > 0)
        out += digits[--count];
}

// start must lie inside the picture. The result is then at least 1, which keeps the callers' loops
// moving forward.
std::size_t runLength(std::u16string_view picture, std::size_t start) {
    std::size_t end = start;
    while (end < picture.size() && picture[end] == picture[start])
        ++end;
    return end - start;
}

// Copies the quoted text that opens at start into out (when given) and
// returns the index after its closing quote, or the end of an unclosed one.
std::size_t skipQuoted(std::u16string_view picture, std::size_t start, std::u16string* out) {
    std::size_t i = start + 1;
    while (i < picture.size()) {
        if (picture[i] == quote) {
            // A doubled quote stands for one quote and does not close the text: 'o''clock' from
            // index 0 copies o'clock and returns 10.
            if (i + 1 < picture.size() && picture[i + 1] == quote) {
                if (out != nullptr)
                    *out += quote;
                i += 2;
                continue;
            }
            return i + 1;
        }
        if (out != nullptr)
            *out += picture[i];
        ++i;
    }
    return i;
}

// Quoted text is skipped, so a d inside quotes does not count, nor does a run of three or more,
// which prints a day name.
bool hasDayNumber(std::u16string_view picture) {
    for (std::size_t i = 0; i < picture.size();) {
        if (picture[i] == quote) {
            i = skipQuoted(picture, i, nullptr);
            continue;
        }
        const std::size_t length = runLength(picture, i);
        if (picture[i] == u'd' && length <= 2)
            return true;
        i += length;
    }
    return false;
}

}  // namespace

std::optional<std::u16string> formatDatePicture(const host::sSystemTime& date, std::u16string_view picture,
                                                const host::sDateNames& names) {
    // Has to come before the table lookups: a month of 0 would make the index below wrap around.
    if (!host::isValidDate(date))
        return std::nullopt;
    const std::size_t dayOfWeek = host::dayOfWeekOf(date);
    const std::size_t month = date.month - 1u;
    // Found before the loop because the month may stand ahead of the day, as in "MMMM d".
    const bool withDay = hasDayNumber(picture);
    std::u16string out;
    for (std::size_t i = 0; i < picture.size();) {
        const char16_t letter = picture[i];
        if (letter == quote) {
            i = skipQuoted(picture, i, &out);
            continue;
        }
        const std::size_t length = runLength(picture, i);
        switch (letter) {
        case u'd':
            if (length <= 2)
                appendNumber(out, date.day, length);
            else
                out += length == 3 ? names.abbreviatedDayNames[dayOfWeek] : names.dayNames[dayOfWeek];
            break;
        case u'M':
            if (length <= 2)
                appendNumber(out, date.month, length);
            else if (length == 3)
                out += withDay ? names.abbreviatedMonthNamesWithDay[month] : names.abbreviatedMonthNames[month];
            else
                out += withDay ? names.monthNamesWithDay[month] : names.monthNames[month];
            break;
        case u'y':
            // 2005 gives 5 here, printed as "5" for y and "05" for yy.
            if (length <= 2)
                appendNumber(out, date.year % 100u, length);
            else
                appendNumber(out, date.year, 1);
            break;
        case u'g':
            out += names.era;
            break;
        default:
            out.append(length, letter);
            break;
        }
        i += length;
    }
    return out;
}

std::optional<std::u16string> formatTimePicture(const host::sSystemTime& time, std::u16string_view picture,
                                                bool force24Hour, const host::sDateNames& names) {
    if (!host::isValidTimeOfDay(time))
        return std::nullopt;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const unsigned hour12 = time.hour % 12 == 0 ? 12u : time.hour % 12u;
    const std::u16string& marker = time.hour < 12 ? names.amDesignator : names.pmDesignator;
    std::u16string out;
    for (std::size_t i = 0; i < picture.size();) {
        const char16_t letter = picture[i];
        if (letter == quote) {
            i = skipQuoted(picture, i, &out);
            continue;
        }
        const std::size_t length = runLength(picture, i);
        const std::size_t digits = length == 1 ? 1 : 2;
        switch (letter) {
        case u'h':
            // Forcing the 24-hour clock changes only h and hh; the time marker is still printed
            // where the picture asks for it.
            appendNumber(out, force24Hour ? time.hour : hour12, digits);
            break;
        case u'H':
            appendNumber(out, time.hour, digits);
            break;
        case u'm':
            appendNumber(out, time.minute, digits);
            break;
        case u's':
            appendNumber(out, time.second, digits);
            break;
        case u't':
            // substr at position 0 is valid on an empty marker too, and then adds nothing.
            if (length == 1)
                out += marker.substr(0, 1);
            else
                out += marker;
            break;
        default:
            out.append(length, letter);
            break;
        }
        i += length;
    }
    return out;
}

// An empty list matches nothing.
bool isAnyPicture(const cString& piece, std::initializer_list<const char*> pictures) {
    return std::any_of(pictures.begin(), pictures.end(),
                       [&piece](const char* picture) { return piece.equalsIgnoreCase(cString(picture)); });
}

}  // namespace zemCore::detail
