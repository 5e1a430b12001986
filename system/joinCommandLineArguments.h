#pragma once

#include "core/text/cString.h"

#include <vector>

namespace zemIO {

// The arguments as the text that follows the program on a Windows command
// line, each read back unchanged by the Windows rule for splitting one
// (CommandLineToArgvW): an argument holding a blank stands between double
// quotes; a double quote inside gets a backslash, and the backslashes right
// before it are doubled, as are those at the end of a quoted argument; every
// other backslash stays single, so C:\dir stays C:\dir. Each argument is
// preceded by one blank, so the text begins with a blank; an empty argument
// adds only its blank, and the empty list gives the empty text. Programs
// here receive their arguments as a list and never need this text.
[[nodiscard]] zemCore::cString joinCommandLineArguments(const std::vector<zemCore::cString>& arguments);

}  // namespace zemIO
