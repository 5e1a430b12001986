#include "platform/win32/dialogs/cNativeModalFrame.h"

#include "platform/win32/detail/ThemedMenuBar.h"

#include "platform/win32/widgets/cNativeOwnerDrawnButton.h"

#include "ui/cNativeHandleAccessor.h"
#include "ui/dialogs/cOKCancelModalFrame.h"
#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/widgets/cButton.h"

#include "core/cNativeApplication.h"

#include "host/gdi/gdi.h"
#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <utility>

namespace zemUI {

namespace {

// Always a popup with a system menu and a border; the caption only with
// display option 0.
constexpr unsigned kFrameStyles = host::WS_POPUP | host::WS_CLIPSIBLINGS | host::WS_BORDER | host::WS_SYSMENU;
constexpr KeyType kActivationKey = 25;
// A parent asked to disable itself answers this when it has done so; one
// that never does is asked no more than kDisableAttempts times.
constexpr host::LRESULT kDisabledAnswer = 10;
constexpr int kDisableAttempts = 10;

void showAsDefaultButton(const std::shared_ptr<cButton>& button, bool isDefault) {
    if (!button) return;
    if (auto* peer = dynamic_cast<cNativeOwnerDrawnButton*>(button->getPeer().get()))
        peer->setDefaultButton(isDefault);
}

// The style with the display options applied: 0 adds the caption, 1 takes
// it away and keeps the thin border, any other leaves the style as it is.
unsigned applyDisplayOptions(unsigned style, ModalFrameDisplayOptions options) {
    if (options == 0) return style | host::WS_CAPTION;
    if (options == 1) return (style & ~host::WS_CAPTION) | host::WS_BORDER;
    return style;
}

}  // namespace

cNativeModalFrame::cNativeModalFrame(std::shared_ptr<cModalFrame> frame) : cWIN32Window(frame), mFrame(frame) {
    const auto join = mFrameEvents.joining(frame, this);
    join(frame->displayableWillChange, &cNativeModalFrame::onDisplayableWillChange);
    join(frame->displayableChanged, &cNativeModalFrame::onDisplayableChanged);
    join(frame->displayOptionsChanged, &cNativeModalFrame::onDisplayOptionsChanged);
    join(frame->defaultButtonChanged, &cNativeModalFrame::onDefaultButtonChanged);
    detail::createMenuBarBrushes();
    join(frame->keyEvent, &cNativeModalFrame::onKey);
}

cNativeModalFrame::~cNativeModalFrame() {
    mFrameEvents.disconnectAll();
}

cWIN32Component::sWindowClass cNativeModalFrame::getWindowClass() const {
    return {.name = u"ZEM_cModalFrame",
            .style = 0,
            .windowBytes = 8,
            .background = static_cast<std::uintptr_t>(host::COLOR_BTNFACE + 1),
            .icon = kProgramIcon};
}

unsigned cNativeModalFrame::getWindowStyle() const {
    const auto frame = getFrame();
    return applyDisplayOptions(kFrameStyles, frame ? frame->getDisplayOptions() : 0);
}

unsigned cNativeModalFrame::getExtendedWindowStyle() const {
    return host::WS_EX_CONTROLPARENT | host::WS_EX_NOPARENTNOTIFY;
}

host::HWND cNativeModalFrame::getOwnerWindowHandle() const {
    return ownerWindow();
}

host::HWND cNativeModalFrame::ownerWindow() const {
    const auto frame = getFrame();
    if (const auto parent = frame ? frame->getParentAccessor() : nullptr) return parent->getNativeHandle();
    const auto owner = frame ? frame->getOwnerWindow() : nullptr;
    const host::HWND handle = owner ? owner->getNativeHandle() : nullptr;
    return handle ? host::getAncestor(handle, host::GA_ROOT) : nullptr;
}

void cNativeModalFrame::onDisplayableWillChange(bool& displayable) {
    if (displayable) {
        mQuitPosted = false;
        mInsetsDirty = true;
        return;
    }
    // Hidden while its window is up: closed as any close is, so that the
    // closing rules run (an OK/Cancel frame cancels).
    if (const host::HWND window = getNativeWindow()) host::sendMessage(window, host::WM_CLOSE, 0, 0);
}

void cNativeModalFrame::onDisplayableChanged(bool displayable) {
    const auto frame = getFrame();
    if (!displayable) {
        // A close refused while the frame was being hidden leaves the window
        // to go without WM_DESTROY reaching this peer: the owner and the
        // loop must not wait for it.
        windowGone();
        return;
    }
    if (!frame) return;
    // A default chosen before the buttons had peers shows now.
    showAsDefaultButton(frame->getDefaultButton(), true);
    takeFirstFocus(*frame);
    if (const auto parent = frame->getParentAccessor()) {
        if (const host::HWND handle = parent->getNativeHandle()) disableParent(handle);
        return;
    }
    if (auto owner = frame->getOwnerWindow()) {
        owner->setEnabled(false);
        mDisabledOwner = owner;
    }
}

void cNativeModalFrame::takeFirstFocus(cModalFrame& frame) {
    // The frame asked for its first focus before its window showed, when a
    // hidden window could take none: asked again now that it shows, unless
    // a control of the frame has it by now (a frame that focuses on its
    // activation).
    const host::HWND window = getNativeWindow();
    if (const host::HWND focus = host::getFocus(); window && focus && host::isChild(window, focus)) return;
    if (auto* dialog = dynamic_cast<cOKCancelModalFrame*>(&frame)) {
        dialog->focusDefaultButton();
        return;
    }
    const auto& order = frame.getTabOrder();
    if (!order.empty() && order.front()) order.front()->requestFocus();
}

void cNativeModalFrame::enableOwner() {
    if (auto owner = mDisabledOwner.lock()) owner->setEnabled(true);
    mDisabledOwner.reset();
}

void cNativeModalFrame::disableParent(host::HWND parent) {
    static const host::UINT disableMessage = host::registerWindowMessage(u"ZEM_DisableWindow");
    for (int attempt = 0; attempt < kDisableAttempts; ++attempt)
        if (host::sendMessage(parent, disableMessage, 0, 0) == kDisabledAnswer) break;
    host::enableWindow(parent, false);
    mDisabledParent = parent;
}

void cNativeModalFrame::enableParent(bool detach) {
    static const host::UINT enableMessage = host::registerWindowMessage(u"ZEM_EnableWindow");
    const host::HWND parent = std::exchange(mDisabledParent, nullptr);
    if (!parent) return;
    const host::HWND window = getNativeWindow();
    if (detach && window) host::setParent(window, nullptr);
    host::enableWindow(parent, true);
    host::sendMessage(parent, enableMessage, 0, 0);
}

bool cNativeModalFrame::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                      host::LRESULT& result) {
    if (detail::isMenuBarMessage(message)) {
        const auto defaultProcessing = [this](host::UINT m, host::WPARAM w, host::LPARAM l) {
            host::LRESULT answer = 0;
            return cWIN32Window::handleMessage(m, w, l, answer) ? answer : callDefaultProcedure(m, w, l);
        };
        if (detail::paintThemedMenuBar(getNativeWindow(), message, wParam, lParam, result, defaultProcessing))
            return true;
    }
    if (message == host::WM_CLOSE) {
        const bool handled = cWIN32Window::handleMessage(message, wParam, lParam, result);
        // Not handled: the close went through and the default handling
        // destroys the window; the owner must be usable before it does.
        if (!handled) {
            enableParent(true);
            enableOwner();
        }
        return handled;
    }
    if (message == host::WM_ACTIVATEAPP && wParam != 0) {
        if (const host::HWND parent = host::getParent(getNativeWindow())) host::setForegroundWindow(parent);
    }
    if (message == host::WM_PAINT && std::exchange(mInsetsDirty, false)) updateFrameInsets();
    if (message == host::WM_DESTROY) {
        const bool handled = cWIN32Window::handleMessage(message, wParam, lParam, result);
        windowGone();
        return handled;
    }
    return cWIN32Window::handleMessage(message, wParam, lParam, result);
}

void cNativeModalFrame::windowGone() {
    // A window destroyed without a close stays where it is while it goes.
    enableParent(false);
    enableOwner();
    bool running = false;
    {
        std::lock_guard held(mLoopLock);
        running = mLoopRunning;
    }
    if (!running || std::exchange(mQuitPosted, true)) return;
    const auto frame = getFrame();
    host::postQuitMessage(cModalFrame::loopCodeForResult(frame ? frame->getResult() : 1));
}

void cNativeModalFrame::onKey(const cKeyEvent& event, KeyEventAction& action) {
    const auto frame = getFrame();
    const auto button = frame ? frame->getDefaultButton() : nullptr;
    if (event.keyType() != kActivationKey || !button || !button->isEnabled()) return;
    action = KeyConsumed;
    button->actionPerformed.fire();
}

std::optional<int> cNativeModalFrame::runModalLoop() {
    {
        std::lock_guard held(mLoopLock);
        if (mLoopRunning) return std::nullopt;
        mLoopRunning = true;
    }
    auto* application = dynamic_cast<zemCore::cNativeApplication*>(zemCore::cNativeApplicationBase::getInstance());
    int code = 255;
    if (application) {
        code = application->runMessageLoop(false);
    } else {
        // A process without the application object still runs the frame.
        host::MSG message;
        while (host::getMessage(message)) host::dispatchMessage(message);
        code = static_cast<int>(message.wParam);
    }
    std::lock_guard held(mLoopLock);
    mLoopRunning = false;
    return code;
}

void cNativeModalFrame::onDefaultButtonChanged(std::shared_ptr<cButton> button, std::shared_ptr<cButton> old) {
    showAsDefaultButton(old, false);
    showAsDefaultButton(button, true);
}

void cNativeModalFrame::onDisplayOptionsChanged(ModalFrameDisplayOptions options, ModalFrameDisplayOptions) {
    const host::HWND handle = getNativeWindow();
    if (!handle) return;
    const auto style = static_cast<unsigned>(host::getWindowLongPtr(handle, host::GWL_STYLE));
    setStyle(applyDisplayOptions(style, options));
    if (isShowing()) host::showWindow(handle, takesFocus() ? host::SW_SHOW : host::SW_SHOWNOACTIVATE);
    host::setWindowPos(handle, nullptr, 0, 0, 0, 0,
                       host::SWP_NOMOVE | host::SWP_NOSIZE | host::SWP_NOZORDER | host::SWP_NOACTIVATE |
                           host::SWP_FRAMECHANGED);
    updateFrameInsets();
}

}  // namespace zemUI
