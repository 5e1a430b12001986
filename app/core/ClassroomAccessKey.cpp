/*
 * Recovers the plain text of a stored classroom access key and makes the cipher key this needs.
 * Two settings of a preference store become a derived key, which the caller then passes to the
 * decryption along with the Base64 text. No state is kept between calls. A setting that cannot be
 * used gives a null key, and a null key gives an empty text, so a caller can pass the result of
 * the one straight to the other and test only the text.
 */
#include "app/core/ClassroomAccessKey.h"

#include "system/PreferenceLocations.h"
#include "system/cPreferences.h"

#include "io/SpecialFolder.h"
#include "io/cBufferInputStream.h"
#include "io/cNEEncryptionKey.h"
#include "io/readEncryptedStream.h"

#include "core/cBuffer.h"
#include "core/cExceptionBase.h"
#include "core/text/Base64.h"

#include <limits>
#include <string>
#include <string_view>

namespace Lumivor {

namespace {

// Null means that this store cannot supply a key and the next one is to be tried. Both settings
// have to come from the same store: a pass phrase is not paired with a salt found elsewhere.
std::unique_ptr<zemCrypto::cNEEncryptionKey> keyFromStore(const zemUtilities::cPreferences& store) {
    const zemCore::cString passKey(kAccessKeyPassPhraseSetting);
    const zemCore::cString saltKey(kAccessKeySaltSetting);
    if (!store.hasPreference(passKey) || !store.hasPreference(saltKey)) return nullptr;
    const zemCore::cString passPhrase = store.getString(passKey, zemCore::cString());
    const zemCore::cString saltText = store.getString(saltKey, zemCore::cString());
    const zemCore::sBase64Decoded salt = zemCore::decodeBase64(std::string_view(saltText.utf8(), static_cast<std::size_t>(saltText.utf8Length())), zemCore::base64Standard);
    // Well-formed Base64 can still have the wrong length. For the 8-byte salt, 12 characters
    // ending in one "=" pass, while 16 characters without padding decode to 12 bytes and are
    // refused.
    if (passPhrase.isEmpty() || salt.fault || salt.bytes.size() != zemCrypto::cNEEncryptionKey::saltSize)
        return nullptr;
    auto key = std::make_unique<zemCrypto::cNEEncryptionKey>(passPhrase);
    key->setSalt(zemCore::cBuffer<unsigned char, int>(static_cast<const unsigned char*>(salt.bytes.data()),
                                                      static_cast<int>(salt.bytes.size())));
    // The derivation needs the pass phrase and the salt in place, so it follows setSalt and comes
    // before the pass phrase is dropped.
    if (!key->deriveKey(zemCrypto::KeySize::Bits256)) return nullptr;
    // The derived key is all that deciphering needs from here on.
    key->forgetPassPhrase();
    return key;
}

}  // namespace

std::unique_ptr<zemCrypto::cNEEncryptionKey> makeAccessKeyCipherKey(const zemUtilities::cPreferences* programStore,
                                                                   const zemUtilities::cPreferences* userStore) {
    for (const zemUtilities::cPreferences* store : {programStore, userStore}) {
        if (!store) continue;
        // A store that holds both settings but yields no key, for instance because of a bad salt,
        // does not end the search.
        if (auto key = keyFromStore(*store)) return key;
    }
    return nullptr;
}

std::unique_ptr<zemCrypto::cNEEncryptionKey> makeAccessKeyCipherKey() {
    // The overload takes plain pointers, so these two locals keep the stores alive until it
    // returns.
    const auto program = zemUtilities::getPreferences(zemIO::SpecialFolder::Application);
    const auto user = zemUtilities::getUserPreferences();
    return makeAccessKeyCipherKey(program.get(), user.get());
}

zemCore::cString decryptAccessKey(const zemCore::cString& text, const zemCrypto::cNEEncryptionKey* key) {
    if (!key) return zemCore::cString();
    const zemCore::sBase64Decoded container = zemCore::decodeBase64(
        std::string_view(text.utf8(), static_cast<std::size_t>(text.utf8Length())), zemCore::base64Standard);
    // The buffer below counts its bytes in an int; a container of 2,147,483,648 bytes would no
    // longer fit the cast.
    if (container.fault || container.bytes.empty() ||
        container.bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return zemCore::cString();
    try {
        // Borrows the decoded bytes, which outlive the stream.
        zemIO::cBufferInputStream stream(std::make_shared<const zemCore::cBuffer<unsigned char, int>>(
            static_cast<const unsigned char*>(container.bytes.data()), static_cast<int>(container.bytes.size())));
        zemCore::cBuffer<unsigned char, int> plain;
        zemCrypto::readEncryptedStream(*key, stream, plain);
        return zemCore::cString(std::string(reinterpret_cast<const char*>(plain.constData()),
                                            static_cast<std::size_t>(plain.size())));
    } catch (const zemCore::cExceptionBase&) {
        // An exception of another family, such as std::bad_alloc, still reaches the caller.
        return zemCore::cString();
    }
}

}  // namespace Lumivor
