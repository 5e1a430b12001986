/*
 * Turns ICU's date symbols into one shared record of names per locale name and keeps it from then
 * on. A lookup for the system goes from the environment variables to a locale name, then to the
 * cache, and only on a miss to ICU, with US English standing in for a language ICU does not know.
 * The cache is the one shared state, and its mutex is held through the whole lookup.
 */
#include "host/time/datenames.h"

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace host {
namespace {

constexpr const char* usEnglish = "en_US";

// Copies by length, since the buffer need not end in a NUL.
std::u16string toText(const icu::UnicodeString& text) {
    return std::u16string(text.getBuffer(), static_cast<std::size_t>(text.length()));
}

// ICU numbers the days from UCAL_SUNDAY = 1; index 0 is empty.
void copyDays(const icu::DateFormatSymbols& symbols, icu::DateFormatSymbols::DtWidthType width,
              std::array<std::u16string, 7>& names) {
    int32_t count = 0;
    const icu::UnicodeString* days =
        symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, width);
    // Entry 1 goes to names[0] and entry 7 to names[6]; the second bound keeps a longer ICU array
    // from running past the seven slots.
    for (int32_t i = 1; i < count && i <= 7; ++i)
        names[static_cast<std::size_t>(i - 1)] = toText(days[i]);
}

void copyMonths(const icu::DateFormatSymbols& symbols, icu::DateFormatSymbols::DtContextType context,
                icu::DateFormatSymbols::DtWidthType width, std::array<std::u16string, 12>& names) {
    int32_t count = 0;
    const icu::UnicodeString* months = symbols.getMonths(count, context, width);
    for (int32_t i = 0; i < count && i < 12; ++i)
        names[static_cast<std::size_t>(i)] = toText(months[i]);
}

// Null unless ICU's data is in the language asked for. Only languages are compared, so German with
// a region ICU lacks still passes with plain German names.
std::unique_ptr<icu::DateFormatSymbols> symbolsFor(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    auto symbols = std::make_unique<icu::DateFormatSymbols>(locale, status);
    if (U_FAILURE(status))
        return nullptr;
    // ICU falls back to its own default locale (which follows the process
    // environment) and then to its root names ("M03") for a language it
    // does not know; neither is what was asked for.
    const icu::Locale actual = symbols->getLocale(ULOC_ACTUAL_LOCALE, status);
    if (U_FAILURE(status) || *locale.getLanguage() == '\0' ||
        std::strcmp(actual.getLanguage(), locale.getLanguage()) != 0)
        return nullptr;
    return symbols;
}

// When ICU can give not even US English, the record comes back with empty names rather than null.
std::shared_ptr<const sDateNames> makeNames(const std::string& localeName) {
    std::unique_ptr<icu::DateFormatSymbols> symbols = symbolsFor(icu::Locale(localeName.c_str()));
    if (!symbols)
        symbols = symbolsFor(icu::Locale(usEnglish));
    auto names = std::make_shared<sDateNames>();
    if (!symbols)
        return names;
    using Symbols = icu::DateFormatSymbols;
    copyDays(*symbols, Symbols::WIDE, names->dayNames);
    copyDays(*symbols, Symbols::ABBREVIATED, names->abbreviatedDayNames);
    copyMonths(*symbols, Symbols::STANDALONE, Symbols::WIDE, names->monthNames);
    copyMonths(*symbols, Symbols::STANDALONE, Symbols::ABBREVIATED, names->abbreviatedMonthNames);
    // The FORMAT context is the form used inside a date, hence the fields for a month beside a
    // day.
    copyMonths(*symbols, Symbols::FORMAT, Symbols::WIDE, names->monthNamesWithDay);
    copyMonths(*symbols, Symbols::FORMAT, Symbols::ABBREVIATED, names->abbreviatedMonthNamesWithDay);
    int32_t count = 0;
    // Era 1 is the common era; 0 the one before it.
    const icu::UnicodeString* eras = symbols->getEras(count);
    if (count > 1)
        names->era = toText(eras[1]);
    const icu::UnicodeString* markers = symbols->getAmPmStrings(count);
    if (count > 1) {
        names->amDesignator = toText(markers[0]);
        names->pmDesignator = toText(markers[1]);
    }
    return names;
}

struct sNamesCache {
    std::mutex lock;  // guards byLocale
    // Keyed by the name as asked for, so "xx_YY" has an entry of its own that holds US English
    // names. std::less<> lets find take a string_view.
    std::map<std::string, std::shared_ptr<const sDateNames>, std::less<>> byLocale;
};

// Made on first use: dates may be formatted while other static objects are
// made, before this file's own would be.
sNamesCache& namesCache() {
    static sNamesCache cache;
    return cache;
}

}  // namespace

std::string systemDateLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        std::string name(value);
        // Without a codeset or modifier the search gives npos, at which erase would throw; min
        // turns it into the size, and nothing is erased.
        name.erase(std::min(name.find_first_of(".@"), name.size()));
        // The first non-empty variable decides: "C" in LC_ALL ends the search even when LC_TIME
        // names a language.
        if (name.empty() || name == "C" || name == "POSIX")
            return usEnglish;
        return name;
    }
    return usEnglish;
}

std::shared_ptr<const sDateNames> dateNames(std::string_view localeName) {
    sNamesCache& cache = namesCache();
    // Held while names are made too, so threads asking for the same new locale make them once.
    std::lock_guard lock(cache.lock);
    if (auto it = cache.byLocale.find(localeName); it != cache.byLocale.end())
        return it->second;
    std::string name(localeName);
    auto names = makeNames(name);
    cache.byLocale.emplace(std::move(name), names);
    return names;
}

std::shared_ptr<const sDateNames> systemDateNames() {
    return dateNames(systemDateLocaleName());
}

}  // namespace host
