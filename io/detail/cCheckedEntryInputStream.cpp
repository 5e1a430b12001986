#include "io/detail/cCheckedEntryInputStream.h"

#include "core/cExceptionBase.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace zemIO::detail {

using zemCore::cString;

cCheckedEntryInputStream::cCheckedEntryInputStream(std::unique_ptr<cInputStream> content, std::uint64_t size,
                                                   std::uint32_t crc32, cString entryName, cString archiveName)
    : mContent(std::move(content)),
      mSize(size),
      mExpectedCrc(crc32),
      mEntryName(std::move(entryName)),
      mArchiveName(std::move(archiveName)),
      mCrc(static_cast<std::uint32_t>(::crc32(0, nullptr, 0))) {}

std::uint64_t cCheckedEntryInputStream::available() {
    return mContent ? mSize - mPosition : 0;
}

void cCheckedEntryInputStream::close() {
    if (mContent) mContent->close();
    mContent.reset();
}

std::size_t cCheckedEntryInputStream::read(unsigned char* bytes, std::size_t count) {
    if (!mContent || !bytes) return 0;
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, mSize - mPosition));
    std::size_t filled = 0;
    while (filled < count) {
        const std::size_t got = mContent->read(bytes + filled, count - filled);
        if (got == 0) break;
        filled += got;
    }
    if (mCrcKnown) {
        // zlib takes at most 4 GiB - 1 bytes at a time.
        for (std::size_t done = 0; done < filled;) {
            const auto piece = static_cast<uInt>(std::min<std::size_t>(filled - done, std::numeric_limits<uInt>::max()));
            mCrc = static_cast<std::uint32_t>(::crc32(mCrc, bytes + done, piece));
            done += piece;
        }
    }
    mPosition += filled;
    if (filled < count)
        fail(cString::format("ends after %llu of its %llu bytes", static_cast<unsigned long long>(mPosition),
                             static_cast<unsigned long long>(mSize)));
    if (mPosition == mSize) checkAtEnd();
    return filled;
}

void cCheckedEntryInputStream::checkAtEnd() {
    if (mChecked) return;
    mChecked = true;
    if (mCrcKnown && mCrc != mExpectedCrc) fail(cString("does not match its CRC-32"));
}

void cCheckedEntryInputStream::fail(const cString& what) const {
    if (mArchiveName.isEmpty())
        throw zemCore::cExceptionBase(
            cString::format("Zip entry '%s' is damaged: its data %s.", mEntryName.utf8(), what.utf8()));
    throw zemCore::cExceptionBase(cString::format("Zip entry '%s' in archive '%s' is damaged: its data %s.",
                                                  mEntryName.utf8(), mArchiveName.utf8(), what.utf8()));
}

std::int64_t cCheckedEntryInputStream::getPosition() {
    return mContent ? static_cast<std::int64_t>(mPosition) : -1;
}

std::int64_t cCheckedEntryInputStream::setPosition(std::int64_t position) {
    if (!mContent || position < 0) return -1;
    const std::uint64_t target = std::min<std::uint64_t>(static_cast<std::uint64_t>(position), mSize);
    if (mCrcKnown && target > mPosition) {
        // Reading through keeps the skipped bytes in the CRC-32 and still
        // checks the entry when the move reaches its end.
        unsigned char scratch[16384];
        while (mPosition < target)
            read(scratch, static_cast<std::size_t>(std::min<std::uint64_t>(target - mPosition, sizeof scratch)));
        return static_cast<std::int64_t>(mPosition);
    }
    const std::int64_t reached = mContent->setPosition(std::min<std::int64_t>(position, static_cast<std::int64_t>(mSize)));
    if (reached < 0) return -1;
    const auto at = static_cast<std::uint64_t>(reached);
    if (at == 0) {
        mCrc = static_cast<std::uint32_t>(::crc32(0, nullptr, 0));
        mCrcKnown = true;
        mChecked = false;
    } else if (at != mPosition) {
        mCrcKnown = false;
    }
    mPosition = at;
    return reached;
}

bool cCheckedEntryInputStream::canSeek() const {
    return mContent && mContent->canSeek();
}

}  // namespace zemIO::detail
