#pragma once

#include "host/window/handles.h"

namespace zemUI {

// Anything that can name the native window that shows it; null while there
// is none.
class cNativeHandleAccessor {
public:
    virtual ~cNativeHandleAccessor() = default;
    virtual host::HWND getNativeHandle() const = 0;
};

}  // namespace zemUI
