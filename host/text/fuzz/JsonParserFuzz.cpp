// Parses any bytes as JSON, with and without comments. A crash, a sanitizer
// report, a compact text that does not parse again, or one that is no fixed
// point once parsed again, is a fault; a refusal must come with a
// description of what is wrong. (The first round may change a value: a double
// beyond the finite range is written as null, a double -0 comes back as the
// int 0.)

#include "host/text/Json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto strategy : {json11::JsonParse::STANDARD, json11::JsonParse::COMMENTS}) {
        std::string error;
        const json11::Json value = json11::Json::parse(text, error, strategy);
        if (!error.empty()) {
            if (!value.is_null()) std::abort();
            continue;
        }
        const std::string compact = value.dump();
        std::string againError;
        const json11::Json again = json11::Json::parse(compact, againError);
        if (!againError.empty()) std::abort();
        std::string thirdError;
        if (json11::Json::parse(again.dump(), thirdError).dump() != again.dump()) std::abort();
        std::string indented;
        std::int32_t indent = 0, step = 2;
        value.dumpIndented(indented, indent, step);
        if (indent != 0) std::abort();
    }
    return 0;
}
