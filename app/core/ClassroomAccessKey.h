#pragma once

#include "core/text/cString.h"

#include <memory>

namespace zemCrypto {
class cNEEncryptionKey;
}
namespace zemUtilities {
class cPreferences;
}

namespace Lumivor {

// The classroom access key is kept in the user preference
// "classrooms/accessKey" as Base64 of an encrypted container. The key that
// enciphers it comes from two settings that an installation puts into the
// program folder's preference store (else the user's store holds them): the
// pass phrase and the 8-byte salt as Base64. Neither is built into the
// program.
inline constexpr char16_t kAccessKeyPassPhraseSetting[] = u"classroomAccessKeyPassPhrase";
inline constexpr char16_t kAccessKeySaltSetting[] = u"classroomAccessKeySalt";

// The one maker of the access key's cipher key, for deciphering and for
// enciphering alike: derived (AES-256) from the first store, program folder
// then user, that holds both settings. Null when neither does, when the salt
// is not Base64 of 8 bytes, or when the derivation fails.
std::unique_ptr<zemCrypto::cNEEncryptionKey> makeAccessKeyCipherKey(const zemUtilities::cPreferences* programStore,
                                                                   const zemUtilities::cPreferences* userStore);
// The same from the program folder's and the user's stores of the process.
std::unique_ptr<zemCrypto::cNEEncryptionKey> makeAccessKeyCipherKey();

// The plain text (UTF-8) of a kept access key; the empty text without a key,
// for text that is not Base64 and for a container that does not decipher.
zemCore::cString decryptAccessKey(const zemCore::cString& text, const zemCrypto::cNEEncryptionKey* key);

}  // namespace Lumivor
