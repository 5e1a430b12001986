#pragma once

#include "host/browser/CefBase.h"

namespace zemCore {

// The counted base of the program's browser clients.
class CefHandlerBase : public virtual CefBaseRefCounted {
protected:
    ~CefHandlerBase() override = default;
};

}  // namespace zemCore
