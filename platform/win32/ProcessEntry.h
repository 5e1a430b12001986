#pragma once

#include "platform/win32/cBrowserRuntime.h"

#include "core/cNativeApplicationBase.h"
#include "core/text/cString.h"

#include <cstdint>
#include <memory>
#include <vector>

// The first code of every process of the program. The executable's main
// hands its arguments to the host (host::setProcessArguments), installs the
// application's factory and the browser side's runtime and maker, and
// returns what WinMain returns. All of it runs on the process's first
// thread, which becomes the main thread.
namespace zemUI {

// The process as a whole: the arguments from the host's command line; a
// browser sub-process (a "type" switch) runs as the runtime says and its
// code is returned at once; otherwise the current locale from "-locale", the
// browser runtime initialised (a failure is logged, shown, and ends the
// process with 1), "-display-exception-dialogs" noted, the program run, the
// runtime shut down when the loop did not. The exit code.
std::int32_t WinMain();

// The command line's arguments (splitCommandLine); one that begins and ends
// with a quote of either kind loses both (one or two characters of quotes
// leave an empty argument).
[[nodiscard]] std::vector<zemCore::cString> commandLineToArguments(const zemCore::cString& commandLine);

// The value of the browser's "type" switch ("--type=renderer"); empty when
// there is none.
[[nodiscard]] zemCore::cString browserProcessType(const std::vector<zemCore::cString>& arguments);

// Makes the value of the first "-locale" followed by another argument the
// current locale, and answers the browser's settings for this process: that
// locale's code (the system's without one), the accept languages, and the
// cache folder "Temp/cef_cache_" + the application's name with "_" for its
// blanks, below the per-user local application data folder (no cache
// folder where that is unknown).
sBrowserSettings makeBrowserSettings(const std::vector<zemCore::cString>& arguments);

// The run on the main thread: the main thread recorded, runApplication, the
// main-thread timers left stopped, the status mapped to the exit code
// (exitCodeForStatus).
std::int32_t runWithArguments(const std::vector<zemCore::cString>& arguments);

// The start folder recorded, the arguments stored in the platform
// application, the single-instance check (1 at once when another instance
// took the arguments), the application's start and, when it answers 1, its
// run. A failure of either is written to the event log (level 2) and shown;
// the status is then the last one stored (2 when the start failed). Then the
// instance mutex released, the application object deleted and then the
// platform application. The exit status.
std::int32_t runApplication(const std::vector<zemCore::cString>& arguments);

// The platform application of the windowed program (cNativeUIApplication).
std::unique_ptr<zemCore::cNativeApplicationBase> createNativeApplication();

}  // namespace zemUI
