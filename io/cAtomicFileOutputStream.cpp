#include "io/cAtomicFileOutputStream.h"

#include "io/cFile.h"
#include "io/cOutputStreamException.h"
#include "io/nativePath.h"
#include "host/files/files.h"

#include <span>

namespace zemIO {

cAtomicFileOutputStream::cAtomicFileOutputStream(const cUNCPath& location) : mLocation(location) {}

std::size_t cAtomicFileOutputStream::write(const unsigned char* bytes, std::size_t count) {
    if (mClosed) return 0;
    mBytes.insert(mBytes.end(), bytes, bytes + count);
    return count;
}

void cAtomicFileOutputStream::close() {
    if (mClosed) return;
    mClosed = true;
    cFile(mLocation).createDirectories();
    const auto native = nativePath(mLocation);
    const bool written = native && host::writeFileAtomically(*native, std::span<const unsigned char>(mBytes));
    mBytes = {};
    if (!written)
        throw cOutputStreamException(zemCore::cString("Can not open file for write: ") +
                                            mLocation.getPath().toString());
}

}  // namespace zemIO
