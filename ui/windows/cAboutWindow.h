#pragma once

#include "ui/windows/cWindow.h"

#include "core/threads/cThreadBoundary.h"

#include <memory>

namespace zemUI {

// The base of the about and start-up windows: centred on its monitor when
// shown, not resizable, and hidden (not destroyed) when it loses the
// activation while hideOnDeactivate is set. Made with std::make_shared and
// shown by making it displayable or with present. present, dismiss and
// applyTaskbarPresence may be called from any thread: they are carried to
// the main thread and waited for; everything else is main-thread only.
class cAboutWindow : public cWindow {
public:
    cAboutWindow();
    ~cAboutWindow() override;

    std::shared_ptr<cNativeComponent> createPeer() override;

    // Shows the window, in the taskbar or not as showInTaskbar says, and
    // brings it to the front.
    virtual void present();
    // When visible: the native window is enabled again and the window hidden.
    virtual void dismiss();
    // Makes showInTaskbar take effect: a tool window (absent from the
    // taskbar) when it is false, an ordinary window when true.
    virtual void applyTaskbarPresence();

    bool isHideOnDeactivate() const { return mHideOnDeactivate; }
    void setHideOnDeactivate(bool hide) { mHideOnDeactivate = hide; }
    bool isShowInTaskbar() const { return mShowInTaskbar; }
    // Stored only; applyTaskbarPresence makes it take effect.
    void setShowInTaskbar(bool show) { mShowInTaskbar = show; }

private:
    bool mHideOnDeactivate = true;
    bool mShowInTaskbar = true;
    zemCore::cThreadBoundary mBoundary;
};

}  // namespace zemUI
