#include "host/http/detail/cResponseHeadParser.h"

namespace host::detail {

namespace {

// Line breaks go at both ends: a bare CR that a peer puts before a value
// must not reach the callers, which may write the value out again.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Whether the library goes on to the answer's Location (every 3xx answer
// with one but "304 Not Modified"), so that it is not the final response.
// A Location without an address is no redirect to the library either.
bool followedRedirect(const sTransferResponse& response) {
    if (response.status < 300 || response.status >= 400 || response.status == 304)
        return false;
    const auto location = response.field("location");
    return location && !location->empty();
}

}  // namespace

bool cResponseHeadParser::addLine(std::string_view line) {
    if (line.starts_with("HTTP/")) {
        mBuilding = {};
        const auto space = line.find(' ');
        if (space != std::string_view::npos) {
            std::string_view rest = line.substr(space + 1);
            int status = 0;
            std::size_t digits = 0;
            while (digits < rest.size() && digits < 3 && rest[digits] >= '0' && rest[digits] <= '9')
                status = status * 10 + (rest[digits++] - '0');
            mBuilding.status = status;
            mBuilding.reason = std::string(trimmed(rest.substr(digits)));
        }
        return false;
    }
    if (trimmed(line).empty()) {
        // Interim answers and the redirects the library follows come before
        // the final response.
        return mBuilding.status >= 200 && !followedRedirect(mBuilding);
    }
    const auto colon = line.find(':');
    if (colon != std::string_view::npos)
        mBuilding.headers.push_back(
            {std::string(trimmed(line.substr(0, colon))), std::string(trimmed(line.substr(colon + 1)))});
    return false;
}

}  // namespace host::detail
