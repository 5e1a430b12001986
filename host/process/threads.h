#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// The system-wide id of a thread: unique among running threads, 0 is never a
// thread. An id may be given to a new thread after its owner has ended.
using ThreadId = std::uint32_t;

[[nodiscard]] ThreadId currentThreadId();

// Names the calling thread (UTF-8) for debuggers and process tools. The system
// keeps at most 15 bytes of it, cut at a character boundary; the full name is
// kept here and read with threadName. The name is forgotten when the thread ends.
void setCurrentThreadName(std::string_view name);

// The full name given to a running thread, or an empty text when it has none.
[[nodiscard]] std::string threadName(ThreadId id);

}  // namespace host
