#pragma once

#include <string>

namespace host {

// The system's text for an error number (an errno value), in the language of
// the process's message locale; the empty text for a number the system does
// not know. Never fails.
[[nodiscard]] std::string systemErrorText(int code);

}  // namespace host
