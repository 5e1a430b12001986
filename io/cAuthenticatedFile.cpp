#include "io/cAuthenticatedFile.h"

namespace zemIO {

cAuthenticatedFile::cAuthenticatedFile(const cFile& file) : cFile(file) {}

bool cAuthenticatedFile::createDirectories() {
    return false;
}

bool cAuthenticatedFile::copyTo(const cFile&) const {
    return false;
}

}  // namespace zemIO
