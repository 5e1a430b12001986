/*
 * Answers questions about the machine and the user through uname, sysconf and geteuid, and about
 * the offered Windows version from constants alone. systemVersion passes the kernel's release text
 * to versionFromRelease, which makes no system call. The only state that changes is the answer set
 * for isUserAnAdmin, guarded by its own mutex.
 */
#include "host/system/sysinfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <charconv>
#include <mutex>
#include <tuple>
#include <utility>

namespace host {

bool isWindowsVersionAtLeast(std::uint32_t major, std::uint32_t minor, std::uint32_t servicePackMajor) {
    constexpr std::uint32_t servicePack = 0;
    // The tuples compare from left to right: asking for 6.1 with service pack 1 is true, as 10 > 6
    // settles it, but 10.0 with service pack 1 is false.
    return std::tie(windowsMajorVersion, windowsMinorVersion, servicePack) >=
           std::tie(major, minor, servicePackMajor);
}

std::optional<sVersionNumbers> systemVersion() {
    utsname names{};
    if (uname(&names) != 0)
        return std::nullopt;
    return versionFromRelease(names.release);
}

std::optional<sVersionNumbers> versionFromRelease(std::string_view release) {
    std::uint32_t numbers[3] = {};
    const char* at = release.data();
    const char* const end = release.data() + release.size();
    for (int i = 0; i < 3; ++i) {
        const auto [next, error] = std::from_chars(at, end, numbers[i]);
        if (error != std::errc()) {
            // Only the first number is required; a later one may be missing.
            if (i == 0 || error == std::errc::result_out_of_range)
                return std::nullopt;
            // from_chars leaves the number at 0 here, so "5." gives 5, 0, 0.
            break;
        }
        at = next;
        if (i == 2 || at == end || *at != '.')
            break;
        ++at;
    }
    return sVersionNumbers{numbers[0], numbers[1], numbers[2]};
}

std::uint64_t totalPhysicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

namespace {

std::mutex adminAnswerLock;
std::optional<bool> adminAnswer;

}  // namespace

bool isUserAnAdmin() {
    {
        std::lock_guard held(adminAnswerLock);
        if (adminAnswer)
            return *adminAnswer;
    }
    return geteuid() == 0;
}

std::optional<bool> setUserIsAdmin(std::optional<bool> answer) {
    std::lock_guard held(adminAnswerLock);
    return std::exchange(adminAnswer, answer);
}

}  // namespace host
