#pragma once

#include "core/text/cString.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace Lumivor {

class cState;

// The longest state document read: states are some KiB.
inline constexpr std::size_t largestStateText = std::size_t{16} << 20;

// The one place where outside text (a bookmark file, a pack entry, the web
// service, a classroom update) becomes a state. Throws cExceptionBase
// "<origin>: " followed by the parser's description for text that is not
// JSON, and "<origin>: " followed by the state reader's message for a
// document the reader refuses; a text over largestStateText bytes is refused
// so before it is parsed. The identifier and the thumbnail are kept as
// the text gave them: whoever makes file names of them checks them.
[[nodiscard]] std::shared_ptr<cState> readStateText(std::string_view text, const zemCore::cString& origin);

}  // namespace Lumivor
