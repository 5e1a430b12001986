#include "io/cEncodedOutputStream.h"

namespace zemIO {

std::size_t cEncodedOutputStream::write(const unsigned char* bytes, std::size_t count) {
    return writeEncoded(bytes, count, TextEncoding::Utf8);
}

}  // namespace zemIO
