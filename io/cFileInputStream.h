#pragma once

#include "io/cBufferableInputStream.h"
#include "io/cFile.h"

#include "host/files/cFileHandle.h"

#include <cstddef>
#include <cstdint>

namespace zemIO {

// Reads a file from the start; others may read and write it meanwhile.
// Opened on construction and closed by close or destruction. Owned by its
// reader, used by one thread at a time.
class cFileInputStream : public cBufferableInputStream {
public:
    // Throws cExceptionBase "A file stream cannot be opened on empty path."
    // for a file without a location and "Could not open file '%ls' for
    // read." with the location's text when the file cannot be opened (a
    // folder cannot). A non-zero bufferSize reads ahead that many bytes.
    explicit cFileInputStream(const cFile& file, std::uint64_t bufferSize = 0);
    cFileInputStream(const cFileInputStream&) = delete;
    cFileInputStream& operator=(const cFileInputStream&) = delete;
    ~cFileInputStream() override = default;

    // A second close does nothing.
    void close() override;
    bool canSeek() const override { return true; }

    // The absolute location of the file read, as a path ('/'-separated)
    // and as Windows path text (windowsPathText).
    cPath getPath() const { return mLocation.getPath(); }
    cString toWindowsPath() const { return windowsPathText(mLocation); }

protected:
    // The file's size less the position; 0 while closed.
    std::uint64_t rawAvailable() override;
    // 0 while closed and when the read fails.
    std::size_t rawRead(unsigned char* bytes, std::size_t count) override;
    // -1 while closed and when it cannot be learnt.
    std::int64_t rawGetPosition() override;
    // -1 while closed and when the move fails. A position past the end is
    // allowed: nothing is available there.
    std::int64_t rawSetPosition(std::int64_t position) override;

private:
    cUNCPath mLocation;
    host::cFileHandle mHandle;
};

}  // namespace zemIO
