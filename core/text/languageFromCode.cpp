/*
 * Maps language codes to numbers and back through one table whose index is the number, so the
 * table's order has to match the language constants.
 */
#include "core/text/languageFromCode.h"

namespace zemCore {
namespace {

// Indexed by language number.
constexpr const char16_t* languageCodes[] = {
    u"zh", u"zh-Hans", u"en", u"en-US", u"ja", u"pt", u"pt-BR", u"ru", u"es", u"es-MX",
};

}  // namespace

std::int32_t languageFromCode(const cString& code) {
    // languageUnknown, 10, is also the table's length, which keeps the index inside it.
    for (std::int32_t language = 0; language < languageUnknown; ++language) {
        if (code == languageCodes[language])
            return language;
    }
    return languageUnknown;
}

cString languageCode(std::int32_t language) {
    if (language < 0 || language >= languageUnknown)
        return cString();
    return cString(languageCodes[language]);
}

}  // namespace zemCore
