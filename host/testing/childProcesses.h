#pragma once

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace host::testing {

// The processes this one started that are still running (zombies left
// out), by the name the kernel gives them; for tests that check what a
// layer leaves behind once it ends.
inline std::vector<std::string> childProcesses() {
    std::vector<std::string> names;
    DIR* folder = opendir("/proc");
    if (folder == nullptr)
        return names;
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
            names.push_back(line.substr(open + 1, close - open - 1));
    }
    closedir(folder);
    return names;
}

}  // namespace host::testing
