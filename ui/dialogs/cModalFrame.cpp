#include "ui/dialogs/cModalFrame.h"

#include "ui/dialogs/cModalFramePeer.h"
#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/cNativeHandleAccessor.h"
#include "ui/cNativeComponent.h"
#include "ui/cNativePeerFactory.h"
#include "ui/cUIApplication.h"

#include "core/threads/MainThread.h"
#include "core/ManipulationEventArg.h"
#include "core/cApplication.h"

#include <algorithm>
#include <vector>

namespace zemUI {

namespace {

constexpr KeyType kTabKey = 70;

// The index that the last Tab of any modal frame focused: a Tab from outside
// a frame's tab order starts there. It may come from a frame with a longer
// tab order than the one that reads it.
std::size_t sLastTabIndex = 0;

}  // namespace

cModalFrame::cModalFrame(const cString& title, std::shared_ptr<cWindow> owner) : cWindow(title), mOwner(owner) {
    setWindowOwner(owner);
    setResizable(false);
    keyEvent.connect(this, &cModalFrame::onKeyEvent);
}

cModalFrame::cModalFrame(const cString& title, std::shared_ptr<cNativeHandleAccessor> parent)
    : cWindow(title), mParentAccessor(parent) {
    setResizable(false);
    keyEvent.connect(this, &cModalFrame::onKeyEvent);
}

cModalFrame::~cModalFrame() {
    keyEvent.disconnect(this, &cModalFrame::onKeyEvent);
}

std::shared_ptr<cNativeComponent> cModalFrame::createPeer() {
    return getNativePeerFactory().createModalFramePeer(std::static_pointer_cast<cModalFrame>(shared_from_this()));
}

void cModalFrame::onDisplayableChanged(bool displayable) {
    cWindow::onDisplayableChanged(displayable);
    if (displayable) {
        focusFirstInTabOrder();
        return;
    }
    if (mCompletion) mCompletion(mResult);
}

void cModalFrame::focusFirstInTabOrder() {
    if (!mTabOrder.empty() && mTabOrder.front()) mTabOrder.front()->requestFocus();
}

void cModalFrame::onKeyEvent(const cKeyEvent& event, KeyEventAction& action) { keyPressed(event, action); }

void cModalFrame::keyPressed(const cKeyEvent& event, KeyEventAction& action) {
    if (event.action() != KeyEventKind::Typed) return;
    if (event.keyType() == kTabKey) {
        stepFocus(event, action);
    } else if (event.keyType() == kEscapeKey) {
        cancel();
    }
}

void cModalFrame::stepFocus(const cKeyEvent& event, KeyEventAction& action) {
    const std::size_t count = mTabOrder.size();
    if (count == 0) return;
    const auto found = std::find(mTabOrder.begin(), mTabOrder.end(), event.source());
    if (found == mTabOrder.end()) {
        // An index another frame left past this frame's end starts again at
        // the first component.
        const std::size_t index = sLastTabIndex < count ? sLastTabIndex : 0;
        if (const auto& component = mTabOrder[index]) component->requestFocus();
        sLastTabIndex = index;
        action = KeyConsumed;
        return;
    }
    const bool backward = (event.modifiers() & ShiftModifier) != 0;
    std::size_t index = static_cast<std::size_t>(found - mTabOrder.begin());
    // At most one round: a tab order with nothing enabled leaves the focus.
    for (std::size_t step = 0; step < count; ++step) {
        index = backward ? (index + count - 1) % count : (index + 1) % count;
        const auto& component = mTabOrder[index];
        if (!component || !component->isEnabled()) continue;
        component->requestFocus();
        sLastTabIndex = index;
        action = KeyConsumed;
        return;
    }
}

void cModalFrame::closeWithResult(zemCore::ExitStatus result) {
    mResult = result;
    requestClose();
}

void cModalFrame::accept() { closeWithResult(1); }

void cModalFrame::cancel() { closeWithResult(3); }

void cModalFrame::decline() { closeWithResult(2); }

int cModalFrame::loopCodeForResult(zemCore::ExitStatus result) {
    switch (result) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 0;
    default: return 255;
    }
}

zemCore::ExitStatus cModalFrame::resultForLoopCode(int code) {
    switch (code) {
    case 1: return 2;
    case 2: return 3;
    default: return 1;
    }
}

bool cModalFrame::needsBoundary() {
    // Without an application nothing carries calls across threads: the
    // frame then runs where it is called.
    return !zemCore::isMainThread() && zemCore::cApplication::instance() != nullptr;
}

zemCore::ExitStatus cModalFrame::runModal() {
    if (!needsBoundary()) return runModalOnMainThread();
    // The caller waits until the frame has closed on the main thread; a
    // question that was never shown was not answered.
    zemCore::ExitStatus result = 3;
    if (!mBoundary.send([this, &result] { result = runModalOnMainThread(); })) return 3;
    return result;
}

zemCore::ExitStatus cModalFrame::runModalOnMainThread() {
    auto self = shared_from_this();  // the loop must not outlive the frame
    ensurePeerIfMissing();
    setDisplayable(true);
    // A frame that a listener closed while it was being shown has no window
    // left to end a loop: waiting for one would never return.
    auto* peer = dynamic_cast<cModalFramePeer*>(getPeer().get());
    if (!peer || !isDisplayable()) return mResult;
    const auto code = peer->runModalLoop();
    if (!code) return 2;
    return resultForLoopCode(*code);
}

void cModalFrame::showModal(std::function<void(zemCore::ExitStatus)> completion) {
    auto show = [this, &completion] {
        mCompletion = std::move(completion);
        ensurePeerIfMissing();
        setDisplayable(true);
    };
    if (needsBoundary())
        mBoundary.send(show);
    else
        show();
}

std::shared_ptr<cWindow> cModalFrame::getOwnerWindow() const {
    if (auto owner = mOwner.lock()) return owner;
    auto* application = getUIApplication();
    auto main = application ? application->getMainWindow() : nullptr;
    if (main.get() == this) return nullptr;
    return main;
}

void cModalFrame::setOwnerWindow(std::shared_ptr<cWindow> owner) {
    mOwner = owner;
    setWindowOwner(owner);
}

void cModalFrame::setDisplayOptions(ModalFrameDisplayOptions options) {
    if (options == mDisplayOptions) return;
    const auto old = mDisplayOptions;
    mDisplayOptions = options;
    displayOptionsChanged.fire(options, old);
}

void cModalFrame::setDefaultButton(std::shared_ptr<cButton> button) {
    if (button == mDefaultButton) return;
    auto old = mDefaultButton;
    mDefaultButton = button;
    defaultButtonChanged.fire(button, old);
}

void cModalFrame::addToTabOrder(std::shared_ptr<cComponent> component, std::size_t index) {
    if (index >= mTabOrder.size())
        mTabOrder.push_back(std::move(component));
    else
        mTabOrder.insert(mTabOrder.begin() + static_cast<std::ptrdiff_t>(index), std::move(component));
}

void cModalFrame::removeFromTabOrder(const std::shared_ptr<cComponent>& component) {
    std::erase(mTabOrder, component);
}

}  // namespace zemUI
