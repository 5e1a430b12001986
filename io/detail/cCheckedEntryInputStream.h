#pragma once

#include "io/cInputStream.h"

#include "core/text/cString.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zemIO::detail {

// The content of one zip entry as the reader hands it out: at most the size
// that the central directory gives, and checked against the directory once
// it has been read to its end. Content that ends before that size (deflate
// data that is damaged or cut short, a file cut short meanwhile), or whose
// CRC-32 differs from the directory's, throws cExceptionBase naming the
// entry and the archive from the read that meets it on; damaged bytes are
// never passed off as the entry's end.
//
// The CRC-32 covers the bytes read in one run from the first on: a move
// forward reads through, a move back to the start begins it anew, any other
// move back leaves it unknown, and then only the size is checked. Owns the content stream; used by one
// thread at a time.
class cCheckedEntryInputStream : public cInputStream {
public:
    // archiveName may be empty: the messages then name the entry alone.
    cCheckedEntryInputStream(std::unique_ptr<cInputStream> content, std::uint64_t size, std::uint32_t crc32,
                             zemCore::cString entryName, zemCore::cString archiveName);

    // What is left of the size, 0 once closed.
    std::uint64_t available() override;
    void close() override;
    std::size_t read(unsigned char* bytes, std::size_t count) override;
    std::int64_t getPosition() override;
    std::int64_t setPosition(std::int64_t position) override;
    bool canSeek() const override;

private:
    void checkAtEnd();
    [[noreturn]] void fail(const zemCore::cString& what) const;

    std::unique_ptr<cInputStream> mContent;
    const std::uint64_t mSize;
    const std::uint32_t mExpectedCrc;
    const zemCore::cString mEntryName;
    const zemCore::cString mArchiveName;
    std::uint64_t mPosition = 0;
    std::uint32_t mCrc;
    // Every byte up to the position has gone into mCrc.
    bool mCrcKnown = true;
    bool mChecked = false;
};

}  // namespace zemIO::detail
