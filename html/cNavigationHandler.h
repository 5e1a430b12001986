#pragma once

#include "core/EventBase.h"

namespace zemUI {

// Back, forward and reload of an HTML pane, with whether back and forward
// can go now. The pane's peer implements it; the browser client publishes
// the two flags, firing an event only when a value changes. Main thread.
class cNavigationHandler {
public:
    cNavigationHandler() = default;
    cNavigationHandler(const cNavigationHandler&) = delete;
    cNavigationHandler& operator=(const cNavigationHandler&) = delete;
    virtual ~cNavigationHandler() = default;

    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void reload(bool ignoreCache) = 0;

    bool canGoBack() const { return mCanGoBack; }
    bool canGoForward() const { return mCanGoForward; }
    void setCanGoBack(bool canGoBack);
    void setCanGoForward(bool canGoForward);

    zemCore::EventBase<bool> canGoBackChanged;
    zemCore::EventBase<bool> canGoForwardChanged;

private:
    bool mCanGoBack = false;
    bool mCanGoForward = false;
};

}  // namespace zemUI
