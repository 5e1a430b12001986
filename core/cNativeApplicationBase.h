#pragma once

#include "core/text/cString.h"
#include "core/cVersion.h"

#include <cstdint>
#include <functional>
#include <string>
#include <memory>
#include <vector>

namespace zemCore {

class cThreadBoundaryCallEvent;

// Thread messages of the main loop; both parameters are 0.
// Worker records wait in the application's queue (WM_APP + 5).
inline constexpr std::uint32_t workerRecordsMessage = 0x8005;
// A window procedure or main-thread timer stored a fatal exception with
// cApplication::setLastException (WM_APP + 4).
inline constexpr std::uint32_t lastExceptionMessage = 0x8004;

// The platform side of the application: one per process, made on first use
// by the factory the process entry installs, before any other thread exists.
// cApplication forwards its platform work here; the native shell installs
// the windowed form, programs without windows use cNativeApplication.
//
// The slot itself may be read from any thread; each service says where it
// may be called.
class cNativeApplicationBase {
public:
    using Factory = std::function<std::unique_ptr<cNativeApplicationBase>()>;

    virtual ~cNativeApplicationBase() = default;

    // The native application, made by the factory when there is none yet;
    // null without a factory. Any thread, but the first call belongs to the
    // main thread: the object's message window is its maker's.
    static cNativeApplicationBase* getInstance();
    static void setFactory(Factory factory);
    // Puts another object in the slot; the replaced one is deleted. Null
    // empties the slot, so that the factory makes the next one. Main thread,
    // while no other thread uses the slot.
    static void setInstance(std::unique_ptr<cNativeApplicationBase> instance);

    // The command-line arguments, the program path first; empty until the
    // process entry stores them.
    virtual std::vector<cString> arguments() const = 0;
    // Main thread, before the application starts.
    virtual void setArguments(std::vector<cString> arguments) = 0;
    // The folder that holds the executable, and the process's current
    // directory (shared by all its threads; any thread), as location text:
    // "/"-separated, with a trailing "/". Empty when it cannot be learnt (a
    // removed current directory, say).
    virtual void getApplicationDirectory(cString& directory) const = 0;
    virtual void getCurrentDirectory(cString& directory) const;
    // Location text, which here is the path itself; the system's answer is
    // not looked at.
    virtual void setCurrentDirectory(const cString& directory);
    // One event of the system event log under the application's event-source
    // name: level 1 a warning, 2 and 3 errors, others information. Nothing is
    // written without an application or while its event-source name is
    // empty. Any thread.
    virtual void reportToEventLog(std::int32_t level, const cString& text) = 0;
    // The executable's version from its version resource; empty without one.
    virtual cVersion executableVersion() const = 0;
    // Carries the event to the main thread's message window: sent (wait) or
    // posted. Throws cExceptionBase when the window does not exist. False
    // when a sent event did not run because the window went during the
    // wait. Any thread.
    virtual bool postEvent(std::shared_ptr<cThreadBoundaryCallEvent> event, bool wait) = 0;
    // Posts a thread message (parameters 0) to the main thread; false when it
    // could not be queued. Any thread.
    virtual bool postMainThreadMessage(std::uint32_t message) = 0;
    // The application's start (cApplication::start): 1 when the program is
    // to run; 2 without an application.
    virtual std::int32_t start();
    // The program: without windows, the application's run; the windowed
    // application runs its message loop.
    virtual std::int32_t run() = 0;
    // Whether another instance of the program runs for this user; the
    // arguments have then been handed to it. False here.
    virtual bool isAnotherInstanceRunning();
    // Lets go of what isAnotherInstanceRunning took; nothing here.
    virtual void releaseInstanceMutex();
    // Shows a failure to the user and returns when it was seen; nothing here.
    virtual void showErrorMessage(const cString& message);

    // The updater, prepared once the program has been launched, and its
    // check with its own user interface; nothing here. Main thread.
    virtual void setUpUpdater();
    virtual void checkForUpdatesWithUI();
    // Whether links of the URL scheme start this very executable, and their
    // registration for the current user; false and nothing here. Main thread.
    virtual bool isURLSchemeRegisteredHere(const cString& scheme);
    virtual void registerURLScheme(const cString& scheme, const cString& description);
};

// A folder path as location text: with a trailing "/".
[[nodiscard]] cString folderLocationText(const std::string& folder);

}  // namespace zemCore
