#pragma once

#include "io/cOutputStream.h"
#include "io/cZipEntryOutput.h"

#include <memory>
#include <vector>

namespace zemIO {

// Writes a zip archive of the entries, in their order, to the output from
// where it stands: each entry's local header and data, then the central
// directory and the end record. Sizes, offsets and the entry count that do
// not fit the classic fields go into ZIP64 records, which are written only
// then. Names beyond ASCII are marked as UTF-8, and the archive says it was
// made on Unix, whose tools take such names as they stand; every entry is a
// regular file that its owner may write and everybody read. Entries without
// data are left out. The output needs no moving; it is flushed, not closed.
//
// Throws cExceptionBase when an entry's data cannot be read ("Could not open
// file '%ls' for read." for a file) or changes while it is written ("Zip
// entry '%ls' changed while it was being written."), when a name is longer
// than 65,535 bytes of UTF-8 ("Zip entry name too long: %ls"), and when the
// output refuses bytes ("Could not write zip entry '%ls'." or "Could not
// write the zip directory."); the output then holds a partial archive.
void writeZipArchive(const std::vector<std::shared_ptr<cZipEntryOutput>>& entries, cOutputStream& output);

}  // namespace zemIO
