/*
 * Holds the one installed browser runtime; installing replaces the previous one, and callers share
 * ownership of the runtime they are given.
 */
#include "platform/win32/cBrowserRuntime.h"

#include <utility>

namespace zemUI {
namespace {

std::shared_ptr<cBrowserRuntime>& installedRuntime() {
    static std::shared_ptr<cBrowserRuntime> runtime;
    return runtime;
}

}  // namespace

void installBrowserRuntime(std::shared_ptr<cBrowserRuntime> runtime) {
    installedRuntime() = std::move(runtime);
}

std::shared_ptr<cBrowserRuntime> getBrowserRuntime() {
    return installedRuntime();
}

}  // namespace zemUI
