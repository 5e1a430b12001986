/*
 * Finds the user's interface language as a Windows language id and compares texts by a locale's
 * sorting rules with ICU. For the language, the installed source is asked; the default one takes a
 * locale name from the environment, which is split into subtags and looked up in a table. For
 * comparison, a collator is made once per locale name and kept. The source and the collators each
 * have their own mutex, so the two halves do not block each other.
 */
#include "host/system/locale.h"

#include "host/system/detail/languageIds.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace host {
namespace {

struct sLanguageRow {
    // Lower case, because rows are matched exactly against subtags already brought to the table's
    // case.
    std::string_view language;
    // Upper case; empty for the language's row when its territory is not listed.
    std::string_view territory;
    std::uint16_t id;
};

// Windows language ids of POSIX languages and territories.
constexpr sLanguageRow languageRows[] = {
    {"en", "", 1033},
    {"ja", "", 1041},
    {"pt", "BR", 1046}, {"pt", "PT", 2070}, {"pt", "", 1046},
    {"zh", "CN", 2052}, {"zh", "SG", 2052}, {"zh", "TW", 1028}, {"zh", "HK", 3076}, {"zh", "MO", 5124},
    {"zh", "", 2052},
    {"es", "MX", 2058}, {"es", "ES", 3082}, {"es", "AR", 11274}, {"es", "CL", 13322}, {"es", "CO", 9226},
    {"es", "US", 21514}, {"es", "", 3082},
    {"de", "AT", 3079}, {"de", "CH", 2055}, {"de", "", 1031},
    {"fr", "BE", 2060}, {"fr", "CA", 3084}, {"fr", "CH", 4108}, {"fr", "", 1036},
    {"nl", "BE", 2067}, {"nl", "", 1043},
    {"ar", "", 1025}, {"cs", "", 1029}, {"da", "", 1030}, {"el", "", 1032}, {"fi", "", 1035},
    {"he", "", 1037}, {"hu", "", 1038}, {"it", "", 1040}, {"ko", "", 1042}, {"nb", "", 1044},
    {"no", "", 1044}, {"pl", "", 1045}, {"ru", "", 1049}, {"sv", "", 1053}, {"th", "", 1054},
    {"tr", "", 1055}, {"uk", "", 1058},
};

constexpr std::uint16_t chineseTraditional = 1028;
constexpr std::uint16_t chineseSimplified = 2052;

// True for empty text as well, so callers check the length first.
bool isLetters(std::string_view text) {
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

bool isDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Changes ASCII letters only, so the result does not vary with the process locale.
std::string lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

std::string uppered(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

std::mutex sourceMutex;
std::shared_ptr<const cUILanguageSource>& installedSource() {
    static std::shared_ptr<const cUILanguageSource> source = std::make_shared<cEnvironmentUILanguageSource>();
    return source;
}

// Collators are costly to make, so one is kept per locale name. ICU allows
// one collator to serve one thread at a time; the mutex serialises them.
// Made on first use, so that texts may be compared while other static
// objects are made, before this file's own would be.
std::mutex collatorMutex;
using CollatorMap = std::map<std::string, std::unique_ptr<icu::Collator>, std::less<>>;

CollatorMap& collators() {
    static CollatorMap made;
    return made;
}

// The caller must hold collatorMutex, both for the map and for as long as it uses the returned
// collator. The cache owns the collator and never drops it. Null means that the tag was refused or
// the collator could not be set up; failures are not cached, so such a name is tried again at the
// next call.
icu::Collator* collatorFor(std::string_view localeName) {
    CollatorMap& cache = collators();
    if (auto it = cache.find(localeName); it != cache.end())
        return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale =
        localeName.empty()
            ? icu::Locale::getRoot()
            : icu::Locale::forLanguageTag(icu::StringPiece(localeName.data(), static_cast<int32_t>(localeName.size())),
                                          status);
    if (U_FAILURE(status) || locale.isBogus())
        return nullptr;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !collator)
        return nullptr;
    // Secondary strength keeps accents apart and lets case go.
    collator->setStrength(icu::Collator::SECONDARY);
    // Digit runs compare by value, so "item2" sorts before "item10" although '2' is greater than
    // '1'.
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    if (U_FAILURE(status))
        return nullptr;
    return cache.emplace(std::string(localeName), std::move(collator)).first->second.get();
}

}  // namespace

std::uint16_t cEnvironmentUILanguageSource::userDefaultUILanguage() const {
    // The first non-empty variable decides alone, even if its language is unknown: LC_ALL=C with
    // LANG=de_DE gives English, not German.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return languageIdFromLocaleName(value);
    }
    return detail::englishUnitedStates;
}

std::shared_ptr<const cUILanguageSource> setUILanguageSource(std::shared_ptr<const cUILanguageSource> source) {
    // Null is replaced here so that the installed pointer is never null; userDefaultUILanguage
    // calls through it unchecked.
    if (!source)
        source = std::make_shared<cEnvironmentUILanguageSource>();
    std::lock_guard lock(sourceMutex);
    installedSource().swap(source);
    return source;
}

std::uint16_t userDefaultUILanguage() {
    // Copied under the lock but asked outside it, so a source may itself call setUILanguageSource
    // without deadlock, and stays alive if replaced meanwhile.
    std::shared_ptr<const cUILanguageSource> source;
    {
        std::lock_guard lock(sourceMutex);
        source = installedSource();
    }
    return source->userDefaultUILanguage();
}

std::uint16_t languageIdFromLocaleName(std::string_view name) {
    // Cuts codeset and modifier: "pt_BR.UTF-8" becomes "pt_BR". With neither present,
    // find_first_of gives npos and the whole name stays.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return detail::englishUnitedStates;

    std::vector<std::string_view> subtags;
    // Running while start <= size keeps a last empty subtag, as in "en_", which then matches
    // neither script nor territory. At least one subtag is always pushed, so front() below is
    // valid.
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find_first_of("_-", start), name.size());
        subtags.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    const std::string language = lowered(subtags.front());
    std::string script, territory;
    for (std::size_t i = 1; i < subtags.size(); ++i) {
        const std::string_view subtag = subtags[i];
        // Subtags are told apart by shape, not position: four letters are a script, two letters or
        // three digits a territory. The first of each kind counts; anything else is skipped.
        if (subtag.size() == 4 && isLetters(subtag) && script.empty())
            script = lowered(subtag);
        else if (((subtag.size() == 2 && isLetters(subtag)) || (subtag.size() == 3 && isDigits(subtag))) &&
                 territory.empty())
            territory = uppered(subtag);
    }

    // The simplified script outranks the territory: "zh-Hans-TW" gives 2052, not Taiwan's 1028.
    if (language == "zh" && script == "hans")
        return chineseSimplified;
    if (!territory.empty()) {
        for (const sLanguageRow& row : languageRows) {
            if (row.language == language && row.territory == territory)
                return row.id;
        }
    }
    // The traditional script is weighed only after the territory rows, so "zh-Hant-HK" keeps Hong
    // Kong's 3076 while plain "zh-Hant" gives 1028.
    if (language == "zh" && script == "hant")
        return chineseTraditional;
    // An unlisted territory falls back to the language's own row: "de_LU" gives 1031, "es-419"
    // gives 3082.
    for (const sLanguageRow& row : languageRows) {
        if (row.language == language && row.territory.empty())
            return row.id;
    }
    return detail::englishUnitedStates;
}

std::optional<int> compareLinguistic(std::u16string_view a, std::u16string_view b, std::string_view localeName) {
    // ICU takes lengths as int32_t; longer texts would be cut by the casts below.
    if (a.size() > INT32_MAX || b.size() > INT32_MAX)
        return std::nullopt;
    // Held through the comparison too, not just the lookup, since the cached collator is shared by
    // all callers.
    std::lock_guard lock(collatorMutex);
    icu::Collator* collator = collatorFor(localeName);
    if (collator == nullptr)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = collator->compare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                      static_cast<int32_t>(b.size()), status);
    if (U_FAILURE(status))
        return std::nullopt;
    return result == UCOL_LESS ? -1 : result == UCOL_EQUAL ? 0 : 1;
}

}  // namespace host
