#include "core/cLocale.h"

#include "core/detail/processLocales.h"
#include "host/system/locale.h"

#include <optional>
#include <string>
#include <string_view>

namespace zemCore {
namespace {

struct sLanguage {
    const char16_t* code;
    std::uint16_t languageId;
};

// In the order in which codes are tried.
constexpr sLanguage LanguageTable[] = {
    {u"en", 1033}, {u"es-MX", 2058}, {u"es", 1034}, {u"ja", 1041},
    {u"pt-BR", 1046}, {u"pt", 1046}, {u"ru", 1049}, {u"zh-Hans", 2052},
};

constexpr std::uint16_t unknownLanguage = 0xFFFF;

// Only the five interface languages have a way back.
constexpr sLanguage InterfaceLanguages[] = {
    {u"en", 1033}, {u"ja", 1041}, {u"pt-BR", 1046}, {u"zh-Hans", 2052}, {u"es-MX", 2058},
};

// The locale name that the collator is asked for: CompareStringEx knows
// English by its region only.
std::string collationLocaleName() {
    cString code = cLocale::current().getCode();
    if (code == u"en")
        code = cString(u"en-US");
    return code.toStdString();
}

std::int32_t orderingCode(std::int32_t comparison) {
    return comparison < 0 ? 1 : comparison == 0 ? 0 : 2;
}

}  // namespace

namespace detail {

cLocale& applicationLocale() {
    static cLocale locale;
    return locale;
}

cLocale& systemLocaleSlot() {
    static cLocale locale;
    return locale;
}

}  // namespace detail

cLocale::cLocale() = default;

cLocale::cLocale(const cString& code) : code(code) {}

cLocale::cLocale(const cLocale& other) = default;

cLocale& cLocale::operator=(const cLocale& other) {
    code = other.code;
    return *this;
}

cLocale::~cLocale() = default;

cString cLocale::getCode() const {
    return code;
}

std::uint16_t cLocale::languageId() const {
    for (const sLanguage& language : LanguageTable) {
        if (code == language.code)
            return language.languageId;
    }
    return unknownLanguage;
}

cString cLocale::codeForLanguageId(std::uint16_t languageId) {
    for (const sLanguage& language : InterfaceLanguages) {
        if (language.languageId == languageId)
            return cString(language.code);
    }
    return cString();
}

const cLocale& cLocale::systemLocale() {
    cLocale& locale = detail::systemLocaleSlot();
    if (locale.code.isEmpty())
        locale.code = codeForLanguageId(host::userDefaultUILanguage());
    return locale;
}

const cLocale& cLocale::current() {
    const cLocale& application = detail::applicationLocale();
    if (!application.code.isEmpty())
        return application;
    return systemLocale();
}

void cLocale::setCurrent(const cLocale& locale) {
    detail::applicationLocale().code = locale.code;
}

bool cLocale::operator==(const cLocale& other) const {
    return code.equals(other.code);
}

std::int32_t cString::compareLocalized(const cString& other) const {
    static const std::string localeName = collationLocaleName();
    const std::optional<int> linguistic =
        host::compareLinguistic(std::u16string_view(wideChars()), std::u16string_view(other.wideChars()), localeName);
    if (linguistic)
        return orderingCode(*linguistic);
    return orderingCode(compareIgnoreCase(other));
}

}  // namespace zemCore
