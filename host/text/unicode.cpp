#include "host/text/unicode.h"

#include <unicode/uchar.h>

namespace host {

char32_t simpleLowercase(char32_t codePoint) {
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(codePoint)));
}

char32_t simpleUppercase(char32_t codePoint) {
    return static_cast<char32_t>(u_toupper(static_cast<UChar32>(codePoint)));
}

}  // namespace host
