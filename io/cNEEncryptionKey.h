#pragma once

#include "core/cBuffer.h"
#include "core/text/cString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zemCrypto {

// The AES key sizes, by the size index the callers give.
enum class KeySize { Bits128 = 0, Bits192 = 1, Bits256 = 2 };

// A password-based AES key: a pass phrase and a salt, from which deriveKey
// makes the key bytes with PBKDF2-HMAC-SHA256 over the pass phrase's UTF-8
// bytes. Owned by whoever decrypts with it, often shared; once derived it
// may be read from any number of threads, but setSalt and deriveKey need
// the only user.
class cNEEncryptionKey {
public:
    // The rounds of PBKDF2 of every derivation. The encrypted containers
    // record it, so that a later change is recognised and not taken for a
    // wrong key.
    static constexpr std::uint32_t iterationCount = 100000;
    // The only salt length a key is derived with.
    static constexpr std::size_t saltSize = 8;

    explicit cNEEncryptionKey(const zemCore::cString& passPhrase);
    cNEEncryptionKey(const cNEEncryptionKey&) = delete;
    cNEEncryptionKey& operator=(const cNEEncryptionKey&) = delete;
    // The key bytes and the pass phrase are overwritten before they are
    // freed, so that a secret outlives its last holder nowhere in memory.
    ~cNEEncryptionKey();

    const zemCore::cString& getPassPhrase() const { return mPassPhrase; }
    // Overwrites the pass phrase's text (and its UTF-8 copy) and leaves it
    // empty: a holder that keeps the derived key for long has no use for the
    // phrase, which must not stay in the clear that long.
    void forgetPassPhrase();

    // Copies the salt's bytes; the key derived before stays until the next
    // derivation.
    void setSalt(const zemCore::cBuffer<unsigned char, int>& salt);
    const std::vector<unsigned char>& getSalt() const { return mSalt; }

    // Derives the key bytes of that size from the pass phrase and the salt.
    // False, leaving no key, for a salt that is neither empty nor 8 bytes
    // long, for a size that is none of the three and when the derivation
    // fails. An empty salt would have to be made here, which this system
    // cannot do: it throws cExceptionBase.
    bool deriveKey(KeySize size);

    // The derived key bytes (16, 24 or 32); empty before a derivation
    // succeeded.
    const std::vector<unsigned char>& getKey() const { return mKey; }
    bool isDerived() const { return !mKey.empty(); }

private:
    zemCore::cString mPassPhrase;
    std::vector<unsigned char> mSalt;
    std::vector<unsigned char> mKey;
};

// The key length in bytes of a size: 16, 24 or 32; 0 for none of them.
std::size_t keyLength(KeySize size);

}  // namespace zemCrypto
