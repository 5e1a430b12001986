/*
 * Gives an about window its native popup and keeps the taskbar choice and the dismissal on
 * deactivation in step with it. The taskbar flag is read from the about window at construction,
 * goes into the extended style when a native window is made, and is changed on a live window
 * through the same style bit.
 */
#include "platform/win32/windows/cWIN32AboutWindow.h"

#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/gdi/gdi.h"
#include "host/window/windows.h"

#include <utility>

namespace zemUI {

cWIN32AboutWindow::cWIN32AboutWindow(std::shared_ptr<cAboutWindow> about)
    : cWIN32Window(about), mShownInTaskbar(about ? about->isShowInTaskbar() : true) {}

cWIN32AboutWindow::~cWIN32AboutWindow() = default;

std::shared_ptr<cAboutWindow> cWIN32AboutWindow::getAbout() const {
    // Made from a cAboutWindow: its component is one.
    return std::static_pointer_cast<cAboutWindow>(getComponent());
}

cWIN32Component::sWindowClass cWIN32AboutWindow::getWindowClass() const {
    return {.name = u"ZEM_cAboutWindow",
            .style = 0,
            .windowBytes = 8,
            .background = static_cast<std::uintptr_t>(host::COLOR_3DFACE + 1),
            .icon = kProgramIcon,
            .smallIcon = kProgramIcon};
}

unsigned cWIN32AboutWindow::getWindowStyle() const {
    return host::WS_POPUP | host::WS_CLIPSIBLINGS | host::WS_CLIPCHILDREN;
}

unsigned cWIN32AboutWindow::getExtendedWindowStyle() const {
    return host::WS_EX_NOPARENTNOTIFY | (mShownInTaskbar ? 0u : host::WS_EX_TOOLWINDOW);
}

void cWIN32AboutWindow::enableWindow() {
    if (getNativeWindow())
        host::enableWindow(getNativeWindow(), true);
}

void cWIN32AboutWindow::setShownInTaskbar(bool shown) {
    // Stored before the handle is checked, so that a choice made without a window still reaches
    // the next one through getExtendedWindowStyle.
    mShownInTaskbar = shown;
    const host::HWND handle = getNativeWindow();
    if (!handle)
        return;
    auto style = static_cast<host::DWORD>(host::getWindowLongPtr(handle, host::GWL_EXSTYLE));
    style = shown ? style & ~host::WS_EX_TOOLWINDOW : style | host::WS_EX_TOOLWINDOW;
    host::setWindowLongPtr(handle, host::GWL_EXSTYLE, static_cast<host::LONG_PTR>(style));
}

void cWIN32AboutWindow::bringToFront() {
    cWIN32Window::bringToFront();
}

// The high word of wParam is nonzero for a minimised window, so comparing the whole value with
// WA_INACTIVE lets only a plain deactivation through. The message still goes on to the base class
// after the dismissal.
bool cWIN32AboutWindow::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                      host::LRESULT& result) {
    // Deactivated, and not by being minimised.
    if (message == host::WM_ACTIVATE && wParam == host::WA_INACTIVE)
        if (auto about = getAbout(); about && about->isHideOnDeactivate())
            about->dismiss();
    return cWIN32Window::handleMessage(message, wParam, lParam, result);
}

}  // namespace zemUI
