#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

struct ssl_ctx_st;
struct ssl_st;

namespace host::p2p_detail {

using PublicKey = std::array<unsigned char, 64>;

// The TLS 1.3 settings of one peer: the client side, which verifies no
// chain because the peer pins the server's key itself, and the server side
// with the certificate it presents. Without a key pair of its own the
// server presents a certificate for a key it made at start, so that every
// connection is enciphered. Owned by the peer; the peer's lock guards the
// change of key pair against the thread that starts connections.
class cTlsContexts {
public:
    // Throws std::runtime_error when OpenSSL cannot make a key or a context
    // (out of memory): the peer cannot work without them.
    cTlsContexts();
    ~cTlsContexts();
    cTlsContexts(const cTlsContexts&) = delete;
    cTlsContexts& operator=(const cTlsContexts&) = delete;

    // Presents this key pair from now on; false, with nothing changed, when
    // the keys are no P-256 pair.
    [[nodiscard]] bool setKeyPair(std::span<const unsigned char> publicKey, std::span<const unsigned char> privateKey);
    [[nodiscard]] bool hasKeyPair() const { return mHasKeyPair; }

    // A new connection's TLS state; nullptr when OpenSSL fails.
    [[nodiscard]] ssl_st* newServerConnection() const;
    [[nodiscard]] ssl_st* newClientConnection() const;

    // Whether the bytes are X and Y of a point on P-256.
    [[nodiscard]] static bool isValidPublicKey(std::span<const unsigned char> publicKey);
    // The P-256 key of the certificate the server presented on the
    // connection; nothing for any other kind of key.
    [[nodiscard]] static std::optional<PublicKey> serverPublicKey(ssl_st* connection);

private:
    ssl_ctx_st* mClient = nullptr;
    ssl_ctx_st* mServer = nullptr;
    bool mHasKeyPair = false;
};

}  // namespace host::p2p_detail
