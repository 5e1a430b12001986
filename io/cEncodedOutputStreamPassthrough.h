#pragma once

#include "io/cEncodedOutputStream.h"

#include <cstddef>
#include <memory>

namespace zemIO {

// Puts any byte stream behind the encoded-stream interface. Bytes pass
// unchanged, except that UTF-16 units told to be big-endian arrive here in
// little-endian order (the order in which text outputs hand all UTF-16 on)
// and are swapped, so that a file marked FE FF really is big-endian. A null
// inner stream takes nothing. The inner stream is shared and stays alive
// while a call uses it.
class cEncodedOutputStreamPassthrough : public cEncodedOutputStream {
public:
    explicit cEncodedOutputStreamPassthrough(std::shared_ptr<cOutputStream> inner);

    void close() override;
    void flush() override;
    // An odd last byte of big-endian text passes as it is.
    std::size_t writeEncoded(const unsigned char* bytes, std::size_t count, TextEncoding encoding) override;

private:
    const std::shared_ptr<cOutputStream> mInner;
};

}  // namespace zemIO
