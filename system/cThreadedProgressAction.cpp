#include "system/cThreadedProgressAction.h"

#include "system/cConcreteProgress.h"
#include "system/cThreadedProgress.h"

#include "core/threads/MainThread.h"
#include "core/threads/cThread.h"

#include <cassert>
#include <cstdint>
#include <utility>

namespace zemUtilities {

using zemCore::cExceptionBase;
using zemCore::cString;

namespace {

// The action of the process. Main thread only.
std::shared_ptr<cThreadedProgressAction>& currentAction() {
    static std::shared_ptr<cThreadedProgressAction> current;
    return current;
}

}  // namespace

void cThreadedProgressAction::start(Work work, Completion completion) {
    start(std::move(work), cString(), WindowMaker(), std::move(completion));
}

bool cThreadedProgressAction::isRunning() {
    const auto& current = currentAction();
    return current && !current->mDone;
}

void cThreadedProgressAction::start(Work work, const cString& title, const WindowMaker& makeWindow,
                                    Completion completion) {
    assert(zemCore::isMainThread() && "the current action is kept without a lock, for the main thread");
    auto& current = currentAction();
    if (current && current->mDone)
        current.reset();
    if (current)
        throw cExceptionBase(cString("Threaded Progress Action already running"));
    auto action = std::make_shared<cThreadedProgressAction>(sPasskey{}, std::move(work), title, makeWindow,
                                                            std::move(completion));
    current = action;
    if (action->mWindow)
        action->mWindow->setDisplayable(true);
    action->mThread->start();
}

cThreadedProgressAction::cThreadedProgressAction(sPasskey, Work work, const cString& title,
                                                 const WindowMaker& makeWindow, Completion completion)
    : mWork(std::move(work)), mCompletion(std::move(completion)),
      mProgress(std::make_shared<cConcreteProgress>(cString(), 1)) {
    if (makeWindow)
        mWindow = makeWindow(title, std::make_shared<zemUI::cThreadedProgress>(mProgress));
    // `this` outlives the thread: the action stays current until its
    // completion has been handled on the main thread.
    auto runnable =
        std::make_shared<zemCore::cConcreteRunnable>([this](std::shared_ptr<zemCore::cRunnable>) { run(); });
    mThread = std::make_shared<zemCore::cThread>(runnable, true, title);
    mThread->completionEvent.addListener(
        reinterpret_cast<std::uintptr_t>(this),
        [this](zemCore::ExitStatus exitStatus, cExceptionBase& exception) { threadFinished(exitStatus, exception); });
}

cThreadedProgressAction::~cThreadedProgressAction() = default;

void cThreadedProgressAction::run() {
    mStatus = mWork(mProgress);
}

void cThreadedProgressAction::threadFinished(zemCore::ExitStatus exitStatus, cExceptionBase& exception) {
    assert(zemCore::isMainThread() && "the worker record hands the completion to the main thread");
    // A completion that starts the next action releases this one, the
    // current action, while the completion still runs.
    const std::shared_ptr<cThreadedProgressAction> keptDuringCompletion = currentAction();
    mDone = true;
    if (mWindow)
        mWindow->setDisplayable(false);
    if (exitStatus != 0) {
        mStatus.exitStatus = exitStatus;
        if (exitStatus == 2)
            mStatus.message = exception.message;
    }
    if (mCompletion)
        mCompletion(mStatus);
}

}  // namespace zemUtilities
