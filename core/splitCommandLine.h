#pragma once

#include "core/text/cString.h"

#include <vector>

namespace zemCore {

// The arguments of a command line. First every pair of backslashes becomes
// one (left to right, pairs do not overlap); then a walk over the text: a
// double quote right after a backslash replaces that backslash with a
// literal double quote, any other double quote opens or closes quoted text
// and is dropped, a blank (U+0020) outside quotes ends the argument, and
// everything else, tabs and blanks inside quotes included, is kept. An
// argument that ends loses its leading blanks and is dropped when nothing is
// left. "After a backslash" reads the text as it stands after the halving,
// whatever the walk did with that backslash. Pure; any thread.
[[nodiscard]] std::vector<cString> splitCommandLine(const cString& commandLine);

}  // namespace zemCore
