#pragma once

#include "core/text/cString.h"

namespace zemIO {

using zemCore::cString;

// A file name split at its last '.' into base name and extension. A leading
// '.' (".profile") is part of the base name, not the start of an extension.
// A plain value: copied freely, used by one thread at a time.
class cFilename {
public:
    cFilename() = default;
    explicit cFilename(const cString& name);
    cFilename(const cFilename& other) = default;
    cFilename& operator=(const cFilename& other);
    virtual ~cFilename() = default;

    // The base name alone when there is no extension, else base name, '.'
    // and extension; empty without a base name. A name that ended in '.'
    // comes back without it ("notes." gives "notes").
    cString toString() const;
    cString getBaseName() const { return mBaseName; }
    // Without its '.'; empty when there is none.
    cString getExtension() const { return mExtension; }
    // No base name: for the file name of a path, the path names no file.
    bool isEmpty() const { return mBaseName.isEmpty(); }

private:
    cString mBaseName;
    cString mExtension;
};

}  // namespace zemIO
