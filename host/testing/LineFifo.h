#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

namespace host::testing {

// A named pipe in a test's folder through which the processes a test starts
// tell it, a line at a time, what happened (any writer that opens the path
// and appends lines). Reading waits with a deadline, never by sleeping. The
// test keeps a writing end of its own open, so that the pipe never reads as
// ended between writers.
class cLineFifo {
public:
    explicit cLineFifo(std::string path) : mPath(std::move(path)) {
        if (mkfifo(mPath.c_str(), 0600) != 0) return;
        mReader = open(mPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (mReader >= 0) mKeeper = open(mPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    }
    ~cLineFifo() {
        if (mKeeper >= 0) close(mKeeper);
        if (mReader >= 0) close(mReader);
        unlink(mPath.c_str());
    }
    cLineFifo(const cLineFifo&) = delete;
    cLineFifo& operator=(const cLineFifo&) = delete;

    bool isValid() const { return mReader >= 0 && mKeeper >= 0; }
    const std::string& path() const { return mPath; }

    // The next line without its line break; empty when none came in time.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (const auto end = mBuffer.find('\n'); end != std::string::npos) {
                std::string line = mBuffer.substr(0, end);
                mBuffer.erase(0, end + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || mReader < 0) return std::nullopt;
            pollfd watched{mReader, POLLIN, 0};
            if (poll(&watched, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[512];
            const ssize_t got = read(mReader, chunk, sizeof chunk);
            if (got > 0) mBuffer.append(chunk, static_cast<std::size_t>(got));
        }
    }

private:
    std::string mPath;
    int mReader = -1;
    int mKeeper = -1;
    std::string mBuffer;
};

}  // namespace host::testing
