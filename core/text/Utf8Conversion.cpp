/*
 * Each conversion makes two passes: the host measures the result, checkedTextLength bounds it, and
 * only then is the array allocated and filled.
 */
#include "core/text/Utf8Conversion.h"

#include "core/cExceptionBase.h"

#include "host/text/utf.h"

#include <algorithm>

namespace zemCore {

namespace {

std::size_t countOf(std::int32_t count) {
    // Cast directly, a negative count would become an enormous size.
    return static_cast<std::size_t>(std::max(count, std::int32_t{0}));
}

void storeCount(std::int32_t* outCount, std::size_t count) {
    if (outCount) *outCount = static_cast<std::int32_t>(count);
}

}  // namespace

std::int32_t checkedTextLength(std::uint64_t length) {
    // Compared in 64 bits, before narrowing could hide an excess: 2147483646 passes, 2147483647
    // throws.
    if (length > static_cast<std::uint64_t>(kLongestText))
        throw cExceptionBase("A text of " + cString(length) + " code units is longer than a string holds.");
    return static_cast<std::int32_t>(length);
}

std::unique_ptr<char16_t[]> utf8ToWide(const char* bytes, std::int32_t byteCount, std::int32_t* outCount) {
    const std::string_view text(bytes, countOf(byteCount));
    const std::size_t units = static_cast<std::size_t>(checkedTextLength(host::utf16Length(text)));
    // The conversion returns the end of what it wrote, where the extra unit takes the terminator.
    auto result = std::make_unique<char16_t[]>(units + 1);
    *host::convertUtf8(text, result.get()) = 0;
    storeCount(outCount, units);
    return result;
}

std::unique_ptr<char[]> wideToUTF8(const char16_t* units, std::int32_t unitCount, std::int32_t* outCount) {
    const std::u16string_view text(units, countOf(unitCount));
    // The count can grow here, since one UTF-16 unit may need three bytes.
    const std::size_t bytes = static_cast<std::size_t>(checkedTextLength(host::utf8Length(text)));
    auto result = std::make_unique<char[]>(bytes + 1);
    *host::convertUtf16(text, result.get()) = 0;
    storeCount(outCount, bytes);
    return result;
}

}  // namespace zemCore
