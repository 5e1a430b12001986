#include "system/JsonFile.h"

#include "system/TextEncodingDetection.h"

#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/nativePath.h"

#include "core/text/JsonText.h"
#include "core/text/Utf8Conversion.h"
#include "core/cExceptionBase.h"
#include "host/text/utf.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>

namespace zemUtilities {

using zemCore::cString;
using zemIO::TextEncoding;

namespace {

// As much as a text document holds (cBufferedDocument).
constexpr std::uint64_t largestText = static_cast<std::uint64_t>(std::numeric_limits<int>::max());

// A whole stream's bytes, kept in UTF-16 units so that UTF-16 text is read
// where it lies instead of being copied into units first.
struct sStreamBytes {
    std::unique_ptr<char16_t[]> units;
    std::size_t count = 0;

    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(units.get()); }
};

// Every byte the stream has, then closed; a stream without bytes is left
// open, as a document leaves it.
sStreamBytes readWhole(zemIO::cInputStream& stream) {
    sStreamBytes whole;
    const std::uint64_t size = stream.available();
    if (size == 0) return whole;
    if (size > largestText)
        throw zemCore::cExceptionBase(cString::format(
            "A stream of %llu bytes is too large for a text document (at most 2147483647 bytes).",
            static_cast<unsigned long long>(size)));
    whole.units = std::make_unique_for_overwrite<char16_t[]>(static_cast<std::size_t>(size / 2 + 1));
    // A stream that ends early (a file cut short meanwhile) leaves no
    // unread bytes to be parsed.
    while (whole.count < size) {
        const std::size_t got = stream.read(whole.bytes() + whole.count, static_cast<std::size_t>(size) - whole.count);
        if (got == 0) break;
        whole.count += got;
    }
    stream.close();
    return whole;
}

// UTF-16 text, turned into the machine's order in place and then into UTF-8
// once; the stream's bytes are let go before parsing.
json11::Json parseUtf16(sStreamBytes whole, std::size_t markLength, bool bigEndian) {
    char16_t* units = whole.units.get() + markLength / 2;
    const std::size_t count = (whole.count - markLength) / 2;
    if (bigEndian != (std::endian::native == std::endian::big))
        for (std::size_t i = 0; i < count; ++i) units[i] = static_cast<char16_t>(units[i] << 8 | units[i] >> 8);
    std::int32_t length = 0;
    const auto utf8 = zemCore::wideToUTF8(units, static_cast<std::int32_t>(count), &length);
    whole.units.reset();
    return zemCore::parseJsonUtf8(std::string_view(utf8.get(), static_cast<std::size_t>(length)));
}

}  // namespace

json11::Json readJsonFile(const zemIO::cFile& file) {
    zemIO::cFileInputStream stream(file);
    try {
        return readJsonStream(stream);
    } catch (const zemCore::cExceptionBase& failure) {
        throw zemCore::cExceptionBase(cString::format("Failed to parse file '%s' (%s)",
                                                      zemIO::displayPathText(file.getPath()).utf8(),
                                                      failure.message.utf8()));
    }
}

json11::Json readJsonStream(const std::shared_ptr<zemIO::cInputStream>& stream) {
    if (!stream) return json11::Json();
    try {
        return readJsonStream(*stream);
    } catch (const zemCore::cExceptionBase&) {
        return json11::Json();
    }
}

// The text is parsed where it was read: UTF-8 and 8-bit text as it stands,
// UTF-16 after one conversion. Only 8-bit text that is not well-formed UTF-8
// takes the way of every other text, through a string, so that its
// ill-formed parts become U+FFFD as they always have.
json11::Json readJsonStream(zemIO::cInputStream& stream) {
    sStreamBytes whole = readWhole(stream);
    if (whole.count == 0) return json11::Json();
    const sDetectedEncoding detected = detectTextEncoding(whole.bytes(), whole.count);
    if (detected.encoding == TextEncoding::Utf16LittleEndian || detected.encoding == TextEncoding::Utf16BigEndian)
        return parseUtf16(std::move(whole), detected.markLength,
                          detected.encoding == TextEncoding::Utf16BigEndian);
    const std::string_view text(reinterpret_cast<const char*>(whole.bytes()) + detected.markLength,
                                whole.count - detected.markLength);
    if (host::isWellFormed(text)) return zemCore::parseJsonUtf8(text);
    return zemCore::parseJson(cString(text.data(), 0, static_cast<std::int32_t>(text.size())));
}

}  // namespace zemUtilities
