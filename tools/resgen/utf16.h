#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace resgen {

// The UTF-16 form of UTF-8 text; nullopt when the bytes are not well-formed
// UTF-8 (overlong forms, surrogates and values above U+10FFFF included), so
// that a mistyped resource file stops the build instead of shipping U+FFFD.
[[nodiscard]] std::optional<std::u16string> utf16FromUtf8(std::string_view text);

}  // namespace resgen
