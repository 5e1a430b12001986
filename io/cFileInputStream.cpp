#include "io/cFileInputStream.h"

#include "io/nativePath.h"

#include "core/cExceptionBase.h"

#include <optional>
#include <span>
#include <utility>

namespace zemIO {

cFileInputStream::cFileInputStream(const cFile& file, std::uint64_t bufferSize) : mLocation(file.getPath()) {
    const cUNCPath& location = mLocation;
    if (location.isEmpty()) throw zemCore::cExceptionBase("A file stream cannot be opened on empty path.");
    std::optional<host::cFileHandle> handle;
    if (const auto path = nativePath(location))
        handle = host::cFileHandle::open(*path, host::FileAccess::Read, host::FileDisposition::OpenExisting);
    if (!handle)
        throw zemCore::cExceptionBase(
            cString::formatWide(u"Could not open file '%ls' for read.", location.toString().wideChars()));
    mHandle = std::move(*handle);
    if (bufferSize != 0) setBufferSize(static_cast<std::size_t>(bufferSize));
}

void cFileInputStream::close() {
    dropReadAhead();
    // Nothing read can be lost by a failing close.
    (void)mHandle.close();
}

std::uint64_t cFileInputStream::rawAvailable() {
    if (!mHandle.isOpen()) return 0;
    const auto size = mHandle.size();
    const auto position = mHandle.tell();
    if (!size || !position || *position >= *size) return 0;
    return static_cast<std::uint64_t>(*size - *position);
}

std::size_t cFileInputStream::rawRead(unsigned char* bytes, std::size_t count) {
    if (!mHandle.isOpen() || !bytes || count == 0) return 0;
    return mHandle.read(std::span(bytes, count)).value_or(0);
}

std::int64_t cFileInputStream::rawGetPosition() {
    if (!mHandle.isOpen()) return -1;
    return mHandle.tell().value_or(-1);
}

std::int64_t cFileInputStream::rawSetPosition(std::int64_t position) {
    if (!mHandle.isOpen()) return -1;
    return mHandle.seek(position).value_or(-1);
}

}  // namespace zemIO
