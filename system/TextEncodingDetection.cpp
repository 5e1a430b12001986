#include "system/TextEncodingDetection.h"

#include <cstring>

namespace zemUtilities {

using zemIO::TextEncoding;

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

}  // namespace zemUtilities
