#include "host/process/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/pidfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>
#include <thread>

extern char** environ;

namespace host {
namespace {

std::mutex gOpenerMutex;  // guards documentOpener()

// Made on first use, so that a document opened while other static objects
// are made, before this file's own would be, finds it.
std::string& documentOpener() {
    static std::string program = "xdg-open";
    return program;
}

// The child changes into its working directory before it runs the file, so a
// relative program would otherwise be looked for there.
std::string absolutePath(const std::string& path) {
    if (path.empty() || path.front() == '/')
        return path;
    char* cwd = getcwd(nullptr, 0);
    if (!cwd)
        return path;
    std::string result(cwd);
    std::free(cwd);
    if (result.back() != '/')
        result += '/';
    return result + path;
}

sProcessExit exitFromStatus(int status) {
    sProcessExit exit;
    if (WIFEXITED(status)) {
        exit.exited = true;
        exit.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        exit.signal = WTERMSIG(status);
    }
    return exit;
}

class cSpawnSetup {
public:
    cSpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~cSpawnSetup() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    cSpawnSetup(const cSpawnSetup&) = delete;
    cSpawnSetup& operator=(const cSpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

}  // namespace

std::shared_ptr<cProcess> cProcess::spawn(const std::vector<std::string>& argv,
                                          const std::string& workingDirectory, bool searchPath) {
    cSpawnSetup setup;
    if (!workingDirectory.empty() &&
        posix_spawn_file_actions_addchdir_np(&setup.actions, workingDirectory.c_str()) != 0)
        return {};
    // Like a Windows child, which inherits no handles: only the standard
    // streams go across.
    if (posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3) != 0)
        return {};
    // A blocked or ignored signal of the caller (SIGPIPE, say) is no
    // business of the program it starts.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    pid_t pid = 0;
    const int error = searchPath
        ? posix_spawnp(&pid, arguments[0], &setup.actions, &setup.attributes, arguments.data(), environ)
        : posix_spawn(&pid, arguments[0], &setup.actions, &setup.attributes, arguments.data(), environ);
    if (error != 0)
        return {};
    return std::shared_ptr<cProcess>(new cProcess(pid, pidfd_open(pid, 0)));
}

cProcess::~cProcess() {
    if (!collect()) {
        const pid_t pid = mPid;
        try {
            std::thread([pid] {
                int status = 0;
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        } catch (const std::system_error&) {
            // No thread to spare: the ended child stays a zombie until this
            // process ends, which harms nothing else.
        }
    }
    if (mPidFd >= 0)
        close(mPidFd);
}

sProcessExit cProcess::wait() {
    return *waitUntil(std::nullopt);
}

std::optional<sProcessExit> cProcess::waitFor(std::chrono::milliseconds timeout) {
    return waitUntil(std::chrono::steady_clock::now() + timeout);
}

bool cProcess::terminate() {
    std::lock_guard lock(mMutex);
    // Until its end is collected the id cannot belong to another process.
    if (mExit)
        return false;
    return kill(mPid, SIGKILL) == 0;
}

std::optional<sProcessExit> cProcess::waitUntil(std::optional<std::chrono::steady_clock::time_point> deadline) {
    using namespace std::chrono;
    for (;;) {
        if (auto exit = collect())
            return exit;
        int timeoutMs = -1;
        if (deadline) {
            const auto left = ceil<milliseconds>(*deadline - steady_clock::now());
            if (left <= 0ms)
                return std::nullopt;
            timeoutMs = static_cast<int>(std::min<milliseconds::rep>(left.count(), INT_MAX));
        }
        if (mPidFd >= 0) {
            // Readable once the process has ended; an interruption just looks again.
            pollfd ended{mPidFd, POLLIN, 0};
            poll(&ended, 1, timeoutMs);
        } else {
            const milliseconds pause = timeoutMs < 0 ? 5ms : std::min(milliseconds(timeoutMs), 5ms);
            std::this_thread::sleep_for(pause);
        }
    }
}

std::optional<sProcessExit> cProcess::collect() {
    std::lock_guard lock(mMutex);
    if (mExit)
        return mExit;
    int status = 0;
    pid_t result = 0;
    do {
        result = waitpid(mPid, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == 0)
        return std::nullopt;
    // A failure means someone else collected the end (SIGCHLD ignored, say):
    // the process is gone, how it ended is unknown.
    mExit = result < 0 ? sProcessExit{} : exitFromStatus(status);
    return mExit;
}

std::shared_ptr<cProcess> startProcess(const sProcessLaunch& launch) {
    if (launch.program.empty())
        return {};
    std::vector<std::string> argv;
    argv.reserve(launch.arguments.size() + 1);
    argv.push_back(absolutePath(launch.program));
    argv.insert(argv.end(), launch.arguments.begin(), launch.arguments.end());
    return cProcess::spawn(argv, launch.workingDirectory, false);
}

std::shared_ptr<cProcess> openDocument(const std::string& document, const std::string& workingDirectory) {
    if (document.empty())
        return {};
    std::string opener;
    {
        std::lock_guard lock(gOpenerMutex);
        opener = documentOpener();
    }
    const bool searchPath = opener.find('/') == std::string::npos;
    return cProcess::spawn({opener, document}, workingDirectory, searchPath);
}

std::string setDocumentOpener(std::string program) {
    std::lock_guard lock(gOpenerMutex);
    std::swap(documentOpener(), program);
    return program;
}

bool isExecutableProgram(const std::string& path) {
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

std::string findProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (name.empty() || name.find('/') != std::string::npos || path == nullptr) return {};
    const std::string folders = path;
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && folder.front() == '/') {
            const std::string candidate = folder + "/" + name;
            if (isExecutableProgram(candidate)) return candidate;
        }
        start = end + 1;
    }
    return {};
}

}  // namespace host
