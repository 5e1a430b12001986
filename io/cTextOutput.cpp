/*
 * Writes text to an encoded stream in the chosen encoding, optionally after a byte order mark.
 * print picks the bytes to hand on, and writeChecked passes them to the stream with the name of
 * their encoding. Every line goes through print as well. mThrowOnError decides whether a short
 * write is thrown or only shows in the returned count.
 */
#include "io/cTextOutput.h"

#include "io/cEncodedOutputStreamPassthrough.h"
#include "io/cFileOutputStream.h"
#include "io/cOutputStreamException.h"

#include "core/cExceptionBase.h"

#include <bit>
#include <utility>
#include <vector>

namespace zemIO {

namespace {

// The units of the text, low byte first; only big-endian machines need it.
[[maybe_unused]] std::vector<unsigned char> littleEndianBytes(const cString& text) {
    const char16_t* units = text.wideChars();
    const auto count = static_cast<std::size_t>(text.length());
    std::vector<unsigned char> bytes(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // The unit 0x20AC becomes the bytes AC 20.
        bytes[2 * i] = static_cast<unsigned char>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<unsigned char>(units[i] >> 8);
    }
    return bytes;
}

}  // namespace

cTextOutput::cTextOutput(std::shared_ptr<cEncodedOutputStream> stream) : mStream(std::move(stream)) {}

bool cTextOutput::writeBOM() {
    // Native text has no mark, so nothing is written.
    if (mEncoding == TextEncoding::Native) return false;
    const auto& mark = bomBytes(mEncoding);
    if (mark.length() == 0) return false;
    const auto count = static_cast<std::size_t>(mark.length());
    // Sent with plain write rather than writeEncoded, as the mark is already in the bytes of its
    // encoding.
    const std::size_t written = mStream ? mStream->write(mark.constData(), count) : 0;
    if (mThrowOnError && written != count) throw zemCore::cExceptionBase("Error writing BOM");
    return true;
}

std::size_t cTextOutput::print(const cString& text) {
    switch (mEncoding) {
    case TextEncoding::EightBit:
    case TextEncoding::Utf8:
        // Both encodings get the same UTF-8 bytes; only the encoding told to the stream differs.
        // The count is in bytes, not characters.
        return writeChecked(reinterpret_cast<const unsigned char*>(text.utf8()),
                            static_cast<std::size_t>(text.utf8Length()), mEncoding);
    case TextEncoding::Native:
    case TextEncoding::Utf16LittleEndian:
    case TextEncoding::Utf16BigEndian: {
        // Big-endian text is handed on little-endian too; the stream, told
        // the encoding, puts the bytes in order.
        const TextEncoding told = mEncoding == TextEncoding::Native ? TextEncoding::Utf16LittleEndian : mEncoding;
        if constexpr (std::endian::native == std::endian::little) {
            // The units already lie in memory low byte first, so they go out without a copy, two
            // bytes each.
            return writeChecked(reinterpret_cast<const unsigned char*>(text.wideChars()),
                                static_cast<std::size_t>(text.length()) * 2, told);
        } else {
            const auto bytes = littleEndianBytes(text);
            return writeChecked(bytes.data(), bytes.size(), told);
        }
    }
    }
    return 0;
}

std::size_t cTextOutput::printLine(const cString& text) {
    // The line end is joined on before printing, so it is encoded with the text and both go out in
    // one write.
    return print(text + "\r\n");
}

std::size_t cTextOutput::printLine(const char* utf8) {
    return printLine(cString(utf8));
}

std::size_t cTextOutput::writeChecked(const unsigned char* bytes, std::size_t count, TextEncoding encoding) {
    // A missing stream counts as one that takes nothing: with mThrowOnError set, any text but an
    // empty one throws.
    const std::size_t written = mStream ? mStream->writeEncoded(bytes, count, encoding) : 0;
    if (mThrowOnError && written != count) throw zemCore::cExceptionBase("Error printing string");
    return written;
}

std::unique_ptr<cTextOutput> openTextOutput(const cFile& file, TextEncoding encoding, BOMPolicy policy) {
    std::shared_ptr<cFileOutputStream> stream;
    // Only the failure to open the file becomes null; other exceptions pass through.
    try {
        stream = std::make_shared<cFileOutputStream>(file, FileWriteMode::Truncate);
    } catch (const cOutputStreamException&) {
        return nullptr;
    }
    auto output = std::make_unique<cTextOutput>(std::make_shared<cEncodedOutputStreamPassthrough>(std::move(stream)));
    // Must come before writeBOM, which picks the mark by this encoding.
    output->setEncoding(encoding);
    const bool utf16 = encoding == TextEncoding::Utf16LittleEndian || encoding == TextEncoding::Utf16BigEndian;
    // The file was just truncated, so the mark becomes its first bytes. Even Always writes none
    // for an encoding that has no mark.
    if (policy == BOMPolicy::Always || (policy == BOMPolicy::OnlyUtf16 && utf16)) output->writeBOM();
    return output;
}

}  // namespace zemIO
