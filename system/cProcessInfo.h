#pragma once

#include "system/cProcessHandle.h"

#include "io/cUNCPath.h"

#include "core/threads/cRunnable.h"
#include "core/text/cString.h"

#include <memory>
#include <vector>

namespace zemIO {

// The status of a process info, an exit status of the core's kind.
inline constexpr zemCore::ExitStatus processNotStarted = 0;
// Started; after waiting: ended with code 0.
inline constexpr zemCore::ExitStatus processSucceeded = 1;
// The start failed, or the process ended with a code other than 0 and 2, or
// by a signal.
inline constexpr zemCore::ExitStatus processFailed = 2;
// Ended with code 2, which programs use for wrong arguments; kept apart so
// callers can tell it from other failures.
inline constexpr zemCore::ExitStatus processFailedWithCode2 = 3;

// What to start as a process (a program or a document), with which arguments
// and in which folder, and what became of it: the handle of the started
// process and its status. Shared between the caller and a cProcessStarter;
// it must not be changed while a start or a wait runs. No lock.
class cProcessInfo {
public:
    // Empty locations, no arguments, no handle, not started.
    cProcessInfo() = default;
    virtual ~cProcessInfo() = default;

    // Nothing is started while the executable's path is empty.
    void setExecutable(const cUNCPath& executable) { mExecutable = executable; }
    // Empty: the caller's current directory, recorded here by the start.
    void setWorkingDirectory(const cUNCPath& directory) { mWorkingDirectory = directory; }
    // Passed to a program in the order added, each as one argument.
    void addArgument(const zemCore::cString& argument) { mArguments.push_back(argument); }
    void setHandle(std::shared_ptr<cProcessHandle> handle) { mHandle = std::move(handle); }
    void setStatus(zemCore::ExitStatus status) { mStatus = status; }

    const cUNCPath& getExecutable() const { return mExecutable; }
    const cUNCPath& getWorkingDirectory() const { return mWorkingDirectory; }
    const std::vector<zemCore::cString>& getArguments() const { return mArguments; }
    // Null before the first successful start.
    const std::shared_ptr<cProcessHandle>& getHandle() const { return mHandle; }
    zemCore::ExitStatus getStatus() const { return mStatus; }

private:
    cUNCPath mExecutable;
    cUNCPath mWorkingDirectory;
    std::vector<zemCore::cString> mArguments;
    std::shared_ptr<cProcessHandle> mHandle;
    zemCore::ExitStatus mStatus = processNotStarted;
};

}  // namespace zemIO
