#pragma once

#include "ui/menus/cMenuContainer.h"

namespace zemUI {

class cWindow;

// The menu bar of one window. The window sets itself here when it takes the
// bar and clears itself when it drops it; the bar then takes the window's
// displayable flag.
class cMenuBar : public cMenuContainer {
public:
    cMenuBar() = default;
    ~cMenuBar() override;

    EventBase<cWindow*> windowChanged;

    std::shared_ptr<cMenuPeer> createPeer() override;

    // Not owned: the window owns the bar. Only the window calls this.
    void setWindow(cWindow* window);
    cWindow* getWindow() const { return mWindow; }

    // Set by the application; the toolkit keeps it without reading it.
    void setPresentationValue(int value) { mPresentationValue = value; }
    int getPresentationValue() const { return mPresentationValue; }

private:
    cWindow* mWindow = nullptr;
    int mPresentationValue = 1;
};

}  // namespace zemUI
