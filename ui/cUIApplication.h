#pragma once

#include "ui/cApplicationEvent.h"

#include "io/cURI.h"

#include "core/EventBase.h"
#include "core/cApplication.h"
#include "core/threads/cThreadBoundary.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemCore {
class cThread;
}

namespace zemUI {

class cWindow;

using zemCore::EventBase;

// The part of the application singleton that the user interface needs: it
// knows the main window, negotiates whether the program may exit (also when
// the main window is asked to close) and defers application events
// while a start-up task runs, handing them to the product (which derives
// from it and overrides handleApplicationEvent) once the task has ended.
//
// Made once, as part of the product's application object, before any
// window; lives until the process ends. Main thread only.
class cUIApplication : public virtual zemCore::cApplication {
public:
    ~cUIApplication() override;

    // The status the message loop's end reports: 1 until the program sets
    // another.
    std::int32_t exitStatus() const override;
    void setExitStatus(std::int32_t status) { mExitStatus = status; }

    // Empty here; the product's.
    virtual void handleApplicationEvent(const cApplicationEvent& event);

    // Asks exitQuery: an answer of 1 or 2 refuses, every other answer (0
    // when no listener writes one) allows. A yes is remembered: later calls
    // answer true without asking again; a no is not.
    bool mayExit();
    // Fires exitRequested once, when the exit is allowed; false when it was
    // refused or has already been requested.
    bool requestExit();

    std::shared_ptr<cWindow> getMainWindow() const { return mMainWindow; }
    // With connectClose, closing the window is refused while the exit is
    // refused, and a close that goes through requests the exit. The previous
    // main window keeps every listener but the two this application gave it.
    void setMainWindow(std::shared_ptr<cWindow> window, bool connectClose = true);

    // Handled at once (the product's handleApplicationEvent) unless a
    // start-up task runs; then kept, in posting order, until it has ended.
    // The launch event (type 0) first has the native application set the
    // updater up.
    void postApplicationEvent(const cApplicationEvent& event);
    // The task during which events wait. When it completes, the launch event
    // (type 0) is queued behind the waiting ones and the task cleared, which
    // hands them all over in order. Events kept for a previous task are
    // handed over when the task changes.
    void setStartupTask(std::shared_ptr<zemCore::cThread> task);

    // The updater's settings, which the native application's set-up reads:
    // whether it runs at all (true until set), the feed address in place of
    // the built-in one (empty until set), whether a check is made at the
    // start whatever the last one's time (false), and whether it checks by
    // itself in the background (true).
    bool isUpdaterEnabled() const { return mUpdaterEnabled; }
    void setUpdaterEnabled(bool enabled) { mUpdaterEnabled = enabled; }
    const zemIO::cURI& getUpdateURL() const { return mUpdateURL; }
    void setUpdateURL(const zemIO::cURI& address) { mUpdateURL = address; }
    bool getForceUpdateCheck() const { return mForceUpdateCheck; }
    void setForceUpdateCheck(bool force) { mForceUpdateCheck = force; }
    bool getAutomaticUpdateChecks() const { return mAutomaticUpdateChecks; }
    void setAutomaticUpdateChecks(bool automatic) { mAutomaticUpdateChecks = automatic; }
    // The updater's check with its own questions, while the updater is
    // enabled; nothing otherwise.
    void checkForUpdatesWithUI();
    // Whether links of the scheme start this executable, and their
    // registration for the user: the native application's.
    bool isURLSchemeRegistered(const cString& scheme);
    void registerURLScheme(const cString& scheme, const cString& description);

    // Asks the listeners whether the program may exit: each may write its
    // answer into the int (0 when none does); the last writer wins.
    EventBase<int&> exitQuery;
    // The program is about to exit.
    EventBase<> exitRequested;
    EventBase<std::shared_ptr<cWindow>, std::shared_ptr<cWindow>> mainWindowChanged;  // new, old

protected:
    cUIApplication();

private:
    void onStartupTaskCompleted();
    void onMainWindowCloseWillChange(bool& close);
    void onMainWindowCloseChanged(bool close);
    void disconnectMainWindow();

    bool mExitApproved = false;
    bool mExiting = false;
    std::int32_t mExitStatus = 1;
    const bool mAnswerOneRefuses = true;
    std::shared_ptr<zemCore::cThread> mStartupTask;
    std::vector<std::shared_ptr<cApplicationEvent>> mPendingEvents;
    std::shared_ptr<cWindow> mMainWindow;
    bool mUpdaterEnabled = true;
    zemIO::cURI mUpdateURL;
    bool mForceUpdateCheck = false;
    bool mAutomaticUpdateChecks = true;
    // Carries a completion heard on the task's own thread to the main thread.
    zemCore::cThreadBoundary mBoundary;
};

// The application singleton as a UI application; null when there is none or
// it is of another kind.
cUIApplication* getUIApplication();

}  // namespace zemUI
