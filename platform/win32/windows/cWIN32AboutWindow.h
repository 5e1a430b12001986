#pragma once

#include "platform/win32/windows/cWIN32Window.h"

#include "ui/windows/cAboutWindow.h"
#include "ui/windows/cNativeAboutWindow.h"

#include <memory>

namespace zemUI {

// The window system's peer of an about window: a borderless popup that asks
// its window to dismiss itself when it loses the activation while
// hideOnDeactivate is set, and shows in the taskbar or, as a tool window,
// not. Owned by its window; main thread only.
class cWIN32AboutWindow : public cWIN32Window, public cNativeAboutWindow {
public:
    explicit cWIN32AboutWindow(std::shared_ptr<cAboutWindow> about);
    ~cWIN32AboutWindow() override;

    void enableWindow() override;
    void setShownInTaskbar(bool shown) override;

protected:
    // "ZEM_cAboutWindow".
    sWindowClass getWindowClass() const override;
    unsigned getWindowStyle() const override;
    unsigned getExtendedWindowStyle() const override;
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;

private:
    std::shared_ptr<cAboutWindow> getAbout() const;

    bool mShownInTaskbar = true;
};

}  // namespace zemUI
