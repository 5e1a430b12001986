// Converts any bytes as UTF-8 to UTF-16, and any byte pairs as UTF-16 to
// UTF-8, and holds each result to ICU's conversion with U+FFFD as the
// substitute: both replace each maximal ill-formed subpart with one U+FFFD,
// so any difference, a length that is not what was written, a crash or a
// sanitizer report is a fault.

#include "host/text/utf.h"

#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

std::u16string icuFromUtf8(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = 0;
    u_strFromUTF8WithSub(nullptr, 0, &length, utf8.data(), static_cast<std::int32_t>(utf8.size()), 0xFFFD, nullptr,
                         &status);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(units.data(), length, &length, utf8.data(), static_cast<std::int32_t>(utf8.size()), 0xFFFD,
                         nullptr, &status);
    if (U_FAILURE(status)) std::abort();
    return units;
}

std::string icuFromUtf16(std::u16string_view utf16) {
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = 0;
    u_strToUTF8WithSub(nullptr, 0, &length, utf16.data(), static_cast<std::int32_t>(utf16.size()), 0xFFFD, nullptr,
                       &status);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(bytes.data(), length, &length, utf16.data(), static_cast<std::int32_t>(utf16.size()), 0xFFFD,
                       nullptr, &status);
    if (U_FAILURE(status)) std::abort();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view utf8(reinterpret_cast<const char*>(data), size);
    std::u16string units(host::utf16Length(utf8), u'\0');
    if (host::convertUtf8(utf8, units.data()) != units.data() + units.size()) std::abort();
    if (units != icuFromUtf8(utf8)) std::abort();

    std::u16string pairs(size / 2, u'\0');
    std::memcpy(pairs.data(), data, pairs.size() * 2);
    std::string bytes(host::utf8Length(pairs), '\0');
    if (host::convertUtf16(pairs, bytes.data()) != bytes.data() + bytes.size()) std::abort();
    if (bytes != icuFromUtf16(pairs)) std::abort();
    return 0;
}
