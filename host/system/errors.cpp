#include "host/system/errors.h"

#include <string.h>

namespace host {

std::string systemErrorText(int code) {
    // strerror_r answers "Unknown error N" (translated in other message
    // locales) for numbers it does not know, so the text itself cannot tell;
    // the system has a symbolic name exactly for the numbers it knows.
    if (strerrorname_np(code) == nullptr)
        return {};
    char buffer[256];
    return strerror_r(code, buffer, sizeof(buffer));
}

}  // namespace host
