/*
 * Scans resource text line by line for the first Xft.dpi entry and turns its value into a whole
 * DPI.
 */
#include "host/window/x11/x11Resources.h"

#include <charconv>
#include <cmath>

namespace host::x11 {

namespace {

constexpr UINT kDefaultDpi = 96;

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // The '\r' is dropped at the end, so a value before "\r\n" still parses.
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

UINT dpiOfResources(std::string_view resources) {
    while (!resources.empty()) {
        const auto end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        // Advances before the line is examined, so that the continue below cannot repeat it.
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || trimmed(line.substr(0, colon)) != "Xft.dpi")
            continue;
        const std::string_view value = trimmed(line.substr(colon + 1));
        double dpi = 0;
        const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), dpi);
        // The whole value must parse, so "96x" is refused, and the negated range test also refuses
        // NaN. A bad value ends the search: later lines are not tried.
        if (error != std::errc{} || rest != value.data() + value.size() || !(dpi >= 1 && dpi <= 10000))
            return kDefaultDpi;
        return static_cast<UINT>(std::lround(dpi));
    }
    return kDefaultDpi;
}

}  // namespace host::x11
