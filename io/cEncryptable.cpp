#include "io/cEncryptable.h"

#include "io/cContentKey.h"
#include "io/cNEEncryptionKey.h"
#include "io/detail/EncryptedContainer.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <string>

namespace zemCrypto {

namespace {

KeySize keySizeOfLength(std::size_t length) {
    return length == 16 ? KeySize::Bits128 : length == 24 ? KeySize::Bits192 : KeySize::Bits256;
}

}  // namespace

cEncryptable::~cEncryptable() = default;

void cEncryptable::setContentKey(std::shared_ptr<const cContentKey> key) {
    std::lock_guard lock(mLock);
    mContentKey = std::move(key);
    mDerivedKey.reset();
}

std::shared_ptr<const cContentKey> cEncryptable::getContentKey() const {
    std::lock_guard lock(mLock);
    return mContentKey;
}

std::shared_ptr<const cNEEncryptionKey> cEncryptable::keyFor(const std::shared_ptr<const cContentKey>& contentKey,
                                                             const unsigned char* salt, std::size_t keySize) const {
    std::lock_guard lock(mLock);
    // The content key may have changed since the caller looked: a key
    // derived for another one is never reused, nor kept for the new one.
    const bool current = contentKey == mContentKey;
    if (current && mDerivedKey && mDerivedKey->getKey().size() == keySize &&
        std::equal(salt, salt + cNEEncryptionKey::saltSize, mDerivedKey->getSalt().begin()))
        return mDerivedKey;

    const std::vector<std::uint8_t> bytes = contentKey->getKeyBytes();
    auto key = std::make_shared<cNEEncryptionKey>(zemCore::cString(std::string(bytes.begin(), bytes.end())));
    key->setSalt(zemCore::cBuffer<unsigned char, int>(salt, static_cast<int>(cNEEncryptionKey::saltSize)));
    // A failed derivation leaves the key empty; the reader then reports it.
    key->deriveKey(keySizeOfLength(keySize));
    if (current) mDerivedKey = key;
    return key;
}

std::shared_ptr<zemCore::cBuffer<unsigned char, int>> cEncryptable::decipherEntry(zemIO::cInputStream& stored) const {
    const std::shared_ptr<const cContentKey> contentKey = getContentKey();
    if (!contentKey) throw zemCore::cExceptionBase("Missing content key for an enciphered entry");
    const detail::sEncryptedHeader header = detail::readEncryptedHeader(stored);
    const auto key = keyFor(contentKey, header.salt.data(), header.keySize);
    auto plain = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    detail::readEncryptedBody(header, *key, stored, *plain);
    return plain;
}

}  // namespace zemCrypto
