#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// What the program asks about the machine, the system it runs on and the
// user (VerifyVersionInfoW, GetVersionExW, GlobalMemoryStatusEx,
// IsUserAnAdmin). Every function may be called from any thread.
namespace host {

// The Windows version whose interfaces this layer offers: 10.0, service
// pack 0. The program chooses between old and new Windows interfaces by
// version tests; this layer stands in for the newest ones it knows.
inline constexpr std::uint32_t windowsMajorVersion = 10;
inline constexpr std::uint32_t windowsMinorVersion = 0;

// Whether the offered Windows version is at least major.minor with at least
// that service pack (VerifyVersionInfoW, greater-or-equal on each in turn).
[[nodiscard]] bool isWindowsVersionAtLeast(std::uint32_t major, std::uint32_t minor, std::uint32_t servicePackMajor);

struct sVersionNumbers {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
};

// The running system's own version: the kernel release (uname) read as
// major.minor.patch. nullopt when it cannot be read.
[[nodiscard]] std::optional<sVersionNumbers> systemVersion();

// The numbers that a kernel release text starts with: "6.1.0-18-amd64" gives
// 6, 1, 0 and "5.10" gives 5, 10, 0. nullopt when it does not start with a
// number or a number does not fit in 32 bits.
[[nodiscard]] std::optional<sVersionNumbers> versionFromRelease(std::string_view release);

// The machine's physical memory in bytes; 0 when it cannot be learnt.
[[nodiscard]] std::uint64_t totalPhysicalMemory();

// Whether the user has the administrator's rights (IsUserAnAdmin): whether
// the process runs with the effective user id 0, unless an answer was set.
[[nodiscard]] bool isUserAnAdmin();
// Makes isUserAnAdmin give this answer (none: ask the system again) and
// returns the answer set before; tests stand for either kind of user.
std::optional<bool> setUserIsAdmin(std::optional<bool> answer);

}  // namespace host
