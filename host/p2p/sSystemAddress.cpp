/*
 * Converts addresses and ports between host order and the network order they are stored in, and
 * prints them.
 */
#include "host/p2p/sSystemAddress.h"

#include <arpa/inet.h>

namespace host {

sSystemAddress sSystemAddress::fromHostOrder(std::uint32_t address, std::uint16_t port) {
    return {htonl(address), htons(port)};
}

std::uint32_t sSystemAddress::getAddressHostOrder() const { return ntohl(binaryAddress); }

std::uint16_t sSystemAddress::getPortHostOrder() const { return ntohs(port); }

std::string sSystemAddress::toString() const {
    if (isUnassigned())
        return "UNASSIGNED_SYSTEM_ADDRESS";
    // In host order the first part is the top byte: 0x7f000001 gives 127, 0, 0 and 1.
    const std::uint32_t a = getAddressHostOrder();
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 0xff) + "." + std::to_string((a >> 8) & 0xff) +
           "." + std::to_string(a & 0xff) + "|" + std::to_string(getPortHostOrder());
}

}  // namespace host
