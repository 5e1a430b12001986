#pragma once

#include "system/cDocument.h"

#include "io/TextEncoding.h"

#include "core/cBuffer.h"
#include "core/text/cString.h"

#include <memory>

namespace zemIO {
class cFile;
}  // namespace zemIO

namespace zemUtilities {

// A text file or stream held whole in memory, byte-order mark included, and
// decoded on request. Given the encoding Native it detects the encoding when
// loading: from a byte-order mark, else from the encoding an XML declaration
// names, else 8-bit text (read as UTF-8). A document given an encoding keeps
// it and reads a mark at its start as part of the text. Holds at most
// 2,147,483,647 bytes. Owned by its reader, used by one thread at a time.
class cBufferedDocument : public cDocument {
public:
    // Reads the whole file. The failures of opening it (cExceptionBase) pass
    // to the caller.
    cBufferedDocument(const zemIO::cFile& file, zemIO::TextEncoding encoding);
    cBufferedDocument(zemIO::cInputStream& stream, zemIO::TextEncoding encoding);

    // Takes every byte the stream has and closes it; a stream without bytes
    // changes nothing and stays open. A stream of more bytes than a document
    // holds throws cExceptionBase and is left as it was.
    void load(zemIO::cInputStream& stream) override;
    // All bytes in one write; nothing for an empty document.
    void writeTo(zemIO::cOutputStream& stream) override;
    zemIO::TextEncoding getEncoding() const override { return mEncoding; }

    // The text without the byte-order mark that detection found. Invalid
    // UTF-8 gives U+FFFD; UTF-16 units are taken as they stand and an odd
    // last byte is ignored. Empty for an empty document.
    zemCore::cString text() const;
    // Whether detection found the encoding by a byte-order mark.
    bool hasByteOrderMark() const { return mHasByteOrderMark; }

private:
    void detectEncoding();

    // Null until something was loaded.
    std::shared_ptr<zemCore::cBuffer<unsigned char, int>> mBuffer;
    zemIO::TextEncoding mEncoding;
    bool mHasByteOrderMark = false;
};

}  // namespace zemUtilities
