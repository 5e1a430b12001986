#pragma once

#include "host/http/http.h"

#include <string_view>

namespace host::detail {

// Reads the lines of the response heads that one exchange receives, interim
// answers and followed redirects included, and tells which head is the
// final response. Lines come from the peer: nothing in them is trusted. One
// per exchange, on the thread that performs it.
class cResponseHeadParser {
public:
    // One line of a head, with or without its line break. A status line
    // starts a head and the empty line ends it. True when the line ended the
    // final response, which response() then holds: not an interim (1xx)
    // answer and not a redirect that the transfer follows.
    [[nodiscard]] bool addLine(std::string_view line);

    [[nodiscard]] const sTransferResponse& response() const { return mBuilding; }

private:
    sTransferResponse mBuilding;
};

}  // namespace host::detail
