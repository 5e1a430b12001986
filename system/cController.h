#pragma once

#include "core/EventBase.h"

namespace zemUtilities {

// The common base of input controllers: something that can be switched on and
// off and tells its listeners when that changes. Controllers derive from it
// virtually, so a controller that is several kinds at once has one flag.
// Used on the main thread, like the input it handles.
class cController {
public:
    // Fired with the new flag on every real change.
    zemCore::EventBase<bool> enabledEvent;

    cController() = default;
    virtual ~cController() = default;

    // An equal value changes nothing and fires nothing.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }

private:
    bool mEnabled = true;
};

}  // namespace zemUtilities
