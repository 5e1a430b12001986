"""Enciphered files: the content key of a dataset and the encrypted
container that the program decrypts with it.

The content key's pass phrase is the UTF-8 of the description's
"partialKeyIdentifier", ":" and its "partialKey"; the AES-256 key is
PBKDF2-HMAC-SHA256 of it over the dataset's 8-byte key salt, with the
iteration count that the program's key derivation uses.

Container (little-endian):
    0   8  "ZEMCRYPT"
    8   2  version 1
   10   1  algorithm 1: AES-CBC with PKCS#7 padding, then HMAC-SHA256
   11   1  key size in bytes (32)
   12   4  PBKDF2 iteration count
   16   8  salt
   24  16  initialisation vector
   40   8  ciphertext length n
   48   n  ciphertext
 48+n  32  HMAC-SHA256 of bytes 0 to 48+n-1 under HMAC-SHA256("authentication")
           keyed by the derived key

The initialisation vector is made from the key and the file's name, so that
the same input gives the same bytes; these are test files, never secrets.
"""
import hashlib
import hmac
import struct

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

ITERATIONS = 100000
SALT_SIZE = 8
KEY_SIZE = 32


def pass_phrase(identifier, partial_key):
    return f"{identifier}:{partial_key}".encode("utf-8")


def derive_key(phrase, salt):
    if len(salt) != SALT_SIZE:
        raise ValueError(f"the key salt must be {SALT_SIZE} bytes, not {len(salt)}")
    return hashlib.pbkdf2_hmac("sha256", phrase, salt, ITERATIONS, KEY_SIZE)


def encrypted_container(key, salt, plain, name):
    iv = hmac.new(key, b"iv:" + name.encode("utf-8"), hashlib.sha256).digest()[:16]
    padder = padding.PKCS7(128).padder()
    padded = padder.update(plain) + padder.finalize()
    encryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
    ciphertext = encryptor.update(padded) + encryptor.finalize()
    header = b"ZEMCRYPT" + struct.pack("<HBBI", 1, 1, len(key), ITERATIONS) + salt + iv
    header += struct.pack("<Q", len(ciphertext))
    authentication = hmac.new(key, b"authentication", hashlib.sha256).digest()
    tag = hmac.new(authentication, header + ciphertext, hashlib.sha256).digest()
    return header + ciphertext + tag
