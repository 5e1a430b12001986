#include "io/URLText.h"

#include "io/detail/textUnits.h"

#include "core/text/Utf8Conversion.h"

#include <string>
#include <string_view>

namespace zemIO {

using detail::makeString;
using detail::unitsOf;

namespace {

// The part before the first '#' or '?', which the coders work on.
std::size_t codedLength(std::u16string_view text) {
    const auto end = text.find_first_of(u"#?");
    return end == std::u16string_view::npos ? text.size() : end;
}

bool staysUnescaped(char16_t unit) {
    if ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9'))
        return true;
    return std::u16string_view(u"-._~!$&'()*+,;=:@/[]").find(unit) != std::u16string_view::npos;
}

int hexValue(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    return -1;
}

std::string toUtf8(std::u16string_view units) {
    std::int32_t count = 0;
    const auto bytes = zemCore::wideToUTF8(units.data(), static_cast<std::int32_t>(units.size()), &count);
    return std::string(bytes.get(), static_cast<std::size_t>(count));
}

}  // namespace

cString encodeURLText(const cString& text) {
    const auto units = unitsOf(text);
    const auto coded = codedLength(units);
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    std::u16string result;
    std::size_t i = 0;
    while (i < coded) {
        if (staysUnescaped(units[i])) {
            result += units[i++];
            continue;
        }
        // A run of characters to escape, converted together so that a
        // surrogate pair becomes one four-byte sequence.
        std::size_t end = i;
        while (end < coded && !staysUnescaped(units[end])) ++end;
        for (const char c : toUtf8(units.substr(i, end - i))) {
            const auto byte = static_cast<unsigned char>(c);
            result += u'%';
            result += digits[byte >> 4];
            result += digits[byte & 0xF];
        }
        i = end;
    }
    result += units.substr(coded);
    return makeString(result);
}

cString encodeURLPathSegment(const cString& text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : std::string_view(text.utf8(), static_cast<std::size_t>(text.utf8Length()))) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            escaped += c;
        } else {
            escaped += '%';
            escaped += digits[byte >> 4];
            escaped += digits[byte & 0xF];
        }
    }
    return cString(escaped);
}

cString decodeURLText(const cString& text) {
    const auto units = unitsOf(text);
    const auto coded = codedLength(units);
    std::string bytes;
    std::size_t plainStart = 0;
    for (std::size_t i = 0; i + 2 < coded; ++i) {
        if (units[i] != u'%') continue;
        const int high = hexValue(units[i + 1]), low = hexValue(units[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0)) continue;
        bytes += toUtf8(units.substr(plainStart, i - plainStart));
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
        plainStart = i + 1;
    }
    bytes += toUtf8(units.substr(plainStart, coded - plainStart));
    std::int32_t count = 0;
    const auto decoded = zemCore::utf8ToWide(bytes.data(), static_cast<std::int32_t>(bytes.size()), &count);
    std::u16string result(decoded.get(), static_cast<std::size_t>(count));
    result += units.substr(coded);
    return makeString(result);
}

}  // namespace zemIO
