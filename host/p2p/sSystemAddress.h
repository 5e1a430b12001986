#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// One end of a classroom connection: an IPv4 address and a port, both kept in
// network byte order, as the participants' order reads them.
struct sSystemAddress {
    std::uint32_t binaryAddress = 0xffffffff;  // network byte order
    std::uint16_t port = 0xffff;               // network byte order

    // From an address and a port in host byte order (127.0.0.1 is 0x7f000001).
    [[nodiscard]] static sSystemAddress fromHostOrder(std::uint32_t address, std::uint16_t port);

    [[nodiscard]] std::uint32_t getAddressHostOrder() const;
    [[nodiscard]] std::uint16_t getPortHostOrder() const;

    // The unassigned address: as a send or close target it means every
    // connected system.
    [[nodiscard]] bool isUnassigned() const { return *this == sSystemAddress{}; }

    // "a.b.c.d|port", or "UNASSIGNED_SYSTEM_ADDRESS".
    [[nodiscard]] std::string toString() const;

    friend bool operator==(const sSystemAddress&, const sSystemAddress&) = default;
};

// The unassigned address.
inline constexpr sSystemAddress kUnassignedSystemAddress{};

// A message or notice that arrived, with the address of the system it came
// from or concerns. A notice is one byte, its identifier (cPeer.h), and
// comes from the local transport alone: only it sets `notice`.
struct sPacket {
    sSystemAddress systemAddress;
    std::vector<unsigned char> data;
    bool notice = false;
};

}  // namespace host
