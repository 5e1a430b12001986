#pragma once

#include <cstdarg>
#include <cstddef>

namespace host {

// vsnprintf and snprintf in the "C" conventions (a point as decimal separator,
// no grouping) whatever locale the process or the calling thread has set.
// Same results as the C library's functions: the length the text needs
// without its terminator, negative for a bad format.
int vformatClassic(char* buffer, std::size_t size, const char* format, std::va_list args);
[[gnu::format(printf, 3, 4)]] int formatClassic(char* buffer, std::size_t size, const char* format, ...);

}  // namespace host
