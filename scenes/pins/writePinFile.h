#pragma once

#include "host/text/Json.h"

#include <memory>
#include <vector>

namespace zemIO {
class cOutputStream;
class cUNCPath;
}  // namespace zemIO

namespace zemVolumeApp {

class cPin;

// The one writer of pins files, whose one reader is the dataset's
// readPinFile: {"version": "1.0", "pins": [...]}, every pin with its label.
json11::Json makePinFileJson(const std::vector<std::shared_ptr<cPin>>& pins);

// The file's indented text; closes the stream after the last byte, so a
// writer that fails before leaves an atomic stream's target untouched.
void writePinFile(zemIO::cOutputStream& out, const std::vector<std::shared_ptr<cPin>>& pins);

// Writes a new file beside the target and renames it over the target: a
// failed save leaves the previous file whole. Throws cOutputStreamException
// naming the path when the file cannot be written.
void savePinFile(const zemIO::cUNCPath& location, const std::vector<std::shared_ptr<cPin>>& pins);

}  // namespace zemVolumeApp
