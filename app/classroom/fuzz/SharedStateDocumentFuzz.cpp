// Runs any bytes through the reading of the share service's reply to a
// state's fetch, as the shared-state manager's worker reads it: a reply of
// the state media type and one of another type, into a new state each. A
// state that reads as content is written out again and read back, which
// must give content once more. A crash, a sanitizer report or a broken
// invariant is a fault.

#include "app/classroom/cSharedStateManagerDesktop.h"

#include "state/cState.h"
#include "core/cExceptionBase.h"

#include "host/text/Json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Lumivor::cSharedStateManagerDesktop;
    using Lumivor::SharedStateLoadError;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    auto other = std::make_shared<Lumivor::cState>();
    if (cSharedStateManagerDesktop::readStateReply(false, body, *other) == SharedStateLoadError::None) std::abort();
    auto state = std::make_shared<Lumivor::cState>();
    if (cSharedStateManagerDesktop::readStateReply(true, body, *state) != SharedStateLoadError::None) return 0;
    try {
        const json11::Json written = state->toJson(Lumivor::StateType::All);
        auto again = std::make_shared<Lumivor::cState>();
        if (cSharedStateManagerDesktop::readStateReply(true, written.dump(), *again) != SharedStateLoadError::None)
            std::abort();
    } catch (const zemCore::cExceptionBase&) {
    }
    return 0;
}
