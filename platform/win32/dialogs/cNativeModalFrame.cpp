#include "platform/win32/dialogs/cNativeModalFrame.h"

#include "platform/win32/detail/ThemedMenuBar.h"

#include "platform/win32/widgets/cNativeOwnerDrawnButton.h"

#include "ui/cNativeHandleAccessor.h"
#include "ui/dialogs/cOKCancelModalFrame.h"
#include "ui/widgets/cButton.h"

#include "core/cNativeApplication.h"

#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <utility>

namespace zemUI {

namespace {

constexpr unsigned kCaptionStyles = host::WS_CAPTION | host::WS_SYSMENU;
// A parent asked to disable itself answers this when it has done so; one
// that never does is asked no more than kDisableAttempts times.
constexpr host::LRESULT kDisabledAnswer = 10;
constexpr int kDisableAttempts = 10;

void showAsDefaultButton(const std::shared_ptr<cButton>& button, bool isDefault) {
    if (!button) return;
    if (auto* peer = dynamic_cast<cNativeOwnerDrawnButton*>(button->getPeer().get()))
        peer->setDefaultButton(isDefault);
}

unsigned stylesFor(ModalFrameDisplayOptions options) {
    return host::WS_CLIPSIBLINGS | (options == 1 ? host::WS_POPUP | host::WS_BORDER : kCaptionStyles);
}

}  // namespace

cNativeModalFrame::cNativeModalFrame(std::shared_ptr<cModalFrame> frame) : cWIN32Window(frame), mFrame(frame) {
    frame->displayableChanged.connect(this, &cNativeModalFrame::onDisplayableChanged);
    frame->displayOptionsChanged.connect(this, &cNativeModalFrame::onDisplayOptionsChanged);
    frame->defaultButtonChanged.connect(this, &cNativeModalFrame::onDefaultButtonChanged);
    detail::createMenuBarBrushes();
}

cNativeModalFrame::~cNativeModalFrame() {
    if (auto frame = getFrame()) {
        frame->displayableChanged.disconnect(this, &cNativeModalFrame::onDisplayableChanged);
        frame->displayOptionsChanged.disconnect(this, &cNativeModalFrame::onDisplayOptionsChanged);
        frame->defaultButtonChanged.disconnect(this, &cNativeModalFrame::onDefaultButtonChanged);
    }
}

unsigned cNativeModalFrame::getWindowStyle() const {
    const auto frame = getFrame();
    return stylesFor(frame ? frame->getDisplayOptions() : 0);
}

host::HWND cNativeModalFrame::ownerWindow() const {
    const auto frame = getFrame();
    if (const auto parent = frame ? frame->getParentAccessor() : nullptr) return parent->getNativeHandle();
    const auto owner = frame ? frame->getOwnerWindow() : nullptr;
    const host::HWND handle = owner ? owner->getNativeHandle() : nullptr;
    return handle ? host::getAncestor(handle, host::GA_ROOT) : nullptr;
}

void cNativeModalFrame::onDisplayableChanged(bool displayable) {
    const auto frame = getFrame();
    if (!displayable || !frame) return;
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
    // hidden window could take none: asked again now that it shows.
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
        // A captioned frame is no popup, whose owner getParent would name.
        const host::HWND window = getNativeWindow();
        host::HWND parent = host::getParent(window);
        if (!parent) parent = host::getWindow(window, host::GW_OWNER);
        if (parent) host::setForegroundWindow(parent);
    }
    if (message == host::WM_DESTROY) {
        // A window destroyed without a close (its frame hidden) stays where
        // it is while it goes.
        enableParent(false);
        enableOwner();
        bool running = false;
        {
            std::lock_guard held(mLoopLock);
            running = mLoopRunning;
        }
        if (running) {
            const auto frame = getFrame();
            host::postQuitMessage(cModalFrame::loopCodeForResult(frame ? frame->getResult() : 1));
        }
    }
    return cWIN32Window::handleMessage(message, wParam, lParam, result);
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
    auto style = static_cast<host::DWORD>(host::getWindowLongPtr(handle, host::GWL_STYLE));
    style = (style & ~(kCaptionStyles | host::WS_POPUP | host::WS_BORDER)) | stylesFor(options);
    host::setWindowLongPtr(handle, host::GWL_STYLE, static_cast<host::LONG_PTR>(style));
    host::setWindowPos(handle, nullptr, 0, 0, 0, 0,
                       host::SWP_NOMOVE | host::SWP_NOSIZE | host::SWP_NOZORDER | host::SWP_NOACTIVATE |
                           host::SWP_FRAMECHANGED);
    updateFrameInsets();
}

}  // namespace zemUI
