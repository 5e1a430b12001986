#pragma once

#include "io/cBufferableOutputStream.h"
#include "io/cFile.h"

#include "host/files/cFileHandle.h"

#include <cstddef>
#include <cstdint>

namespace zemIO {

// How an existing file is opened for writing; a missing file is always
// created new. Any other value refuses an existing file.
enum class FileWriteMode : std::int32_t {
    // Every write goes to the end of the file.
    Append = 0,
    // The file is emptied first.
    Truncate = 1,
    // Writing starts at offset 0; what lies beyond the written bytes stays.
    Overwrite = 2,
};

// The byte stream onto a file that every writer of the system uses. Opened
// on construction; a file whose location is empty is never opened and every
// write to it reports 0 bytes. Other processes may read the file while it is
// written. Every flush and every close forces the data to the disk. Owned by
// its writer, used by one thread at a time.
class cFileOutputStream : public cBufferableOutputStream {
public:
    // Creates the missing folders of a new file. Throws cOutputStreamException
    // "Can not open file for write: " and the location's text when the file
    // cannot be opened. A non-zero bufferSize collects writes in a buffer.
    cFileOutputStream(const cFile& file, FileWriteMode mode, std::size_t bufferSize = 0);
    // The file at the location text (either slash kind), appended to or
    // emptied first, without a buffer; throws as the other constructor.
    cFileOutputStream(const cString& pathText, bool append);
    cFileOutputStream(const cFileOutputStream&) = delete;
    cFileOutputStream& operator=(const cFileOutputStream&) = delete;
    // Closes as close does; a failure then has no one to tell and is dropped.
    ~cFileOutputStream() override;

    // Hands on pending bytes, forces them to the disk and closes the file;
    // closing a closed stream does nothing. Throws cOutputStreamException
    // when any of it fails; the file is closed all the same.
    void close() override;
    bool canSeek() const override { return true; }
    // The absolute location of the file written ('/'-separated).
    cPath getPath() const { return mFile.getPath().getPath(); }

protected:
    // 0 when it cannot be learnt, as while closed.
    std::int64_t rawGetPosition() override;
    // Throws cExceptionBase "Attempt to access closed file." while closed;
    // 0 when the move fails.
    std::int64_t rawSetPosition(std::int64_t position) override;
    // 0 while closed and when the write fails.
    std::size_t rawWrite(const unsigned char* bytes, std::size_t count) override;
    // Throws cOutputStreamException when the data cannot be forced to the
    // disk.
    void rawFlush() override;

private:
    cFile mFile;
    host::cFileHandle mHandle;
};

}  // namespace zemIO
