/*
 * Keeps a frame's native window in step with the frame's full screen, decoration and displayable
 * state, and routes its painting through the paint scheduler and the themed menu bar. The frame's
 * events arrive through connections made in the constructor. A style change follows a fixed path:
 * write the style bits, let the system recompute the window's border area, then update the frame's
 * insets. Entering full screen saves the window placement that leaving it needs.
 */
#include "platform/win32/windows/cWIN32Frame.h"

#include "platform/win32/detail/ThemedMenuBar.h"
#include "platform/win32/menus/cNativeMenuComponent.h"
#include "platform/win32/views/cWIN32PaintScheduler.h"

#include "ui/menus/cMenuBar.h"
#include "ui/windows/cMonitorDescriptor.h"

#include "host/gdi/gdi.h"
#include "host/gdi/windowDC.h"
#include "host/window/menus.h"
#include "host/window/messages.h"
#include "host/window/windows.h"

#include <utility>

namespace zemUI {

namespace {

// What full screen and the decoration take away and give back.
constexpr host::DWORD kFrameCaptionGroup = host::WS_CAPTION | host::WS_SYSMENU | host::WS_THICKFRAME |
                                      host::WS_MINIMIZEBOX | host::WS_MAXIMIZEBOX;
// Taken off again when a decorated frame that is not resizable leaves full screen, since the
// caption group brings them all back.
constexpr host::DWORD kFrameSizingStyles = host::WS_THICKFRAME | host::WS_MINIMIZEBOX | host::WS_MAXIMIZEBOX;
// Changed style bits take effect on the border area only after SWP_FRAMECHANGED. The other flags
// make the call ignore the zero position and size passed with it.
constexpr host::UINT kFrameChangedFlags =
    host::SWP_FRAMECHANGED | host::SWP_NOZORDER | host::SWP_NOMOVE | host::SWP_NOSIZE;

}  // namespace

cWIN32Frame::cWIN32Frame(std::shared_ptr<cFrame> frame) : cWIN32Window(frame) {
    if (frame) {
        const auto join = mFrameEvents.joining(frame, this);
        join(frame->fullScreenChanged, &cWIN32Frame::fullScreenChanged);
        join(frame->decoratedChanged, &cWIN32Frame::decoratedChanged);
        join(frame->displayableChanged, &cWIN32Frame::onDisplayableChanged);
    }
    detail::createMenuBarBrushes();
}

cWIN32Frame::~cWIN32Frame() {
    // The connections call into this object, so they end before it does.
    mFrameEvents.disconnectAll();
}

std::shared_ptr<cFrame> cWIN32Frame::getFrame() const {
    // Made from a cFrame: its component is one.
    return std::static_pointer_cast<cFrame>(getComponent());
}

cWIN32Component::sWindowClass cWIN32Frame::getWindowClass() const {
    return {.name = u"ZEM_cFrame",
            .style = host::CS_HREDRAW | host::CS_VREDRAW,
            .windowBytes = 8,
            .background = static_cast<std::uintptr_t>(host::COLOR_3DFACE + 1),
            .icon = kProgramIcon,
            .smallIcon = kProgramIcon};
}

unsigned cWIN32Frame::getWindowStyle() const {
    const auto frame = getFrame();
    // Without a frame the window gets the decorated style.
    const bool decorated = !frame || frame->isDecorated();
    return host::WS_CLIPSIBLINGS | (decorated ? host::WS_OVERLAPPEDWINDOW : host::WS_BORDER);
}

unsigned cWIN32Frame::getExtendedWindowStyle() const {
    return host::WS_EX_APPWINDOW | host::WS_EX_CONTROLPARENT | host::WS_EX_NOPARENTNOTIFY;
}

// Tells the scheduler about the box as well as the base class; a null box, as repaint passes,
// stands for the whole window.
void cWIN32Frame::repaintRect(const sRepaintBox& box) {
    cWIN32PaintScheduler::requestRepaint(*this, &box);
    cWIN32Window::repaintRect(box);
}

void cWIN32Frame::repaint() {
    cWIN32PaintScheduler::requestRepaint(*this, nullptr);
    cWIN32Window::repaint();
}

void cWIN32Frame::onDisplayableChanged(bool displayable) {
    // Only marks the insets as stale; the next WM_PAINT that may paint updates them, once.
    if (displayable) mInsetsDirty = true;
}

bool cWIN32Frame::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) {
    if (detail::isMenuBarMessage(message)) {
        // Lets the menu bar painter run the ordinary processing first: the base class if it
        // handles the message, otherwise the default window procedure.
        const auto defaultProcessing = [this](host::UINT m, host::WPARAM w, host::LPARAM l) {
            host::LRESULT answer = 0;
            return cWIN32Window::handleMessage(m, w, l, answer) ? answer : callDefaultProcedure(m, w, l);
        };
        if (detail::paintThemedMenuBar(getNativeWindow(), message, wParam, lParam, result, defaultProcessing))
            return true;
    }
    // The scheduler sees each message the menu bar painter did not finish, before the frame acts
    // on it.
    cWIN32PaintScheduler::handleMessage(*this, getNativeWindow(), message, wParam);
    return handleFrameMessage(message, wParam, lParam, result);
}

bool cWIN32Frame::handleFrameMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                     host::LRESULT& result) {
    const auto frame = getFrame();
    const host::HWND window = getNativeWindow();
    switch (message) {
    case host::WM_PAINT:
        if (!cWIN32PaintScheduler::mayPaintNow(*this)) {
            host::PAINTSTRUCT paint;
            // Beginning and ending the paint marks the area as valid without drawing. Otherwise
            // the system would keep sending WM_PAINT.
            static_cast<void>(host::beginPaint(window, paint));
            host::endPaint(window, paint);
            result = 0;
            return true;
        }
        // The exchange clears the flag before the update, so a later paint does not repeat it.
        if (std::exchange(mInsetsDirty, false)) updateFrameInsets();
        return cWIN32Window::handleMessage(message, wParam, lParam, result);
    case host::WM_DISPLAYCHANGE: {
        const bool handled = cWIN32Window::handleMessage(message, wParam, lParam, result);
        if (frame && frame->isFullScreen() && window) {
            // The message names the primary screen's size; a frame full
            // screen on another monitor takes that monitor's.
            int width = host::loWord(static_cast<host::WPARAM>(lParam));
            int height = host::hiWord(static_cast<host::WPARAM>(lParam));
            // Falls back to the size from the message when no monitor is found for the window.
            if (const cMonitorDescriptor monitor(window); !monitor.isEmpty()) {
                width = monitor.bounds.width;
                height = monitor.bounds.height;
            }
            // Through one pixel less, so that the window is resized even when
            // it had the new size already.
            constexpr host::UINT flags = host::SWP_NOACTIVATE | host::SWP_NOZORDER | host::SWP_NOMOVE;
            // On a 1920 by 1080 monitor the window goes to 1919 by 1079 and then to 1920 by 1080.
            host::setWindowPos(window, nullptr, 0, 0, width - 1, height - 1, flags);
            host::setWindowPos(window, nullptr, 0, 0, width, height, flags);
        }
        return handled;
    }
    case host::WM_DPICHANGED: {
        // Read before the base class handles the message, so the decision rests on the state in
        // which the message found the frame.
        const bool wasFullScreen = frame && frame->isFullScreen();
        const bool handled = cWIN32Window::handleMessage(message, wParam, lParam, result);
        if (wasFullScreen) {
            // Out and in again: the bounds come from the monitor at the new DPI.
            fullScreenChanged(false);
            fullScreenChanged(true);
        }
        return handled;
    }
    default:
        return cWIN32Window::handleMessage(message, wParam, lParam, result);
    }
}

void cWIN32Frame::fullScreenChanged(bool fullScreen) {
    if (fullScreen)
        enterFullScreen();
    else
        leaveFullScreen();
}

// The placement is saved while the window still has its normal style and size. The monitor is
// checked before any style changes, so without one the window keeps its look.
void cWIN32Frame::enterFullScreen() {
    const auto frame = getFrame();
    const host::HWND window = getNativeWindow();
    if (!frame || !window) return;
    if (!mSavedPlacement) mSavedPlacement = std::make_unique<host::WINDOWPLACEMENT>();
    static_cast<void>(host::getWindowPlacement(window, *mSavedPlacement));
    const cMonitorDescriptor monitor(window);
    if (monitor.isEmpty()) return;
    const auto style = static_cast<host::DWORD>(host::getWindowLongPtr(window, host::GWL_STYLE));
    applyStyle(style & ~kFrameCaptionGroup, false);
    applyMenuBar(false);
    host::setWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChangedFlags);
    updateFrameInsets();
    // Comes after the caption and menu bar are gone and the insets are updated, so the bounds are
    // applied to a window without them. They are logical, unlike the device pixels used for
    // WM_DISPLAYCHANGE.
    frame->setBounds(monitor.getLogicalBounds());
}

void cWIN32Frame::leaveFullScreen() {
    const auto frame = getFrame();
    const host::HWND window = getNativeWindow();
    // A missing saved placement means there is no full screen to leave.
    if (!frame || !window || !mSavedPlacement) return;
    // An undecorated frame gets its thin border back (the caption group
    // holds the border bit), not a caption it never had.
    const auto style = static_cast<host::DWORD>(host::getWindowLongPtr(window, host::GWL_STYLE));
    applyStyle(style | (frame->isDecorated() ? kFrameCaptionGroup : host::WS_BORDER), true);
    if (frame->isDecorated() && !frame->isResizable()) removeStyle(kFrameSizingStyles);
    applyMenuBar(true);
    host::setWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChangedFlags);
    // Restored only after the styles and the menu bar are back, so the saved rectangle applies to
    // the window it was taken from.
    static_cast<void>(host::setWindowPlacement(window, *mSavedPlacement));
    // Forgetting the placement makes a second call return early instead of moving the window
    // again.
    mSavedPlacement.reset();
    updateFrameInsets();
}

void cWIN32Frame::decoratedChanged(bool decorated) {
    const host::HWND window = getNativeWindow();
    // Without a window the next one is made with the style the flag gives.
    if (!window) return;
    auto style = static_cast<host::DWORD>(host::getWindowLongPtr(window, host::GWL_STYLE));
    if (decorated) {
        // The border bit is cleared first and then comes back as part of WS_CAPTION in the caption
        // group.
        applyStyle(style & ~host::WS_BORDER, false);
        applyStyle((style & ~host::WS_BORDER) | kFrameCaptionGroup, true);
    } else {
        // WS_CAPTION includes the border bit, so this removes it too, and the thin border has to
        // be added again below.
        style &= ~kFrameCaptionGroup;
        applyStyle(style, false);
        applyStyle(style | host::WS_BORDER, true);
    }
    host::setWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChangedFlags | host::SWP_NOACTIVATE);
    updateFrameInsets();
}

// Writes the style and, when bits were added to a window that is showing, shows it again. The
// window is activated by that only if it takes the focus.
void cWIN32Frame::applyStyle(host::DWORD style, bool added) {
    const host::HWND window = getNativeWindow();
    setStyle(style);
    if (added && isShowing()) host::showWindow(window, takesFocus() ? host::SW_SHOW : host::SW_SHOWNOACTIVATE);
}

// Attaches the frame's menu or, for full screen, detaches it by setting none. A frame without a
// menu bar is left alone, and a bar without a native peer also gives no menu.
void cWIN32Frame::applyMenuBar(bool shown) {
    const auto frame = getFrame();
    const auto& bar = frame ? frame->getMenuBar() : nullptr;
    if (!bar) return;
    const auto* peer = nativeMenuPeerOf(*bar);
    host::setMenu(getNativeWindow(), shown && peer ? peer->getNativeMenu() : nullptr);
}

}  // namespace zemUI
