/*
 * Keeps pending faults in one map keyed by call name: failNextGfxCall writes an entry, and
 * takeFault looks up the call's own name, then the empty name, counts down its skips, and at last
 * removes the entry and returns its result.
 */
#include "host/gfx/gfxFaults.h"

#include "host/gfx/detail/faults.h"

#include <map>
#include <string>

namespace host {

namespace {

struct sFault {
    HRESULT result;
    unsigned callsToSkip;
};

std::map<std::string, sFault, std::less<>>& faults() {
    static std::map<std::string, sFault, std::less<>> theFaults;
    return theFaults;
}

}  // namespace

void failNextGfxCall(std::string_view call, HRESULT result, unsigned callsToSkip) {
    faults().insert_or_assign(std::string(call), sFault{result, callsToSkip});
}

void clearGfxFaults() {
    faults().clear();
}

std::optional<HRESULT> gfx::takeFault(std::string_view call) {
    auto found = faults().find(call);
    if (found == faults().end())
        found = faults().find(std::string_view{});
    if (found == faults().end())
        return std::nullopt;
    // With callsToSkip 2, two calls get nullopt and the third takes the fault.
    if (found->second.callsToSkip > 0) {
        --found->second.callsToSkip;
        return std::nullopt;
    }
    HRESULT result = found->second.result;
    faults().erase(found);
    return result;
}

}  // namespace host
