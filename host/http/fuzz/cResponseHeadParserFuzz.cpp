// Feeds any bytes, split into lines as the transfer library hands them over,
// to the parser of HTTP response heads. A crash, a sanitizer report, a
// status outside 0..999 or a field name or value with blanks at its ends is
// a fault.

#include "host/http/detail/cResponseHeadParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool hasOuterBlank(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    return !text.empty() && (blank(text.front()) || blank(text.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    host::detail::cResponseHeadParser parser;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::size_t length = end == std::string_view::npos ? rest.size() : end + 1;
        const bool final = parser.addLine(rest.substr(0, length));
        rest.remove_prefix(length);
        const host::sTransferResponse& response = parser.response();
        if (response.status < 0 || response.status > 999) std::abort();
        if (final && response.status < 200) std::abort();
        for (const host::sHttpField& field : response.headers) {
            if (hasOuterBlank(field.name) || hasOuterBlank(field.value)) std::abort();
        }
        (void)response.field("location");
    }
    return 0;
}
