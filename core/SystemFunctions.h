#pragma once

#include "core/text/cString.h"

#include <cstdint>
#include <regex>

namespace zemCore {

// A new string of the NUL-terminated UTF-8 text, which must not be null.
cString makeString(const char* utf8);

// The machine's physical memory in bytes; 0 when it cannot be learnt.
std::uint64_t totalPhysicalMemory();

// A new random UUID as 36 characters: groups of 8, 4, 4, 4 and 12 upper-case
// hexadecimal digits joined by "-", no braces. The empty text when no random
// bytes can be had.
cString newUUIDString();

// Plays an alert sound: kind 0 the information sound, 1 the warning sound,
// -1 the simple beep; any other kind plays nothing.
void messageBeep(std::int32_t kind);

// Suspends the calling thread for at least that long.
void sleepMilliseconds(std::uint32_t milliseconds);

// Whether a debugger is attached to the process now.
bool isDebuggerPresent();

// Two line-break tags with only white space between them ("<br>\s*<br>",
// ECMAScript grammar), where text turned into HTML starts a new paragraph.
// A new expression at every call.
std::regex doubleBreakPattern();

}  // namespace zemCore
