#include "io/cFileOutputStream.h"

#include "io/cOutputStreamException.h"
#include "io/nativePath.h"

#include "core/cExceptionBase.h"

#include <optional>
#include <span>

namespace zemIO {

namespace {

struct sOpenMode {
    host::FileAccess access;
    host::FileDisposition disposition;
};

std::optional<sOpenMode> existingFileMode(FileWriteMode mode) {
    switch (mode) {
    case FileWriteMode::Append:
        return sOpenMode{host::FileAccess::Append, host::FileDisposition::OpenAlways};
    case FileWriteMode::Truncate:
        return sOpenMode{host::FileAccess::Write, host::FileDisposition::TruncateExisting};
    case FileWriteMode::Overwrite:
        return sOpenMode{host::FileAccess::Write, host::FileDisposition::OpenAlways};
    }
    return std::nullopt;
}

}  // namespace

cFileOutputStream::cFileOutputStream(const cFile& file, FileWriteMode mode, std::size_t bufferSize) : mFile(file) {
    if (mFile.getPath().isEmpty()) return;
    std::optional<sOpenMode> openMode;
    if (mFile.exists()) {
        openMode = existingFileMode(mode);
    } else {
        // A failure here shows when the file itself cannot be created.
        mFile.createDirectories();
        openMode = sOpenMode{host::FileAccess::Write, host::FileDisposition::CreateNew};
    }
    const auto path = nativePath(mFile.getPath());
    std::optional<host::cFileHandle> handle;
    if (openMode && path) handle = host::cFileHandle::open(*path, openMode->access, openMode->disposition);
    if (!handle) throw cOutputStreamException("Can not open file for write: " + mFile.getPath().toString());
    mHandle = std::move(*handle);
    if (bufferSize != 0) setBufferSize(bufferSize);
}

cFileOutputStream::cFileOutputStream(const cString& pathText, bool append)
    : cFileOutputStream(cFile(cUNCPath(pathText)), append ? FileWriteMode::Append : FileWriteMode::Truncate) {}

cFileOutputStream::~cFileOutputStream() {
    try {
        close();
    } catch (const zemCore::cExceptionBase&) {
        // A writer that wants to know closes the stream itself.
    }
}

void cFileOutputStream::close() {
    if (!mHandle.isOpen()) return;
    try {
        flush();
    } catch (const zemCore::cExceptionBase&) {
        // Closed all the same: a stream that failed is not written again.
        (void)mHandle.close();
        throw;
    }
    // Some file systems report a failed write-back only here.
    if (!mHandle.close()) throw cOutputStreamException("Can not close file: " + mFile.getPath().toString());
}

std::int64_t cFileOutputStream::rawGetPosition() {
    if (!mHandle.isOpen()) return 0;
    return mHandle.tell().value_or(0);
}

std::int64_t cFileOutputStream::rawSetPosition(std::int64_t position) {
    if (!mHandle.isOpen()) throw zemCore::cExceptionBase("Attempt to access closed file.");
    return mHandle.seek(position).value_or(0);
}

std::size_t cFileOutputStream::rawWrite(const unsigned char* bytes, std::size_t count) {
    if (!mHandle.isOpen() || !bytes || count == 0) return 0;
    return mHandle.write(std::span(bytes, count)) ? count : 0;
}

void cFileOutputStream::rawFlush() {
    if (mHandle.isOpen() && !mHandle.flush())
        throw cOutputStreamException("Can not write file to disk: " + mFile.getPath().toString());
}

}  // namespace zemIO
