#pragma once

#include "io/TextEncoding.h"
#include "io/cEncodedOutputStream.h"
#include "io/cFile.h"

#include "core/text/cString.h"

#include <cstddef>
#include <memory>

namespace zemIO {

// Writes strings to an encoded stream in one of the five text encodings,
// with an optional byte-order mark. Without the check of writes a short
// write shows only in the returned count; with it, it throws. Owned by its
// writer, used by one thread at a time.
class cTextOutput {
public:
    // The encoding starts as Native, the check of writes off.
    explicit cTextOutput(std::shared_ptr<cEncodedOutputStream> stream);
    virtual ~cTextOutput() = default;

    void setEncoding(TextEncoding encoding) { mEncoding = encoding; }
    void setThrowOnError(bool throwOnError) { mThrowOnError = throwOnError; }

    // False for an encoding without a mark. With the check on, a short write
    // of the mark throws cExceptionBase "Error writing BOM".
    bool writeBOM();
    // The text as UTF-8 (EightBit, Utf8) or as UTF-16 units (the other three;
    // Native is written little-endian). Returns the count the stream reported;
    // an unknown encoding writes nothing and returns 0. With the check on, a
    // short write throws cExceptionBase "Error printing string".
    std::size_t print(const cString& text);
    // The text and "\r\n".
    std::size_t printLine(const cString& text);
    std::size_t printLine(const char* utf8);

private:
    std::size_t writeChecked(const unsigned char* bytes, std::size_t count, TextEncoding encoding);

    std::shared_ptr<cEncodedOutputStream> mStream;
    TextEncoding mEncoding = TextEncoding::Native;
    bool mThrowOnError = false;
};

// A text output onto the file, which is emptied or created (with its
// folders), in that encoding; it starts with the encoding's mark when the
// policy asks for one. Null when the file cannot be opened for writing.
std::unique_ptr<cTextOutput> openTextOutput(const cFile& file, TextEncoding encoding, BOMPolicy policy);

}  // namespace zemIO
