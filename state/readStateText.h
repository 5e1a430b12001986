#pragma once

#include "core/text/cString.h"

#include <memory>
#include <string_view>

namespace Lumivor {

class cState;

// The one place where outside text (a bookmark file, a pack entry, the web
// service, a classroom update) becomes a state. Throws cExceptionBase
// "<origin>: " followed by the parser's description for text that is not
// JSON, and "<origin>: " followed by the state reader's message for a
// document the reader refuses. The identifier and the thumbnail are kept as
// the text gave them: whoever makes file names of them checks them.
[[nodiscard]] std::shared_ptr<cState> readStateText(std::string_view text, const zemCore::cString& origin);

}  // namespace Lumivor
