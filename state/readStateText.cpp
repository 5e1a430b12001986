/*
 * Turns outside text into a state in three steps, a size check, a JSON parse and the state reader,
 * and puts the origin in front of the message when one of them refuses.
 */
#include "state/readStateText.h"

#include "state/cState.h"

#include "core/cExceptionBase.h"
#include "host/text/Json.h"

#include <string>

namespace Lumivor {

std::shared_ptr<cState> readStateText(std::string_view text, const zemCore::cString& origin) {
    // A state is some KiB; a parser would take many times a larger text.
    if (text.size() > largestStateText)
        throw zemCore::cExceptionBase(origin + u": " +
                                      zemCore::cString::format("State document of %zu bytes is over the 16 MiB a state may have",
                                                               text.size()));
    std::string error;
    const json11::Json document = json11::Json::parse(std::string(text), error);
    // json11 reports a syntax error through this string and does not throw, so it is tested before
    // the document is used.
    if (!error.empty()) throw zemCore::cExceptionBase(origin + u": " + zemCore::cString(error));
    try {
        return cState::constructFromJson(document);
    } catch (const zemCore::cExceptionBase& failure) {
        throw zemCore::cExceptionBase(origin + u": " + failure.message);
    }
}

}  // namespace Lumivor
