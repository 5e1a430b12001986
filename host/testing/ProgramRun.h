#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// For the tests that run a whole program, or the commands that drive it, as
// a child process: every wait for one has a deadline, kept by the kernel's
// process descriptor rather than a clock polled in a loop.
namespace host::testing {

namespace detail {

// The strings as the spawn calls take them, ending with a null; they point
// into `strings`, which must outlive them.
inline std::vector<char*> nullTerminated(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (const std::string& each : strings)
        pointers.push_back(const_cast<char*>(each.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace detail

// One started program; killed and reaped with the object unless it ended
// before.
class cProgramRun {
public:
    // Starts `arguments[0]` (a path) with the arguments and exactly the
    // environment given ("NAME=value"); its standard output and error go to
    // `outputPath`, appended, or nowhere when that is empty.
    cProgramRun(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                const std::string& outputPath = {}) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string output = outputPath.empty() ? std::string("/dev/null") : outputPath;
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        std::vector<char*> argv = detail::nullTerminated(arguments);
        std::vector<char*> envp = detail::nullTerminated(environment);
        pid_t child = -1;
        if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
            mPid = child;
            mDescriptor = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~cProgramRun() {
        if (mPid > 0 && !mCode) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        if (mDescriptor >= 0)
            close(mDescriptor);
    }
    cProgramRun(const cProgramRun&) = delete;
    cProgramRun& operator=(const cProgramRun&) = delete;

    [[nodiscard]] bool started() const { return mPid > 0; }
    [[nodiscard]] int pid() const { return mPid; }

    // Waits at most `timeout` for the program's end: its exit code (128 +
    // the signal for a killed one), or none while it still runs.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout) {
        if (mCode || mPid <= 0)
            return mCode;
        if (mDescriptor >= 0) {
            pollfd ended{mDescriptor, POLLIN, 0};
            if (poll(&ended, 1, static_cast<int>(timeout.count())) <= 0)
                return std::nullopt;
        }
        int status = 0;
        if (waitpid(mPid, &status, mDescriptor >= 0 ? 0 : WNOHANG) != mPid)
            return std::nullopt;
        mCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return mCode;
    }

private:
    pid_t mPid = -1;
    int mDescriptor = -1;
    std::optional<int> mCode;
};

// What a command printed and how it ended; no code when it did not end
// within its deadline (it is killed then).
struct sCommandResult {
    std::optional<int> code;
    std::string output;
};

// Runs a command to its end, at most `timeout`, with the environment given,
// collecting its standard output (its errors go with it).
inline sCommandResult runCommand(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                                 std::chrono::milliseconds timeout) {
    sCommandResult result;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return result;
    // Read without blocking: a process the command leaves behind may hold
    // the pipe open after the command itself ended.
    fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv = detail::nullTerminated(arguments);
    std::vector<char*> envp = detail::nullTerminated(environment);
    pid_t child = -1;
    const bool spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (!spawned) {
        close(pipeEnds[0]);
        return result;
    }
    const int descriptor = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool open = true;
    bool ended = false;
    while (!ended) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd watched[2] = {{pipeEnds[0], static_cast<short>(open ? POLLIN : 0), 0}, {descriptor, POLLIN, 0}};
        if (poll(watched, 2, static_cast<int>(left.count())) <= 0)
            continue;
        if (watched[0].revents != 0) {
            char buffer[4096];
            const ssize_t count = read(pipeEnds[0], buffer, sizeof buffer);
            if (count > 0)
                result.output.append(buffer, static_cast<std::size_t>(count));
            else if (count == 0 || errno != EAGAIN)
                open = false;
        }
        // The output may still hold what was written just before the end.
        ended = watched[1].revents != 0 && !open;
        if (watched[1].revents != 0 && open) {
            char buffer[4096];
            ssize_t count;
            while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
                result.output.append(buffer, static_cast<std::size_t>(count));
            open = false;
            ended = true;
        }
    }
    int status = 0;
    if (!ended)
        kill(child, SIGKILL);
    waitpid(child, &status, 0);
    if (ended)
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    close(pipeEnds[0]);
    if (descriptor >= 0)
        close(descriptor);
    return result;
}

}  // namespace host::testing
