#pragma once

#include "io/cOutputStream.h"
#include "io/cPath.h"
#include "io/cUNCPath.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zemIO {

// Collects a file's bytes in memory and puts them in place of the file only
// when closed, through a new file in the same folder renamed over the old
// one: a save that fails before close leaves the old file as it was. The
// writers (images, pins files) close the stream after their last byte.
// Owned by the saving function; one thread.
class cAtomicFileOutputStream : public cOutputStream {
public:
    explicit cAtomicFileOutputStream(const cUNCPath& location);

    // Makes missing folders and replaces the file, once. Throws
    // cOutputStreamException "Can not open file for write: " and the path
    // when the file cannot be written.
    void close() override;
    void flush() override {}
    std::size_t write(const unsigned char* bytes, std::size_t count) override;
    std::int64_t getPosition() override { return static_cast<std::int64_t>(mBytes.size()); }
    std::int64_t setPosition(std::int64_t) override { return -1; }
    bool canSeek() const override { return false; }

    // The destination ('/'-separated), for error texts.
    cPath getPath() const { return mLocation.getPath(); }

private:
    cUNCPath mLocation;
    std::vector<unsigned char> mBytes;
    bool mClosed = false;
};

}  // namespace zemIO
