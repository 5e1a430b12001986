#pragma once

#include "core/cExceptionBase.h"
#include "core/text/cString.h"
#include "host/gfx/d3dcommon.h"

namespace zemGraphics {

// Throws the message (one "%08X" for the result) when the call failed.
inline void throwIfFailed(host::HRESULT result, const char* message) {
    if (host::FAILED(result))
        throw zemCore::cExceptionBase(zemCore::cString::format(message, static_cast<unsigned>(result)));
}

}  // namespace zemGraphics
