#pragma once

#include "host/browser/CefTypes.h"

#include <string>
#include <vector>

namespace host {

// A page the fake browser shows for an address.
struct sFakePage {
    std::string title;
    // The addresses of the page's embedded frames, loaded in order after the
    // page itself.
    std::vector<std::string> subFrames;
    int httpStatus = 200;
    // Not ERR_NONE: the load fails with it.
    ErrorCode errorCode = ERR_NONE;
    // Not ERR_NONE: the server's certificate is refused with it.
    ErrorCode certificateError = ERR_NONE;
    std::string source;
};

}  // namespace host
