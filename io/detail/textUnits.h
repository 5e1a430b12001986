#pragma once

#include "core/text/cString.h"

#include <string>
#include <string_view>

// Unit-level access to cString for the path, URI and location parsers, which
// scan and cut texts far more than cString's own operations make convenient.
namespace zemIO::detail {

// The string's units, valid until the string next changes. Embedded NULs are
// kept: a text is never silently shortened.
inline std::u16string_view unitsOf(const zemCore::cString& text) {
    if (text.isEmpty()) return {};
    return {text.wideChars(), static_cast<std::size_t>(text.length())};
}

// What the searches of a text's units answer when they find nothing.
inline constexpr auto npos = std::u16string_view::npos;

inline zemCore::cString makeString(std::u16string_view units) {
    if (units.empty()) return {};
    return zemCore::cString(units.data(), 0, static_cast<std::int32_t>(units.size()));
}

inline bool isAsciiLetter(char16_t unit) {
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
}

}  // namespace zemIO::detail
