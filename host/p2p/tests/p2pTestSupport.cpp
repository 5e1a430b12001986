/*
 * Sets up what the peer tests share: a key pair made by OpenSSL, started peers on the loopback
 * address, a wait for the next packet's first byte, and a port without a listener. A set-up step
 * checked here throws std::runtime_error when it fails, while a packet that does not come is an
 * empty result the test can check.
 */
#include "host/p2p/tests/p2pTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace host::p2p_testing {

sTestKeys sTestKeys::make() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key)
        throw std::runtime_error("no test key");
    sTestKeys keys;
    unsigned char point[65] = {};
    std::size_t length = 0;
    BIGNUM* scalar = nullptr;
    if (!EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, point, sizeof point, &length) ||
        length != 65 || !EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_PRIV_KEY, &scalar))
        throw std::runtime_error("no test key parts");
    // The uncompressed point is 65 bytes, a format byte and then X and Y of 32 each; dropping the
    // first leaves the 64 the peer takes.
    keys.publicKey.assign(point + 1, point + 65);
    keys.privateKey.resize(32);
    // Pads with zeros on the left, so a scalar with leading zero bytes still fills all 32.
    BN_bn2binpad(scalar, keys.privateKey.data(), 32);
    BN_free(scalar);
    EVP_PKEY_free(key);
    return keys;
}

std::unique_ptr<cPeer> startServer(std::shared_ptr<const cClock> clock, std::uint32_t maxIncoming) {
    auto server = std::make_unique<cPeer>(std::move(clock));
    if (!server->startup(maxIncoming + 1, 0, "127.0.0.1"))
        throw std::runtime_error("the test server does not start");
    server->setMaximumIncomingConnections(maxIncoming);
    return server;
}

std::unique_ptr<cPeer> startClient(std::shared_ptr<const cClock> clock) {
    auto client = std::make_unique<cPeer>(std::move(clock));
    if (!client->startup(1, 0, "127.0.0.1"))
        throw std::runtime_error("the test client does not start");
    return client;
}

std::optional<std::uint8_t> nextNotice(cPeer& peer, sSystemAddress* from) {
    auto packet = peer.waitForPacket(kPatience);
    // A time-out and an empty packet look the same to the caller, and from stays untouched in
    // both.
    if (!packet || packet->data.empty())
        return std::nullopt;
    if (from)
        *from = packet->systemAddress;
    return packet->data[0];
}

std::uint16_t closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still zero here, so the kernel picks one, and getsockname reads it back into
    // address.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no free port");
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace host::p2p_testing
