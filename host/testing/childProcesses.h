#pragma once

#include <dirent.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace host::testing {

// The processes this one started that are still running (zombies left
// out), by process id and the name the kernel gives them.
inline std::vector<std::pair<int, std::string>> childProcessIds() {
    std::vector<std::pair<int, std::string>> children;
    DIR* folder = opendir("/proc");
    if (folder == nullptr)
        return children;
    while (const dirent* entry = readdir(folder)) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (comm) state ppid ...; the name may itself hold parentheses.
        const auto open = line.find('(');
        const auto close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        if (parent == getpid() && state != 'Z')
            children.emplace_back(std::atoi(entry->d_name), line.substr(open + 1, close - open - 1));
    }
    closedir(folder);
    return children;
}

// The same by name alone; for tests that check what a layer leaves behind
// once it ends.
inline std::vector<std::string> childProcesses() {
    std::vector<std::string> names;
    for (auto& [id, name] : childProcessIds())
        names.push_back(std::move(name));
    return names;
}

// Makes the processes that a child of this one leaves behind this one's
// children when their parent ends, so that a test sees what a whole program
// leaves running.
inline bool adoptOrphans() {
    return prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
}

// Waits until every child but those of `kept` has ended, each reaped; the
// names of those still running at the deadline.
inline std::vector<std::string> waitForChildrenToEnd(const std::vector<int>& kept,
                                                     std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::vector<std::pair<int, std::string>> left = childProcessIds();
        std::erase_if(left, [&](const auto& child) {
            return std::find(kept.begin(), kept.end(), child.first) != kept.end();
        });
        const auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.empty() || remaining.count() <= 0) {
            std::vector<std::string> names;
            for (auto& [id, name] : left)
                names.push_back(std::move(name));
            return names;
        }
        // The kernel says when the first of them ends; it is reaped here,
        // as none of the test's own handles waits for an adopted process.
        const int descriptor = static_cast<int>(syscall(SYS_pidfd_open, left.front().first, 0));
        if (descriptor >= 0) {
            pollfd ended{descriptor, POLLIN, 0};
            poll(&ended, 1, static_cast<int>(remaining.count()));
            close(descriptor);
        }
        for (const auto& child : left)
            waitpid(child.first, nullptr, WNOHANG);
    }
}

}  // namespace host::testing
