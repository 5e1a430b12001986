#pragma once

#include "host/text/Json.h"

#include <memory>

namespace zemIO {
class cFile;
class cInputStream;
}  // namespace zemIO

namespace zemUtilities {

// The JSON value of a whole file, decoded by the encoding that its
// byte-order mark or XML declaration gives (else UTF-8) and parsed with
// comments allowed; null for an empty file. The failures of opening the file
// pass through unchanged; any other failure throws cExceptionBase "Failed to
// parse file '%s' (%s)" with the file's whole path (displayPathText: the
// Windows path text where the location has a drive or server) and the
// cause.
json11::Json readJsonFile(const zemIO::cFile& file);

// The JSON value of the rest of the stream, read and decoded as readJsonFile
// reads a file; the stream is closed when it had bytes. Null for a null
// stream, which is not read, and for a text that does not parse: the
// callers that hand over a shared stream treat both as "no value".
json11::Json readJsonStream(const std::shared_ptr<zemIO::cInputStream>& stream);
// The same, except that a parse failure throws cExceptionBase with the
// parser's description.
json11::Json readJsonStream(zemIO::cInputStream& stream);

}  // namespace zemUtilities
