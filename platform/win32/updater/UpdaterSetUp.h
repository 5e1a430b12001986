#pragma once

namespace zemUI {

class cUIApplication;

// The updater prepared once per run from the UI application's settings:
// unless updates are disabled (a suppressed information record "Updates
// Disabled" then, and nothing else), the registry path
// "Software\Korvane\<name>\WinSparkle", the feed (the application's
// address, else the built-in "APPCAST" "FeedURL" resource) with "?os=" and
// the system's version, reported as a suppressed "Update URL: " record, the
// automatic checks, the start and, when forced, a check whatever the last
// one's time. Main thread.
void setUpUpdater(cUIApplication& application);

}  // namespace zemUI
