#include "system/cBufferedDocument.h"

#include "system/TextEncodingDetection.h"

#include "io/cBufferOutputStream.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/cInputStream.h"
#include "io/cOutputStream.h"

#include "core/cExceptionBase.h"

#include <cstdint>
#include <limits>
#include <new>
#include <vector>

namespace zemUtilities {

using zemCore::cString;
using zemIO::TextEncoding;
using ByteBuffer = zemCore::cBuffer<unsigned char, int>;

namespace {

constexpr std::uint64_t largestDocument = static_cast<std::uint64_t>(std::numeric_limits<int>::max());

// UTF-16 code units from byte pairs; an odd last byte is left out.
cString unitsFromPairs(const unsigned char* bytes, int count, bool highByteFirst) {
    const int unitCount = count / 2;
    if (unitCount == 0) return cString();
    std::vector<char16_t> units(static_cast<std::size_t>(unitCount));
    for (int i = 0; i < unitCount; ++i) {
        const unsigned first = bytes[2 * i];
        const unsigned second = bytes[2 * i + 1];
        units[static_cast<std::size_t>(i)] =
            static_cast<char16_t>(highByteFirst ? (first << 8) | second : (second << 8) | first);
    }
    return cString(units.data(), 0, unitCount);
}

}  // namespace

cBufferedDocument::cBufferedDocument(const zemIO::cFile& file, TextEncoding encoding) : mEncoding(encoding) {
    zemIO::cFileInputStream stream(file);
    load(stream);
    stream.close();
}

cBufferedDocument::cBufferedDocument(zemIO::cInputStream& stream, TextEncoding encoding) : mEncoding(encoding) {
    load(stream);
}

void cBufferedDocument::load(zemIO::cInputStream& stream) {
    const std::uint64_t size = stream.available();
    if (size == 0) return;
    // Streams are 64-bit, a document's length is an int: a larger stream
    // would wrap around into a wrong, possibly negative, length.
    if (size > largestDocument)
        throw zemCore::cExceptionBase(cString::format(
            "A stream of %llu bytes is too large for a text document (at most 2147483647 bytes).",
            static_cast<unsigned long long>(size)));
    auto buffer = std::make_shared<ByteBuffer>();
    if (!buffer->resize(static_cast<int>(size))) throw std::bad_alloc();
    zemIO::cBufferOutputStream output(buffer);
    const std::uint64_t copied = stream.copyTo(output, size);
    // A stream that ends early (a file cut short meanwhile) must not leave
    // uninitialised bytes to be decoded.
    if (copied < size) buffer->resize(static_cast<int>(copied));
    mBuffer = buffer;
    stream.close();
    if (mEncoding == TextEncoding::Native) detectEncoding();
}

void cBufferedDocument::writeTo(zemIO::cOutputStream& stream) {
    if (!mBuffer || mBuffer->length() == 0) return;
    stream.write(mBuffer->constData(), static_cast<std::size_t>(mBuffer->length()));
}

void cBufferedDocument::detectEncoding() {
    if (!mBuffer || mBuffer->length() == 0) return;
    const sDetectedEncoding detected =
        detectTextEncoding(mBuffer->constData(), static_cast<std::size_t>(mBuffer->length()));
    mEncoding = detected.encoding;
    mHasByteOrderMark = detected.markLength > 0;
}

cString cBufferedDocument::text() const {
    if (!mBuffer || mBuffer->length() == 0) return cString();
    const int offset = mHasByteOrderMark ? zemIO::bomBytes(mEncoding).length() : 0;
    const unsigned char* bytes = mBuffer->constData() + offset;
    const int count = mBuffer->length() - offset;
    switch (mEncoding) {
    case TextEncoding::EightBit:
    case TextEncoding::Utf8:
        if (count <= 0) return cString();
        return cString(reinterpret_cast<const char*>(bytes), 0, count);
    case TextEncoding::Utf16BigEndian:
        return unitsFromPairs(bytes, count, true);
    default:
        return unitsFromPairs(bytes, count, false);
    }
}

}  // namespace zemUtilities
