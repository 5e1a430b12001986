/*
 * Decides when the program may exit and when application events reach the product. Closing a
 * connected main window and calling requestExit both pass through mayExit, and the shared mExiting
 * flag keeps them to a single exitRequested. Events posted while a start-up task is set wait in
 * mPendingEvents; the task's completion adds the launch event and clears the task, which posts
 * them all again, now straight to the handler.
 */
#include "ui/cUIApplication.h"

#include "ui/windows/cWindow.h"

#include "core/cNativeApplicationBase.h"
#include "core/threads/MainThread.h"
#include "core/threads/cThread.h"

#include <cstdint>
#include <utility>

namespace zemUI {

namespace {

// The address serves as the key under which setStartupTask adds its listener, so the same listener
// can be removed later.
std::uint64_t listenerId(const cUIApplication* application) {
    return reinterpret_cast<std::uintptr_t>(application);
}

}  // namespace

cUIApplication::cUIApplication() = default;

cUIApplication::~cUIApplication() {
    disconnectMainWindow();
    if (mStartupTask)
        mStartupTask->completionEvent.removeListener(listenerId(this));
}

std::int32_t cUIApplication::exitStatus() const {
    return mExitStatus;
}

void cUIApplication::handleApplicationEvent(const cApplicationEvent&) {}

bool cUIApplication::mayExit() {
    if (mExitApproved)
        return true;
    int answer = 0;
    exitQuery.fire(answer);
    if (answer == 2 || (answer == 1 && mAnswerOneRefuses)) {
        mExitApproved = false;
        return false;
    }
    mExitApproved = true;
    return true;
}

bool cUIApplication::requestExit() {
    if (mExiting || !mayExit())
        return false;
    // Set before the event fires, so a listener that requests the exit again or closes the main
    // window causes no second exitRequested.
    mExiting = true;
    exitRequested.fire();
    return true;
}

void cUIApplication::setMainWindow(std::shared_ptr<cWindow> window, bool connectClose) {
    // Has to run while mMainWindow still holds the old window. Setting the same window again
    // therefore does not connect it twice.
    disconnectMainWindow();
    if (window && connectClose) {
        window->closeRequestedWillChange.connect(this, &cUIApplication::onMainWindowCloseWillChange);
        window->closeRequestedChanged.connect(this, &cUIApplication::onMainWindowCloseChanged);
    }
    auto old = std::exchange(mMainWindow, window);
    mainWindowChanged.fire(std::move(window), std::move(old));
}

void cUIApplication::disconnectMainWindow() {
    if (!mMainWindow)
        return;
    mMainWindow->closeRequestedWillChange.disconnect(this, &cUIApplication::onMainWindowCloseWillChange);
    mMainWindow->closeRequestedChanged.disconnect(this, &cUIApplication::onMainWindowCloseChanged);
}

void cUIApplication::onMainWindowCloseWillChange(bool& close) {
    if (close)
        close = mayExit();
}

void cUIApplication::onMainWindowCloseChanged(bool close) {
    // An approval given in onMainWindowCloseWillChange is remembered, so mayExit does not ask
    // exitQuery a second time here.
    if (!close || mExiting || !mayExit())
        return;
    mExiting = true;
    exitRequested.fire();
}

void cUIApplication::postApplicationEvent(const cApplicationEvent& event) {
    if (mStartupTask) {
        mPendingEvents.push_back(std::make_shared<cApplicationEvent>(event));
        return;
    }
    if (event.type == 0)
        if (auto* native = zemCore::cNativeApplicationBase::getInstance())
            native->setUpUpdater();
    handleApplicationEvent(event);
}

void cUIApplication::checkForUpdatesWithUI() {
    if (!mUpdaterEnabled)
        return;
    if (auto* native = zemCore::cNativeApplicationBase::getInstance())
        native->checkForUpdatesWithUI();
}

bool cUIApplication::isURLSchemeRegistered(const cString& scheme) {
    auto* native = zemCore::cNativeApplicationBase::getInstance();
    return native != nullptr && native->isURLSchemeRegisteredHere(scheme);
}

void cUIApplication::registerURLScheme(const cString& scheme, const cString& description) {
    if (auto* native = zemCore::cNativeApplicationBase::getInstance())
        native->registerURLScheme(scheme, description);
}

void cUIApplication::setStartupTask(std::shared_ptr<zemCore::cThread> task) {
    if (task == mStartupTask)
        return;
    if (mStartupTask)
        mStartupTask->completionEvent.removeListener(listenerId(this));
    mStartupTask = std::move(task);
    if (!mPendingEvents.empty()) {
        // Emptied before the walk because postApplicationEvent appends to mPendingEvents when the
        // new task is not null; the events then wait for that task in the same order.
        const auto taken = std::exchange(mPendingEvents, {});
        for (const auto& event : taken)
            postApplicationEvent(*event);
    }
    if (mStartupTask)
        mStartupTask->completionEvent.addListener(listenerId(this), [this](zemCore::ExitStatus, zemCore::cExceptionBase&) {
            if (zemCore::isMainThread())
                onStartupTaskCompleted();
            else
                mBoundary.post([this] { onStartupTaskCompleted(); });
        });
}

void cUIApplication::onStartupTaskCompleted() {
    // Posted while the task is still set, so it is queued last: with A and B waiting, clearing the
    // task delivers A, B, then type 0.
    postApplicationEvent(cApplicationEvent(0));
    setStartupTask(nullptr);
}

cUIApplication* getUIApplication() {
    return dynamic_cast<cUIApplication*>(zemCore::cApplication::instance());
}

}  // namespace zemUI
