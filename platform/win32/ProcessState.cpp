/*
 * Holds the flags that the whole process shares, and uses them to shut the browser runtime down at
 * most once.
 */
#include "platform/win32/ProcessState.h"

#include "platform/win32/cBrowserRuntime.h"

#include "core/cApplication.h"

#include "host/window/messages.h"

namespace zemUI {

sProcessState& processState() {
    // Never destroyed: the flags are read until the process ends.
    static auto* state = new sProcessState;
    return *state;
}

void postQuitForExitStatus() {
    const auto* application = zemCore::cApplication::instance();
    host::postQuitMessage(exitCodeForStatus(application != nullptr ? application->exitStatus() : 1));
}

void shutDownBrowserRuntime() {
    auto& state = processState();
    // The exchange marks the shut-down before it begins, so a repeated call, such as WinMain's
    // last one, returns here.
    if (!state.browserInitialized || state.browserShutDown.exchange(true)) return;
    if (const auto runtime = getBrowserRuntime()) runtime->shutdown();
}

}  // namespace zemUI
