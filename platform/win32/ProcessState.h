#pragma once

#include <atomic>
#include <cstdint>

namespace zemUI {

// What the process entry and the message loop tell each other. Set on the
// main thread; read anywhere.
struct sProcessState {
    // "-display-exception-dialogs" was given: a failure that ends the loop
    // is shown to the user.
    std::atomic<bool> displayExceptionDialogs{false};
    // The browser runtime was initialised, and then shut down.
    std::atomic<bool> browserInitialized{false};
    std::atomic<bool> browserShutDown{false};
};

sProcessState& processState();

// The process's exit code for an exit status of the application, and the
// code of the quit message that ends the program with that status: 1 and 4
// give 0, 2 gives 1, 3 gives 2, anything else -1.
constexpr std::int32_t exitCodeForStatus(std::int32_t status) {
    switch (status) {
    case 1:
    case 4:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return -1;
    }
}

// Ends the main thread's loop with the code of the application's exit
// status (1 without an application). Main thread.
void postQuitForExitStatus();

// Shuts the browser runtime down when it was initialised and is not shut
// down yet. Main thread.
void shutDownBrowserRuntime();

}  // namespace zemUI
