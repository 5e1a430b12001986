/*
 * Copies a string by its length, not up to a NUL, so an embedded NUL is kept.
 */
#include "platform/win32/detail/toU16String.h"

#include <cstddef>

namespace zemUI::detail {

std::u16string toU16String(const zemCore::cString& text) {
    if (text.isEmpty()) return {};
    return std::u16string(text.wideChars(), static_cast<std::size_t>(text.length()));
}

}  // namespace zemUI::detail
