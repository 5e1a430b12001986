#pragma once

#include "core/text/cString.h"

#include <cstdint>

namespace zemCore {

// The language in which the program shows its texts, named by a language
// code such as "en", "ja", "pt-BR", "zh-Hans" or "es-MX". The code is kept
// exactly as given; an empty code means that no language was chosen. The
// Windows language id under which the built-in string tables and resources
// are stored is worked out from the code at every call.
//
// Two process-wide locales live as long as the process: the system locale
// (the user's interface language) and the application locale, which the
// process entry and then the application's start set from the `locale`
// command-line option through setCurrent. current picks the application
// locale while its code is not empty. Neither has a lock: setCurrent is for
// the main thread during start-up, before other threads read the locale.
class cLocale {
public:
    cLocale();
    explicit cLocale(const cString& code);
    cLocale(const cLocale& other);
    cLocale& operator=(const cLocale& other);
    virtual ~cLocale();

    cString getCode() const;

    // The Windows language id of the code, which must match a known code
    // exactly, unit for unit: "en" 1033, "es-MX" 2058, "es" 1034, "ja" 1041,
    // "pt-BR" and "pt" 1046, "ru" 1049, "zh-Hans" 2052; anything else,
    // "EN", "en-US" and the empty code among them, 65535.
    std::uint16_t languageId() const;

    // The code of one of the five interface languages (1033 "en", 1041 "ja",
    // 1046 "pt-BR", 2052 "zh-Hans", 2058 "es-MX"); the empty code for any
    // other id.
    static cString codeForLanguageId(std::uint16_t languageId);

    // The user's interface language. While its code is empty, every call asks
    // the platform again and keeps the answer's code; a language outside the
    // five leaves it empty.
    static const cLocale& systemLocale();

    // The application locale when its code is not empty, else systemLocale.
    static const cLocale& current();

    // Copies the code into the application locale; an empty code hands
    // current back to the system locale. The command-line option `locale`
    // reaches the program this way: its value when given, an empty code when
    // not.
    static void setCurrent(const cLocale& locale);

    // Whether both name the same language: their codes are equal unit for
    // unit (two empty codes are).
    bool operator==(const cLocale& other) const;

private:
    cString code;
};

}  // namespace zemCore
