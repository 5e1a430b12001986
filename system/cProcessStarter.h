#pragma once

#include "system/cProcessInfo.h"

#include "core/threads/cRunnable.h"
#include "core/threads/cWaitable.h"

#include <memory>

namespace zemIO {

// Starts what a process info describes and, when asked, waits for its end
// and turns its exit code into the info's status. Runs on whatever thread
// runs it: a cThread for a start in the background, or the caller's own.
// The caller sets the fields before it runs; nothing is locked.
class cProcessStarter : public zemCore::cRunnable, public zemCore::cWaitable {
public:
    cProcessStarter() = default;
    ~cProcessStarter() override = default;

    // Starts the process (launchProcess), then, with waitForExit set and a
    // successful start, waits as wait does. Does nothing without a process
    // info. A failed start throws nothing: the info's status says so.
    void run() override;
    // Waits for a started process to end (no time-out) and sets the info's
    // status from its end; then copies the status into the exit status.
    void wait() override;

    // Shared with the caller, who reads the status and handle from it.
    std::shared_ptr<cProcessInfo> processInfo;
    // run blocks its thread until the process ends.
    bool waitForExit = false;
};

// Starts the process info's executable; nothing when its path is empty. A
// regular file that may be executed, or any name ending in ".exe" (ignoring
// case), is started as a program with the info's arguments, never through a
// shell; anything else is a document handed to the desktop's opener, which
// takes the document alone. A start without a working directory runs in the
// current directory, which is recorded in the info. Sets the status to
// processSucceeded and replaces the handle, or sets processFailed.
void launchProcess(cProcessInfo& info);

// Waits without time-out for the info's process, when it has one, and sets
// the status from how it ended: code 0 processSucceeded, code 2
// processFailedWithCode2, any other code or a signal processFailed. An end
// that cannot be learnt (collected elsewhere) leaves the status alone.
void waitForProcessExit(cProcessInfo& info);

}  // namespace zemIO
