#pragma once

#include "host/p2p/cPeer.h"
#include "host/time/clock.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace host::p2p_testing {

using namespace std::chrono_literals;

// A fresh P-256 key pair as the peer takes it, made for each test so that no
// key is kept in the tree.
struct sTestKeys {
    std::vector<unsigned char> publicKey;   // X then Y
    std::vector<unsigned char> privateKey;  // the scalar
    static sTestKeys make();
};

// Another clock's time moved by a fixed offset: peers on one machine whose
// clocks differ.
class cOffsetClock final : public cClock {
public:
    cOffsetClock(std::shared_ptr<const cClock> base, Duration offset) : mBase(std::move(base)), mOffset(offset) {}
    [[nodiscard]] TimePoint now() const override { return mBase->now() + mOffset; }
    [[nodiscard]] std::shared_ptr<void> watchMoves(std::function<void()> listener) const override {
        return mBase->watchMoves(std::move(listener));
    }

private:
    std::shared_ptr<const cClock> mBase;
    Duration mOffset;
};

// A guard against hanging, never a delay that a test relies on.
inline constexpr auto kPatience = 20s;

// A started server on 127.0.0.1 at a free port.
std::unique_ptr<cPeer> startServer(std::shared_ptr<const cClock> clock, std::uint32_t maxIncoming = 8);
// A started client (any port).
std::unique_ptr<cPeer> startClient(std::shared_ptr<const cClock> clock);

// The first byte of the next packet within kPatience; nothing when none came.
std::optional<std::uint8_t> nextNotice(cPeer& peer, sSystemAddress* from = nullptr);

// A port on 127.0.0.1 where nothing listens (bound once, then closed).
std::uint16_t closedPort();

// A TLS client written against the frames by hand, to do what cPeer never
// does: stop mid-frame, announce hostile lengths, go silent. Blocking, with
// kPatience as the socket's time-outs.
class cRawTlsClient {
public:
    explicit cRawTlsClient(std::uint16_t port);
    ~cRawTlsClient();
    cRawTlsClient(const cRawTlsClient&) = delete;
    cRawTlsClient& operator=(const cRawTlsClient&) = delete;

    // The server hello, the client hello with the password, the acceptance;
    // false when any step fails.
    bool handshake(std::span<const unsigned char> password = {});
    bool writeBytes(std::span<const unsigned char> bytes);
    // The next frame's kind and body; nothing at the end of the stream or
    // after kPatience (then timedOut()).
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
