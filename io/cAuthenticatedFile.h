#pragma once

#include "io/cFile.h"

namespace zemIO {

// A file for the operations that need raised privileges, such as writing
// into a folder shared by all users. This system has no way to raise them:
// each operation does nothing and reports failure, and the caller keeps the
// result of its own unprivileged attempt. Used by one thread at a time.
class cAuthenticatedFile : public cFile {
public:
    explicit cAuthenticatedFile(const cFile& file);

    // Makes nothing; false.
    bool createDirectories();
    // Copies nothing; false.
    bool copyTo(const cFile& destination) const;
};

}  // namespace zemIO
