// Feeds arbitrary bytes to the encrypted-container reader with a fixed key.
// Any outcome but a cExceptionBase or a result is a finding; so is every
// crash, leak or sanitizer report.
#include "io/cInputStream.h"
#include "io/cNEEncryptionKey.h"
#include "io/readEncryptedStream.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

class cFuzzInputStream : public zemIO::cInputStream {
public:
    cFuzzInputStream(const unsigned char* bytes, std::size_t size) : mBytes(bytes), mSize(size) {}
    std::uint64_t available() override { return mSize - mNext; }
    void close() override {}
    std::size_t read(unsigned char* bytes, std::size_t count) override {
        const std::size_t piece = std::min(count, mSize - mNext);
        if (piece > 0) std::memcpy(bytes, mBytes + mNext, piece);
        mNext += piece;
        return piece;
    }

private:
    const unsigned char* mBytes;
    std::size_t mSize;
    std::size_t mNext = 0;
};

// Derived once: a derivation per input would leave no time for the reader.
const zemCrypto::cNEEncryptionKey& fuzzKey() {
    static const auto key = [] {
        auto made = std::make_unique<zemCrypto::cNEEncryptionKey>("fuzz");
        const unsigned char salt[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        made->setSalt(zemCore::cBuffer<unsigned char, int>(salt, 8));
        made->deriveKey(zemCrypto::KeySize::Bits256);
        return made;
    }();
    return *key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    cFuzzInputStream stream(data, size);
    zemCore::cBuffer<unsigned char, int> plain;
    try {
        zemCrypto::readEncryptedStream(fuzzKey(), stream, plain);
    } catch (const zemCore::cExceptionBase&) {
    }
    return 0;
}
