#include "io/cNEEncryptionKey.h"

#include "core/cExceptionBase.h"
#include "host/crypto/crypto.h"

#include <span>

namespace zemCrypto {

namespace {

void neKeyWipeBytes(std::vector<unsigned char>& bytes) {
    host::secureZero(bytes);
    bytes.clear();
}

// The string owns both arrays and hands them out read-only; they are its
// own heap storage, so writing through them before they are freed is sound.
void neKeyWipeText(zemCore::cString& text) {
    const std::int32_t utf8Length = text.utf8Length();
    host::secureZero({reinterpret_cast<unsigned char*>(const_cast<char*>(text.utf8())),
                      static_cast<std::size_t>(utf8Length)});
    host::secureZero({reinterpret_cast<unsigned char*>(const_cast<char16_t*>(text.wideChars())),
                      static_cast<std::size_t>(text.length()) * sizeof(char16_t)});
    text.setWideChars(nullptr, 0);
}

}  // namespace

std::size_t keyLength(KeySize size) {
    switch (size) {
    case KeySize::Bits128:
        return 16;
    case KeySize::Bits192:
        return 24;
    case KeySize::Bits256:
        return 32;
    }
    return 0;
}

cNEEncryptionKey::cNEEncryptionKey(const zemCore::cString& passPhrase) : mPassPhrase(passPhrase) {}

cNEEncryptionKey::~cNEEncryptionKey() {
    neKeyWipeBytes(mKey);
    neKeyWipeText(mPassPhrase);
}

void cNEEncryptionKey::forgetPassPhrase() {
    neKeyWipeText(mPassPhrase);
}

void cNEEncryptionKey::setSalt(const zemCore::cBuffer<unsigned char, int>& salt) {
    const unsigned char* bytes = salt.constData();
    const auto length = static_cast<std::size_t>(salt.length());
    mSalt.assign(bytes, bytes + (bytes ? length : 0));
}

bool cNEEncryptionKey::deriveKey(KeySize size) {
    neKeyWipeBytes(mKey);
    if (mSalt.empty()) throw zemCore::cExceptionBase("Salt creation currently not supported on Windows.");
    const std::size_t length = keyLength(size);
    if (mSalt.size() != saltSize || length == 0) return false;
    std::vector<unsigned char> key(length);
    const auto passPhrase = reinterpret_cast<const unsigned char*>(mPassPhrase.utf8());
    if (!host::pbkdf2HmacSha256({passPhrase, static_cast<std::size_t>(mPassPhrase.utf8Length())}, mSalt,
                                iterationCount, key)) {
        neKeyWipeBytes(key);
        return false;
    }
    mKey = std::move(key);
    return true;
}

}  // namespace zemCrypto
