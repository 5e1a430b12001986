#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The resources built into the executable (resources/README.md): data items,
// string blocks and the version, found as the Windows resource loader finds
// them. Their bytes are read-only and last as long as the process. An
// executable built without resources finds none. Every function may be called
// from any thread.
namespace host {

// Resource types named by number.
inline constexpr std::uint16_t resourceTypeString = 6;    // blocks of 16 strings
inline constexpr std::uint16_t resourceTypeVersion = 16;  // the version tree

// The language-neutral language id: asking for it means "the user's language".
inline constexpr std::uint16_t languageNeutral = 0;

// A resource type or name: a number, or a text compared without regard to
// case (each UTF-16 unit by its simple uppercase mapping). Holds a view: the
// text must outlive the id, which lives for one call.
class cResourceId {
public:
    cResourceId(std::uint16_t number) : mNumber(number) {}
    cResourceId(std::u16string_view text) : mText(text) {}
    cResourceId(const char16_t* text) : mText(text) {}
    cResourceId(const std::u16string& text) : mText(text) {}

    [[nodiscard]] bool isNumber() const { return mNumber.has_value(); }
    // 0 for a text.
    [[nodiscard]] std::uint16_t number() const { return mNumber.value_or(0); }
    [[nodiscard]] std::u16string_view text() const { return mText; }

private:
    std::optional<std::uint16_t> mNumber;
    std::u16string_view mText;
};

struct sResource {
    std::span<const std::byte> bytes;
    // The language the search settled on, which may differ from the one asked.
    std::uint16_t language = 0;
};

// The resource of that type and name (FindResourceExW and LoadResource). The
// language is searched as the Windows loader does, the first that the
// resource has winning:
//   1. the language asked for;
//   2. its primary language with the neutral sublanguage (1046 -> 22);
//   3. when the language asked for is itself neutral (its primary language is
//      0): the user's interface language (userDefaultUILanguage of locale.h),
//      its primary language with the neutral sublanguage, then 1033;
//   4. the neutral language 0;
//   5. the lowest language id the resource has at all.
// So a resource that exists in any language is found; nullopt only when no
// language has that type and name.
[[nodiscard]] std::optional<sResource> findResource(const cResourceId& type, const cResourceId& name,
                                                    std::uint16_t language);

// The text at a position (0 to 15) of a string block: its units as stored,
// empty for a position without text. nullopt when the block ends before the
// position's text does.
[[nodiscard]] std::optional<std::u16string> stringBlockEntry(std::span<const std::byte> block, unsigned position);

// The string with that id in the user's language, cut to bufferUnits - 1
// units as a buffer with room for the terminating NUL would cut it (LoadStringW).
// The block (id >> 4) + 1 is searched from the neutral language as
// findResource does; a text missing from the block found, an id in no block
// and a buffer of 0 units give the empty text.
[[nodiscard]] std::u16string loadString(std::uint16_t id, std::size_t bufferUnits);

// A text value of the executable's version resource, addressed as
// VerQueryValueW addresses it: "\StringFileInfo\040904b0\ProductVersion"
// (keys compare without regard to case). nullopt when the executable has no
// version resource, no such value, or the value is not a text.
[[nodiscard]] std::optional<std::u16string> executableVersionValue(std::u16string_view subBlock);

}  // namespace host
