/*
 * Gives json11 the application's conventions: a fixed two-space layout for writing, and exceptions
 * in place of error texts for parsing.
 */
#include "core/text/JsonText.h"

#include "core/cExceptionBase.h"
#include "host/text/JsonParser.h"

#include <cstdint>

namespace zemCore {

std::string dumpJSONPretty(const json11::Json& value) {
    std::string out;
    std::int32_t indent = 0;
    std::int32_t step = 2;
    value.dumpIndented(out, indent, step);
    return out;
}

json11::Json parseJson(const cString& text) {
    if (text.isEmpty()) return json11::Json();
    return parseJsonUtf8(std::string_view(text.utf8(), static_cast<std::size_t>(text.utf8Length())));
}

json11::Json parseJsonUtf8(std::string_view text) {
    if (text.empty()) return json11::Json();
    std::string error;
    json11::Json value = json11::detail::parseJsonText(text, error, json11::JsonParse::COMMENTS);
    // The error text decides, not the value, since the valid text "null" also gives a null value.
    if (!error.empty()) throw cExceptionBase(cString(error));
    return value;
}

}  // namespace zemCore
