#pragma once

#include "core/cBuffer.h"

#include <cstdint>

namespace zemIO {

// How text is turned into bytes. The values are stored and passed on as they
// stand (a document's encoding, the encoding an encoded stream is told), so
// a value outside the five is possible and means "no known encoding".
enum class TextEncoding : std::int32_t {
    // UTF-16 code units in the machine's order, written little-endian and
    // without a mark. Given to a text document, it asks for detection.
    Native = 0,
    // Read and written as UTF-8, without a mark.
    EightBit = 1,
    Utf8 = 2,
    Utf16LittleEndian = 3,
    Utf16BigEndian = 4,
};

// When a new text file starts with a byte-order mark. Any other value
// writes none.
enum class BOMPolicy : std::int32_t {
    // For every encoding that has a mark.
    Always = 0,
    Never = 1,
    OnlyUtf16 = 2,
};

// The byte-order mark of the encoding: EF BB BF, FF FE or FE FF, and an
// empty buffer for every encoding without one. The buffers are made once,
// safely on any thread, and live until the process ends.
const zemCore::cBuffer<unsigned char, int>& bomBytes(TextEncoding encoding);

}  // namespace zemIO
