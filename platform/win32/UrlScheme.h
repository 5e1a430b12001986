#pragma once

#include "core/text/cString.h"

#include <optional>
#include <string>

// The program's URL scheme for the current user: the registry's keys under
// "SOFTWARE\Classes\<scheme>", and the desktop entry that lets a link in a
// browser reach the program on this desktop,
// "$XDG_DATA_HOME/applications/lumivor-<scheme>.desktop", made the default
// handler of "x-scheme-handler/<scheme>" with xdg-mime where it is on the
// path. The link reaches the program as the one argument after "-url": its
// text cannot change the command line. Main thread.
namespace zemUI {

// True only when the registry's open command and the desktop entry's Exec
// both name `executable`.
[[nodiscard]] bool isURLSchemeRegisteredHere(const zemCore::cString& scheme, const std::string& executable);
// Writes the registry's keys and the desktop entry for `executable`. A
// scheme that is not one by the URI syntax (a letter, then letters, digits,
// "+", "-" and ".") is not registered.
void registerURLScheme(const zemCore::cString& scheme, const zemCore::cString& description,
                       const std::string& executable);

// The desktop entry's text for the executable; empty for a path that no
// entry can hold (a line break in it).
[[nodiscard]] std::string desktopEntryText(const zemCore::cString& scheme, const zemCore::cString& name,
                                           const std::string& executable);
// The program an Exec value starts: its first argument, unquoted by the
// Desktop Entry rules; empty when it cannot be read.
[[nodiscard]] std::optional<std::string> desktopExecProgram(const std::string& exec);

}  // namespace zemUI
