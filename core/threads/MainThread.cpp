#include "core/threads/MainThread.h"

#include "core/threads/detail/cMainThreadRecord.h"

namespace zemCore {
namespace {

// Made on first use, so that a static constructor that asks finds it.
detail::cMainThreadRecord& mainThread() {
    static detail::cMainThreadRecord record;
    return record;
}

}  // namespace

void recordMainThread() {
    mainThread().record();
}

bool isMainThread() {
    return mainThread().isCurrent();
}

}  // namespace zemCore
