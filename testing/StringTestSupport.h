#pragma once

#include "core/text/cString.h"

#include <ostream>
#include <string>

namespace zemCore {

// Lets GoogleTest show a cString in its UTF-8 form.
inline void PrintTo(const cString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

}  // namespace zemCore

namespace zemTest {

// The units of a string, read without giving it storage.
inline std::u16string units(const zemCore::cString& text) {
    if (text.isEmpty()) return {};
    return std::u16string(text.wideChars(), static_cast<std::size_t>(text.length()));
}

// Storage shows only in the region tests: an empty string matches at the
// start of any text exactly when it has storage.
inline bool hasStorage(const zemCore::cString& text) {
    return !text.isEmpty() || zemCore::cString(u"x").startsWith(text);
}

}  // namespace zemTest
