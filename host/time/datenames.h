#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

// The names that the platform's date and time formatters print for the
// system's default locale (LOCALE_SYSTEM_DEFAULT): day and month names, the
// era and the time markers. Every function may be called from any thread.
namespace host {

struct sDateNames {
    // Sunday first.
    std::array<std::u16string, 7> dayNames;
    std::array<std::u16string, 7> abbreviatedDayNames;
    // January first. The standalone forms name a month alone ("März 2024");
    // the forms used beside a day number are those a date needs in languages
    // that decline month names ("15 марта" against "март").
    std::array<std::u16string, 12> monthNames;
    std::array<std::u16string, 12> abbreviatedMonthNames;
    std::array<std::u16string, 12> monthNamesWithDay;
    std::array<std::u16string, 12> abbreviatedMonthNamesWithDay;
    // The abbreviated name of the common era ("AD").
    std::u16string era;
    std::u16string amDesignator;
    std::u16string pmDesignator;
};

// The name of the system's default locale for dates: the first of LC_ALL,
// LC_TIME and LANG that is set and not empty, without its codeset and
// modifier ("de_DE.UTF-8@euro" gives "de_DE"), read anew at every call.
// None set, "C" and "POSIX" give "en_US".
[[nodiscard]] std::string systemDateLocaleName();

// The names of a locale ("de_DE", "pt_BR", "ja"); a language the platform
// has no names for gets those of US English. Made once per locale and kept.
[[nodiscard]] std::shared_ptr<const sDateNames> dateNames(std::string_view localeName);

// The names of the system's default locale.
[[nodiscard]] std::shared_ptr<const sDateNames> systemDateNames();

}  // namespace host
