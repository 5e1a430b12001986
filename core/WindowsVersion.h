#pragma once

#include "core/text/cString.h"

#include <cstdint>

namespace zemCore {

// The program picks between old and new Windows interfaces by these tests.
// The platform layer offers those of Windows 10, so the tests answer as
// Windows 10.0 does: getWindowsVersion is 12.

// Whether the running Windows is at least major.minor, any service pack.
bool isWindowsVersionOrGreater(std::uint16_t major, std::uint16_t minor);

// The version code: 12 for Windows 10.0 and later, 11 for 6.3, 10 for 6.2,
// 9 for 6.1, 8 for 6.0, 6 for 5.1 (there is no 7), and 0 for anything older.
// A code found is kept; 0 is worked out again at the next call.
std::int32_t getWindowsVersion();
// Makes getWindowsVersion answer `code`, for tests of the paths of older
// systems; 0 works it out again.
void setWindowsVersion(std::int32_t code);

// The running system's version as "major.minor.build", unsigned decimals:
// here the kernel release, such as "6.1.0". The empty text when it cannot be
// read.
cString osVersionText();

}  // namespace zemCore
