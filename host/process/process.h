#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace host {

// How a started process ended. Only the caller knows what a code means, so
// nothing here calls an end a success or a failure.
struct sProcessExit {
    bool exited = false;  // true: it called exit and code holds the exit code
    int code = 0;
    int signal = 0;       // with exited false: the signal that ended it; 0 when
                          // the end could not be learnt (reaped by someone else)
};

// What to start. The program is native path text; a relative one is taken
// from the caller's current directory, not from the working directory.
struct sProcessLaunch {
    std::string program;
    std::vector<std::string> arguments;  // reach the program unchanged, after argv[0]
    std::string workingDirectory;        // empty: the caller's current directory
};

// A child process started by startProcess or openDocument, owned by whoever
// holds the last reference. Waiting may happen on any thread, also on several
// at once. A process that is still running when the object goes keeps
// running; a background thread collects its end so that no zombie stays.
class cProcess {
public:
    cProcess(const cProcess&) = delete;
    cProcess& operator=(const cProcess&) = delete;
    ~cProcess();

    int id() const { return mPid; }

    // Blocks until the process has ended.
    sProcessExit wait();
    // Empty when the process is still running after the time-out.
    [[nodiscard]] std::optional<sProcessExit> waitFor(std::chrono::milliseconds timeout);
    // Ends the process at once (SIGKILL); false when it had already ended and
    // its end was collected. Its end is still collected by a wait.
    bool terminate();

private:
    friend std::shared_ptr<cProcess> startProcess(const sProcessLaunch& launch);
    friend std::shared_ptr<cProcess> openDocument(const std::string& document,
                                                  const std::string& workingDirectory);

    cProcess(int pid, int pidFd) : mPid(pid), mPidFd(pidFd) {}

    // argv[0] names the file to run; searchPath looks it up on PATH.
    static std::shared_ptr<cProcess> spawn(const std::vector<std::string>& argv,
                                           const std::string& workingDirectory, bool searchPath);

    std::optional<sProcessExit> waitUntil(std::optional<std::chrono::steady_clock::time_point> deadline);
    std::optional<sProcessExit> collect();

    const int mPid;
    const int mPidFd;  // -1 when the kernel offers no process descriptors
    std::mutex mMutex;  // guards mExit and collecting the end
    std::optional<sProcessExit> mExit;
};

// Starts a program from an argument list, never through a shell, with the
// caller's environment and standard streams and no other descriptors.
// Empty when it cannot be started: missing, not executable, no such working
// directory, or an empty program text.
[[nodiscard]] std::shared_ptr<cProcess> startProcess(const sProcessLaunch& launch);

// Hands a document (or a link) to the desktop's opener, xdg-open, which
// starts the program the desktop associates with it. The opener runs in the
// working directory (empty: the caller's), where a relative document is
// found. The returned process is the opener: a wait ends when the opener has
// done its work, not when the document is closed. Empty when the document
// text is empty or the opener cannot be started.
[[nodiscard]] std::shared_ptr<cProcess> openDocument(const std::string& document,
                                                     const std::string& workingDirectory);

// The opener openDocument runs, looked up on PATH when it has no '/'.
// Replacing it returns the previous one; tests put in a program of their own.
std::string setDocumentOpener(std::string program);

// True for a regular file the process may execute: what startProcess runs
// itself, while everything else goes to openDocument.
[[nodiscard]] bool isExecutableProgram(const std::string& path);

// The first executable program of that name in the folders of PATH
// (relative ones skipped); empty when there is none or the name holds a '/'.
[[nodiscard]] std::string findProgramOnPath(const std::string& name);

}  // namespace host
