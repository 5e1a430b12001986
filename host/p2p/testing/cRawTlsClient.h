#pragma once

#include "host/p2p/sSystemAddress.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace host::p2p_testing {

// A TLS client written against the peer's frames by hand (host/p2p/README.md),
// to do what cPeer never does: stop mid-frame, announce hostile lengths, go
// silent, stop reading. Blocking, with `patience` as the socket's time-outs.
class cRawTlsClient {
public:
    explicit cRawTlsClient(std::uint16_t port, std::chrono::seconds patience = std::chrono::seconds(20));
    ~cRawTlsClient();
    cRawTlsClient(const cRawTlsClient&) = delete;
    cRawTlsClient& operator=(const cRawTlsClient&) = delete;

    // The server hello, the client hello with the password, the acceptance;
    // false when any step fails.
    bool handshake(std::span<const unsigned char> password = {});
    bool writeBytes(std::span<const unsigned char> bytes);
    // One message frame (kind 5) around the bytes.
    bool writeMessage(std::span<const unsigned char> message);
    // The next frame's kind and body; nothing at the end of the stream or
    // after the patience (then timedOut()).
    std::optional<std::vector<unsigned char>> readFrame();
    [[nodiscard]] bool timedOut() const { return mTimedOut; }
    // The address the server sees this client at.
    [[nodiscard]] sSystemAddress localAddress() const;
    // Closes the socket without TLS's close notice: the client vanishes.
    void vanish();

private:
    int mSocket = -1;
    void* mContext = nullptr;
    void* mSsl = nullptr;
    bool mTimedOut = false;
};

}  // namespace host::p2p_testing
