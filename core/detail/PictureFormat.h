#pragma once

#include "core/text/cString.h"
#include "host/time/datenames.h"
#include "host/time/datetime.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace zemCore::detail {

// The platform's date and time formatters (GetDateFormatW, GetTimeFormatW)
// for a picture and the names of a locale.
//
// Picture letters are case-sensitive and counted in runs. Dates: d, dd (day
// number), ddd, dddd and longer (day name), M, MM (month number), MMM, MMMM
// and longer (month name; the form used beside a day number when the picture
// holds d or dd), y (the last two digits without a leading zero), yy (two
// digits), yyy and longer (the full year), any run of g (era). Times: h, hh
// (12-hour clock, or 24-hour when forced), H, HH (24-hour clock), m, mm, s,
// ss, t (first character of the time marker), tt and longer (the marker);
// runs longer than two print like two. Text in single quotes is copied as it
// stands, two quotes inside it giving one; any other character is copied.
//
// nullopt when the platform refuses the record: a date or a time of day that
// is not valid (host::isValidDate, host::isValidTimeOfDay). The day of week
// printed is that of the date, whatever the record says.
[[nodiscard]] std::optional<std::u16string> formatDatePicture(const host::sSystemTime& date,
                                                              std::u16string_view picture,
                                                              const host::sDateNames& names);
[[nodiscard]] std::optional<std::u16string> formatTimePicture(const host::sSystemTime& time,
                                                              std::u16string_view picture, bool force24Hour,
                                                              const host::sDateNames& names);

// Whether a piece of a parsing picture is one of the given pictures,
// ignoring case.
[[nodiscard]] bool isAnyPicture(const cString& piece, std::initializer_list<const char*> pictures);

}  // namespace zemCore::detail
