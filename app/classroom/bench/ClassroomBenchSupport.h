#pragma once

#include "host/p2p/cPeer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace zemVolumeApp::classroom_bench {

// A port no socket holds at the moment.
inline std::uint16_t freePort() {
    host::cPeer probe;
    if (!probe.startup(1, 0, "127.0.0.1")) throw std::runtime_error("no port");
    const std::uint16_t port = probe.getBoundAddress().getPortHostOrder();
    probe.shutdown(std::chrono::milliseconds(0));
    return port;
}

// The value below which the fraction of the values lies; 0 for none.
inline double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())))];
}

}  // namespace zemVolumeApp::classroom_bench
