#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// For the tests of the host areas that need an X server (the X11 display,
// the window surfaces of the 3D device).
namespace host::testing {

// An Xvfb of the test's own on a free display number (-displayfd, so that
// parallel runs never collide), 1280 x 1024 at 24 bits unless the test asks
// for another screen ("1920x1080x24"), no TCP; ended with the object; it
// does not start over between connections. Never the user's display.
class cXvfbServer {
public:
    explicit cXvfbServer(const std::string& screen = "1280x1024x24");
    ~cXvfbServer();
    cXvfbServer(const cXvfbServer&) = delete;
    cXvfbServer& operator=(const cXvfbServer&) = delete;

    // ":N" once it runs; empty when it does not, with `failure` saying why.
    [[nodiscard]] const std::string& displayName() const { return mDisplay; }
    [[nodiscard]] const std::string& failure() const { return mFailure; }
    // False when the machine has no Xvfb: the tests skip then.
    [[nodiscard]] bool installed() const { return mInstalled; }
    // The server's process, for a test that tells it from what it started.
    [[nodiscard]] int processId() const { return mProcess; }

private:
    int mProcess = -1;
    bool mInstalled = false;
    std::string mDisplay;
    std::string mFailure;
};

namespace detail {

inline std::string findProgram(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string candidate = std::string(rest.substr(0, colon)) + "/" + std::string(name);
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    return {};
}

}  // namespace detail

inline cXvfbServer::cXvfbServer(const std::string& screen) {
    const std::string program = detail::findProgram("Xvfb");
    if (program.empty()) {
        mFailure = "Xvfb is not installed (Debian package xvfb)";
        return;
    }
    mInstalled = true;
    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0) {
        mFailure = "no pipe for -displayfd";
        return;
    }
    // The server writes its display number to descriptor 3 once it listens.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // -noreset: the server would otherwise start over, refusing
    // connections meanwhile, each time a test's last connection closes.
    std::vector<std::string> arguments = {program, "-displayfd", "3",   "-screen", "0",
                                          screen,  "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe[1]);
    if (spawned != 0) {
        close(pipe[0]);
        mFailure = "Xvfb did not start";
        return;
    }
    mProcess = child;
    // A generous guard against a server that never comes up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string number;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd watched{pipe[0], POLLIN, 0};
        if (poll(&watched, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[16];
        const ssize_t got = read(pipe[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(got));
        if (number.find('\n') != std::string::npos)
            break;
    }
    close(pipe[0]);
    if (const auto end = number.find('\n'); end != std::string::npos && end > 0) {
        mDisplay = ":" + number.substr(0, end);
    } else {
        mFailure = "Xvfb gave no display number";
    }
}

inline cXvfbServer::~cXvfbServer() {
    if (mProcess <= 0)
        return;
    kill(mProcess, SIGTERM);
    int status = 0;
    while (waitpid(mProcess, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace host::testing
