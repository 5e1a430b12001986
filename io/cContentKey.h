#pragma once

#include <cstdint>
#include <vector>

namespace zemCrypto {

// The key material of a dataset's enciphered files, as the dataset builds
// it at run time; it is never stored whole. The dataset makes the concrete
// object and shares it with the producers that read its enciphered entries
// (cEncryptable). Immutable once made, so any thread may ask it.
class cContentKey {
public:
    virtual ~cContentKey() = default;

    // The pass phrase of the key as UTF-8 bytes, without a terminating zero.
    virtual std::vector<std::uint8_t> getKeyBytes() const = 0;
};

}  // namespace zemCrypto
