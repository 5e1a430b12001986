#pragma once

#include "core/cNativeApplicationBase.h"

#include "host/process/userRuntime.h"
#include "host/window/messages.h"
#include "host/process/threads.h"

#include <memory>
#include <vector>

namespace zemCore {

class cExceptionBase;

// The native application of a program without windows, and the base the
// windowed one extends. Made on the main thread (by the factory of
// cNativeApplicationBase), it owns the hidden message window
// "ZEM_cMessageWindow" that receives the registered message
// "ZEM_Thread_Boundary_Call_Message" carrying boundary events, and knows the
// main thread's queue for the thread messages of the main loop. The event
// log is the host's (the system log unless a test replaces it).
//
// Destroyed on the main thread; events not yet delivered are then dropped.
class cNativeApplication : public cNativeApplicationBase {
public:
    // Makes the message window, owned by the calling thread, which becomes
    // the thread the main-thread messages go to. Throws cExceptionBase when
    // the window cannot be made.
    explicit cNativeApplication(std::vector<cString> arguments);
    cNativeApplication(const cNativeApplication&) = delete;
    cNativeApplication& operator=(const cNativeApplication&) = delete;
    ~cNativeApplication() override;

    std::vector<cString> arguments() const override;
    void setArguments(std::vector<cString> arguments) override;
    void getApplicationDirectory(cString& directory) const override;
    void reportToEventLog(std::int32_t level, const cString& text) override;
    // "ProductVersion" of the version resource followed by "FileVersion" (the
    // build number): 6.0.0 and build 0 give 6.0.0.0.
    cVersion executableVersion() const override;
    bool postEvent(std::shared_ptr<cThreadBoundaryCallEvent> event, bool wait) override;
    bool postMainThreadMessage(std::uint32_t message) override;
    // The application's run; 1 without an application.
    std::int32_t run() override;
    // Opens the instance mutex under the application's name and keeps it
    // until releaseInstanceMutex: true when another instance holds it.
    bool isAnotherInstanceRunning() override;
    void releaseInstanceMutex() override;

    // The main thread's message loop: ends with WM_QUIT, whose code it
    // returns, or when a failure leaves handleMessage or a sent message; the
    // failure then goes to handleLoopFailure and the result is 2. The
    // top-level loop (the program's body, not a modal frame's nested one)
    // calls topLevelLoopEnded once it has ended, either way.
    std::int32_t runMessageLoop(bool topLevel);
    // What the loop does with one message taken from the main thread's queue:
    // the main thread's own messages (handleMainThreadMessage), every other
    // message is dispatched. Failures leave it.
    virtual void handleMessage(const host::MSG& message);

protected:
    // workerRecordsMessage runs the application's worker records,
    // lastExceptionMessage throws a copy of the stored exception; true for
    // those two, which have no window. Failures leave it.
    bool handleMainThreadMessage(const host::MSG& message);
    // Reports the failure as a fatal error of the application.
    virtual void handleLoopFailure(const cExceptionBase& failure);
    // Nothing here.
    virtual void topLevelLoopEnded();

private:
    std::vector<cString> mArguments;
    std::unique_ptr<host::cUserLock> mInstanceMutex;
    const host::ThreadId mMainThread;
    host::HWND mWindow = nullptr;
};

}  // namespace zemCore
