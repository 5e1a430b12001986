#include "io/cEncodedOutputStreamPassthrough.h"

#include <utility>
#include <vector>

namespace zemIO {

cEncodedOutputStreamPassthrough::cEncodedOutputStreamPassthrough(std::shared_ptr<cOutputStream> inner)
    : mInner(std::move(inner)) {}

void cEncodedOutputStreamPassthrough::close() {
    if (const auto inner = mInner) inner->close();
}

void cEncodedOutputStreamPassthrough::flush() {
    if (const auto inner = mInner) inner->flush();
}

std::size_t cEncodedOutputStreamPassthrough::writeEncoded(const unsigned char* bytes, std::size_t count,
                                                          TextEncoding encoding) {
    const auto inner = mInner;
    if (!inner) return 0;
    if (encoding != TextEncoding::Utf16BigEndian || !bytes) return inner->write(bytes, count);
    std::vector<unsigned char> swapped(bytes, bytes + count);
    for (std::size_t i = 0; i + 1 < count; i += 2) std::swap(swapped[i], swapped[i + 1]);
    return inner->write(swapped.data(), count);
}

}  // namespace zemIO
