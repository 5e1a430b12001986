#pragma once

#include "core/cBuffer.h"

#include <memory>

namespace zemIO {
class cInputStream;
}

namespace zemCrypto {

class cNEEncryptionKey;

// The encrypted container: the content of one file enciphered with a
// password-based AES key (cNEEncryptionKey) and authenticated, so that a
// wrong key or damaged bytes are recognised before anything is decrypted.
// All numbers are little-endian.
//
//   offset  size  field
//        0     8  magic "ZEMCRYPT"
//        8     2  format version: 1
//       10     1  algorithm: 1 = AES in CBC mode with PKCS#7 padding,
//                 encrypt-then-MAC with HMAC-SHA256
//       11     1  key size in bytes: 16, 24 or 32 (AES-128, -192, -256)
//       12     4  PBKDF2-HMAC-SHA256 iteration count the key was derived with
//       16     8  salt the key was derived with
//       24    16  initialisation vector
//       40     8  ciphertext length n: a multiple of 16, at least 16
//       48     n  ciphertext
//     48+n    32  tag: HMAC-SHA256 of bytes 0 to 48+n-1 (header and
//                 ciphertext) under the authentication key
//
// The encryption key is the derived key itself; the authentication key is
// HMAC-SHA256 of the ASCII text "authentication" under the derived key. The
// container ends with its tag: bytes after it belong to whatever holds the
// container and are not read.
//
// Reads the container at the stream's position with the key and replaces
// the buffer's contents with the plain bytes. Throws cExceptionBase:
// "Invalid encrypted file format" for a wrong magic or version, a key size
// or ciphertext length that is not allowed, and a container longer than the
// stream; "Unknown encryption algorithm" followed by its number; "Missing
// encryption key" when the key was not derived; "Encryption key size
// mismatch" when the container's key size is not the key's;
// "Encryption key derivation mismatch" when the container's salt or
// iteration count are not those of the key; "Encrypted file failed
// authentication" when the tag does not match (a wrong pass phrase, or
// damaged bytes); "Encrypted file could not be decrypted" for a padding
// error under a matching tag. Sizes read from the container are checked
// against the bytes the stream has before anything is allocated or read.
void readEncryptedStream(const cNEEncryptionKey& key, zemIO::cInputStream& stream,
                         zemCore::cBuffer<unsigned char, int>& plain);

// The same, giving the plain bytes in a new buffer.
std::shared_ptr<zemCore::cBuffer<unsigned char, int>> readEncryptedStream(zemIO::cInputStream& stream,
                                                                           const cNEEncryptionKey& key);

}  // namespace zemCrypto
