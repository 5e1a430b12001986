#pragma once

#include "io/TextEncoding.h"

#include "core/text/cString.h"

#include <cstddef>

namespace zemUtilities {

// The encoding of a name as XML declarations give it, compared ignoring
// case: "utf-8" Utf8, "utf-16" Utf16LittleEndian, "iso-8859-1" EightBit;
// Native (unknown) for anything else.
zemIO::TextEncoding textEncodingFromName(const zemCore::cString& name);

// The encoding whose byte-order mark begins the bytes: EF BB BF Utf8, FF FE
// Utf16LittleEndian, FE FF Utf16BigEndian. Native (none) for no match and
// for fewer than 2 bytes.
zemIO::TextEncoding textEncodingFromByteOrderMark(const unsigned char* bytes, std::size_t count);

struct sDetectedEncoding {
    zemIO::TextEncoding encoding = zemIO::TextEncoding::EightBit;
    // The bytes of the byte-order mark that gave it; 0 without one.
    std::size_t markLength = 0;
};

// The encoding of a whole text as documents detect it: from a byte-order
// mark, else from the encoding that an XML declaration at the start names,
// else EightBit (read as UTF-8).
sDetectedEncoding detectTextEncoding(const unsigned char* bytes, std::size_t count);

}  // namespace zemUtilities
