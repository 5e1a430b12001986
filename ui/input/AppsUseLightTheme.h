#pragma once

namespace zemUI {

// Whether Windows applications are set to the dark mode, despite the name
// (the native shell's query, kept under the name the shell gives it): the
// DWORD "AppsUseLightTheme" under the current user's
// "Software\Microsoft\Windows\CurrentVersion\Themes\Personalize", read once
// per process. True when the value is 0 or the key cannot be opened; false
// when the value is not 0 or cannot be read (missing, not a DWORD). The
// desktop registry answers 1 (light) until the user sets the value. Any
// thread; the first call reads, later calls answer from the kept result.
bool appsUseLightTheme();

// Drops the kept answer, so that the next call reads the registry again; for
// tests, which switch the registry.
void forgetAppsUseLightTheme();

}  // namespace zemUI
