#pragma once

#include "io/cOutputStream.h"

#include "core/cBuffer.h"
#include "core/text/cString.h"

#include <memory>
#include <vector>

namespace zemIO {

using zemCore::cString;

// The bytes of one entry for writePackedFile; a null buffer is an empty
// entry.
struct sPackedFileInput {
    cString name;
    std::shared_ptr<const zemCore::cBuffer<unsigned char, int>> bytes;
};

// Writes a packed-file container (the layout is beside
// cPackedFileCollection) of the entries, in their order, to the output from
// where it stands; offsets count from there. The output needs no moving; it
// is flushed, not closed. Throws cExceptionBase "Packed file entry name too
// long: %ls" for a name beyond 65,535 bytes of UTF-8 and "Could not write
// the packed file." when the output refuses bytes.
void writePackedFile(const std::vector<sPackedFileInput>& entries, cOutputStream& output);

}  // namespace zemIO
