#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

// The user's interface language as a Windows language id
// (GetUserDefaultUILanguage), and the locale-aware comparison of texts
// (CompareStringEx). Every function may be called from any thread.
namespace host {

// Where the user's interface language comes from.
class cUILanguageSource {
public:
    virtual ~cUILanguageSource() = default;
    // A Windows language id: 1033 English (United States), 1041 Japanese, ...
    [[nodiscard]] virtual std::uint16_t userDefaultUILanguage() const = 0;
};

// The language of the process environment: the first of LC_ALL, LC_MESSAGES
// and LANG that is set and not empty, by languageIdFromLocaleName, read anew
// at every call. None set gives 1033.
class cEnvironmentUILanguageSource final : public cUILanguageSource {
public:
    [[nodiscard]] std::uint16_t userDefaultUILanguage() const override;
};

// A fixed language, for tests.
class cFixedUILanguageSource final : public cUILanguageSource {
public:
    explicit cFixedUILanguageSource(std::uint16_t language) : mLanguage(language) {}
    [[nodiscard]] std::uint16_t userDefaultUILanguage() const override { return mLanguage; }

private:
    std::uint16_t mLanguage;
};

// Installs the source that userDefaultUILanguage asks and returns the one it
// replaces; null puts the environment back. The process starts with the
// environment.
std::shared_ptr<const cUILanguageSource> setUILanguageSource(std::shared_ptr<const cUILanguageSource> source);

// The user's interface language, from the installed source.
[[nodiscard]] std::uint16_t userDefaultUILanguage();

// The Windows language id of a POSIX locale name (language[_territory]
// [.codeset][@modifier], such as "pt_BR.UTF-8") or a language tag such as
// "zh-Hans"; language, script and territory compare without regard to case.
// The five interface languages: any English -> 1033, Japanese -> 1041,
// Brazilian Portuguese and Portuguese without a territory -> 1046, Chinese in
// China or Singapore, in the simplified script or without a territory -> 2052,
// Mexican Spanish -> 2058. Other languages get their own id where it is known
// (Spanish of Spain, and Spanish without a known territory, 3082); the empty
// name, "C", "POSIX" and unknown languages give 1033.
[[nodiscard]] std::uint16_t languageIdFromLocaleName(std::string_view name);

// Compares two texts in the way the locale sorts them, ignoring case and
// comparing runs of digits as numbers ("item2" before "Item10"): -1 when a
// sorts first, 0 when they sort alike, 1 when b sorts first. The locale is a
// language tag such as "en-US", "zh-Hans" or "es-MX"; the empty name is the
// language-neutral order. nullopt when the name is not a well-formed tag or
// the comparison cannot be made; the caller then chooses its own order.
[[nodiscard]] std::optional<int> compareLinguistic(std::u16string_view a, std::u16string_view b,
                                                   std::string_view localeName);

}  // namespace host
