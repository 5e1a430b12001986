#pragma once

#include "core/text/cString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemUI {

class cBrowserApplication;

// What the process entry asks of the embedded browser runtime.
struct sBrowserSettings {
    // The sandbox stays on: nothing of this program needs it off.
    bool noSandbox = false;
    // The browser runs its own UI thread; the main thread keeps its loop.
    bool multiThreadedMessageLoop = true;
    bool windowlessRenderingEnabled = false;
    // The browser takes no switches of its own from the command line.
    bool commandLineArgumentsDisabled = true;
    // The interface language's code, and the languages pages are asked for
    // in: the code, then "en" unless the code is "en".
    zemCore::cString locale;
    zemCore::cString acceptLanguageList;
    // Both the same folder, as a path of the system.
    zemCore::cString cachePath;
    zemCore::cString rootCachePath;
    // Above every level the browser logs: its logging is off.
    std::int32_t logSeverity = 99;
};

// The embedded browser runtime as the process entry drives it. The same
// executable serves as the browser's sub-processes (renderer, GPU, utility),
// told apart by a "type" switch on their command line. The program's main
// installs the browser side's runtime before it calls WinMain; without one
// the program runs without a browser. Main thread; the runtime runs its own
// UI thread between initialize and shutdown.
class cBrowserRuntime {
public:
    virtual ~cBrowserRuntime() = default;

    // Runs the process as a browser sub-process when its arguments make it
    // one, and answers its exit code then (0 or more); a negative answer
    // means the process is the program itself. The application is the
    // render process's for a renderer, else null.
    virtual std::int32_t executeProcess(const std::vector<zemCore::cString>& arguments,
                                        std::shared_ptr<cBrowserApplication> application) = 0;
    // Starts the runtime for the browser process; false when it cannot.
    virtual bool initialize(const std::vector<zemCore::cString>& arguments, const sBrowserSettings& settings,
                            std::shared_ptr<cBrowserApplication> application) = 0;
    // Once, after a successful initialize, when no browser is open any more.
    virtual void shutdown() = 0;
};

// Null removes it.
void installBrowserRuntime(std::shared_ptr<cBrowserRuntime> runtime);
std::shared_ptr<cBrowserRuntime> getBrowserRuntime();

}  // namespace zemUI
