#pragma once

#include "host/p2p/cPeer.h"
#include "host/p2p/testing/cRawTlsClient.h"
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

}  // namespace host::p2p_testing
