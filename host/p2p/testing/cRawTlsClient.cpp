/*
 * Talks to a peer on the loopback address over blocking TLS, with frames put together byte by
 * byte. The constructor completes the TCP and TLS connections or throws; handshake then trades the
 * hello frames, after which writeMessage and readFrame carry whole frames. writeBytes sends its
 * bytes unframed, so a test can send part of a frame or a false length through it. vanish drops
 * the socket but leaves the TLS objects to the destructor.
 */
#include "host/p2p/testing/cRawTlsClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

#include <openssl/ssl.h>

#include <cerrno>
#include <mutex>
#include <stdexcept>

namespace host::p2p_testing {

cRawTlsClient::cRawTlsClient(std::uint16_t port, std::chrono::seconds patience) {
    // OpenSSL writes to the socket without MSG_NOSIGNAL, and the server
    // may close it under a write: that must be a failed write, not the end
    // of the process.
    static std::once_flag ignored;
    // The signal's disposition belongs to the whole process, so setting it once serves every later
    // client.
    std::call_once(ignored, [] { std::signal(SIGPIPE, SIG_IGN); });
    mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    // A patience of zero would switch the time-outs off, as the socket options read zero as
    // waiting without limit.
    timeval wait{patience.count(), 0};
    setsockopt(mSocket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(mSocket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("the raw client cannot connect");
    // A client context verifies no certificate by default, so a self-signed one is accepted.
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_min_proto_version(context, TLS1_3_VERSION);
    SSL* ssl = SSL_new(context);
    SSL_set_fd(ssl, mSocket);
    mContext = context;
    mSsl = ssl;
    if (SSL_connect(ssl) != 1)
        throw std::runtime_error("the raw client's TLS handshake failed");
}

cRawTlsClient::~cRawTlsClient() {
    SSL_free(static_cast<SSL*>(mSsl));
    SSL_CTX_free(static_cast<SSL_CTX*>(mContext));
    // SSL_set_fd leaves closing the descriptor to its owner, hence the close here, unless vanish
    // has done it.
    if (mSocket >= 0)
        ::close(mSocket);
}

bool cRawTlsClient::writeBytes(std::span<const unsigned char> bytes) {
    // Empty input counts as written without reaching SSL_write, whose behaviour for zero bytes is
    // undefined.
    return bytes.empty() || SSL_write(static_cast<SSL*>(mSsl), bytes.data(), static_cast<int>(bytes.size())) ==
                                static_cast<int>(bytes.size());
}

bool cRawTlsClient::writeMessage(std::span<const unsigned char> message) {
    // The length counts the kind byte too: "hi" goes out as 0, 0, 0, 3, 5, 'h', 'i'.
    const auto length = static_cast<std::uint32_t>(message.size() + 1);
    std::vector<unsigned char> frame{static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
                                     static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length), 5};
    frame.insert(frame.end(), message.begin(), message.end());
    return writeBytes(frame);
}

std::optional<std::vector<unsigned char>> cRawTlsClient::readFrame() {
    const auto readExactly = [this](unsigned char* into, std::size_t count) {
        std::size_t done = 0;
        // SSL_read may give fewer bytes than asked for, at most one record's worth, so it is
        // repeated until the count is reached.
        while (done < count) {
            const int got = SSL_read(static_cast<SSL*>(mSsl), into + done, static_cast<int>(count - done));
            if (got <= 0) {
                mTimedOut = SSL_get_error(static_cast<SSL*>(mSsl), got) == SSL_ERROR_SYSCALL &&
                            (errno == EAGAIN || errno == EWOULDBLOCK);
                return false;
            }
            done += static_cast<std::size_t>(got);
        }
        return true;
    };
    unsigned char header[4];
    if (!readExactly(header, 4))
        return std::nullopt;
    const std::uint32_t length = (std::uint32_t{header[0]} << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
    // Tested before the buffer is allocated, so an announced length above 1 MiB costs no memory. A
    // length of 0 passes and gives an empty frame, so callers must check the size before reading
    // the kind.
    if (length > (1u << 20))
        return std::nullopt;
    std::vector<unsigned char> frame(length);
    if (!readExactly(frame.data(), length))
        return std::nullopt;
    return frame;
}

bool cRawTlsClient::handshake(std::span<const unsigned char> password) {
    const auto serverHello = readFrame();
    if (!serverHello || serverHello->size() != 3 || (*serverHello)[0] != 1)
        return false;
    std::vector<unsigned char> hello{0, 0, 0, 0, 2, 1, 0, 0, 0, 0};
    // The length covers kind, version, four clock bytes and the password: 6 + 4 = 10 for a
    // password of four bytes. Only the lowest length byte is filled in, so the password may have
    // at most 249 bytes.
    hello[3] = static_cast<unsigned char>(6 + password.size());
    hello.insert(hello.end(), password.begin(), password.end());
    const auto accept = writeBytes(hello) ? readFrame() : std::nullopt;
    // An acceptance has 1 + 4 + 2 + 4 = 11 bytes: kind, address, port and clock. A refusal has
    // another kind and gives false.
    return accept && accept->size() == 11 && (*accept)[0] == 3;
}

sSystemAddress cRawTlsClient::localAddress() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length);
    // getsockname fills both fields in network order, which is how sSystemAddress keeps them, so
    // nothing is converted.
    return {address.sin_addr.s_addr, address.sin_port};
}

void cRawTlsClient::vanish() {
    ::close(mSocket);
    // Keeps the destructor from closing this number again, which by then may belong to another
    // descriptor.
    mSocket = -1;
}

}  // namespace host::p2p_testing
