#include "system/TextEncodingDetection.h"

#include <cstdint>
#include <cstring>

namespace zemUtilities {

using zemCore::cString;
using zemIO::TextEncoding;

namespace {

// The value of the first encoding="..." in an XML declaration; empty when
// there is none or it is not closed.
cString declaredEncodingName(const cString& declaration) {
    const std::int32_t start = declaration.indexOfIgnoreCase(u"encoding=\"");
    if (start < 0) return cString();
    const std::int32_t close = declaration.indexOf(u'"', start + 11);
    if (close < 0) return cString();
    return declaration.substring(start + 10, close - 1);
}

}  // namespace

TextEncoding textEncodingFromName(const zemCore::cString& name) {
    if (name.compareIgnoreCase("utf-8") == 0) return TextEncoding::Utf8;
    if (name.compareIgnoreCase("utf-16") == 0) return TextEncoding::Utf16LittleEndian;
    if (name.compareIgnoreCase("iso-8859-1") == 0) return TextEncoding::EightBit;
    return TextEncoding::Native;
}

TextEncoding textEncodingFromByteOrderMark(const unsigned char* bytes, std::size_t count) {
    if (!bytes || count < 2) return TextEncoding::Native;
    for (const TextEncoding candidate : {TextEncoding::EightBit, TextEncoding::Utf8, TextEncoding::Utf16LittleEndian,
                                         TextEncoding::Utf16BigEndian}) {
        const auto& mark = zemIO::bomBytes(candidate);
        const auto length = static_cast<std::size_t>(mark.length());
        if (length == 0 || length > count) continue;
        if (std::memcmp(bytes, mark.constData(), length) == 0) return candidate;
    }
    return TextEncoding::Native;
}

sDetectedEncoding detectTextEncoding(const unsigned char* bytes, std::size_t count) {
    const TextEncoding marked = textEncodingFromByteOrderMark(bytes, count);
    if (marked != TextEncoding::Native)
        return {marked, static_cast<std::size_t>(zemIO::bomBytes(marked).length())};
    sDetectedEncoding detected;
    if (count >= 5 && std::memcmp(bytes, "<?xml", 5) == 0) {
        for (std::size_t end = 1; end < count; ++end) {
            if (bytes[end - 1] != '?' || bytes[end] != '>') continue;
            const cString declaration(reinterpret_cast<const char*>(bytes), 0, static_cast<std::int32_t>(end + 1));
            const TextEncoding declared = textEncodingFromName(declaredEncodingName(declaration));
            if (declared != TextEncoding::Native) detected.encoding = declared;
            break;
        }
    }
    return detected;
}

}  // namespace zemUtilities
