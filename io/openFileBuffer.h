#pragma once

#include "core/cBuffer.h"

#include <memory>

namespace zemIO {

class cFile;

// The whole content of a file in a new buffer. An empty buffer, never
// null, when the file cannot be opened or read, or holds more bytes than a
// buffer can (2,147,483,647). A file that shrinks while it is read gives
// what was there.
std::shared_ptr<zemCore::cBuffer<unsigned char, int>> openFileBuffer(const cFile& file);

}  // namespace zemIO
