#include "tools/resgen/utf16.h"

#include "host/text/utf.h"

namespace resgen {

std::optional<std::u16string> utf16FromUtf8(std::string_view text) {
    if (!host::isWellFormed(text))
        return std::nullopt;
    return host::utf8ToUtf16(text);
}

}  // namespace resgen
