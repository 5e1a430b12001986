#pragma once

#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "core/threads/cRunnable.h"
#include "core/text/cString.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>

namespace zemCore {
class cThread;
}  // namespace zemCore

namespace zemUI {
class cThreadedProgress;
}  // namespace zemUI

namespace zemUtilities {

class cConcreteProgress;

// One long job of the process run on a thread of its own: the work reports
// to a progress while it runs, and its result reaches the completion on the
// main thread. While the progress window the user-interface layer makes for
// it is shown, the user watches that progress. Only one action runs at a
// time; the last one stays the current action, with its result, until the
// next start releases it.
//
// Started, completed and released on the main thread; only the work runs on
// the action's thread.
class cThreadedProgressAction {
public:
    // The outcome of the work, copied by value.
    struct Status {
        // In the runnables' values: 1 success, 2 failure.
        std::int32_t exitStatus = 1;
        // The result, empty when the work has none.
        std::any value;
        // For the user or the log; empty by default.
        zemCore::cString message;
    };

    using Work = std::function<Status(std::shared_ptr<zemCore::cProgress>)>;
    using Completion = std::function<void(Status)>;

    // The modal window over the action's progress, which belongs to the
    // user-interface layer: displayable true shows it, false closes it.
    class cProgressWindow {
    public:
        virtual ~cProgressWindow() = default;
        virtual void setDisplayable(bool displayable) = 0;
    };
    // Makes the window (titled, over its owner) that shows the progress,
    // which follows the work on the main thread. Called once at start, on
    // the main thread; a null window means none.
    using WindowMaker = std::function<std::shared_ptr<cProgressWindow>(
        const zemCore::cString& title, std::shared_ptr<zemUI::cThreadedProgress> progress)>;

    // Starts an action without a window and with an unnamed thread.
    static void start(Work work, Completion completion);
    // Starts an action whose thread is named after the title and whose
    // progress is shown in the window that makeWindow makes; an empty maker
    // means no window. The window is shown before the work starts and closed
    // before the completion runs.
    //
    // Both throw cExceptionBase "Threaded Progress Action already running"
    // while the current action has not finished, and create nothing then.
    // The work runs with a progress of empty text and weight 1; an empty work
    // fails. A work that throws ends with exit status 2 and the exception's
    // message; otherwise the completion (which may be empty) receives exactly
    // the Status the work returned.
    static void start(Work work, const zemCore::cString& title, const WindowMaker& makeWindow, Completion completion);
    // Whether start would refuse now; on the main thread, like start.
    [[nodiscard]] static bool isRunning();

    cThreadedProgressAction(const cThreadedProgressAction&) = delete;
    cThreadedProgressAction& operator=(const cThreadedProgressAction&) = delete;
    ~cThreadedProgressAction();

private:
    struct sPasskey {};

public:
    cThreadedProgressAction(sPasskey, Work work, const zemCore::cString& title, const WindowMaker& makeWindow,
                            Completion completion);

private:
    // On the action's thread.
    void run();
    // On the main thread, from the thread's worker record.
    void threadFinished(zemCore::ExitStatus exitStatus, zemCore::cExceptionBase& exception);

    Work mWork;
    Completion mCompletion;
    std::shared_ptr<cConcreteProgress> mProgress;
    // Written by the work's thread until the thread has finished; read on
    // the main thread only after that.
    Status mStatus;
    bool mDone = false;
    std::shared_ptr<cProgressWindow> mWindow;
    std::shared_ptr<zemCore::cThread> mThread;
};

}  // namespace zemUtilities
