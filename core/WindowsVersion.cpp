/*
 * Works out a version code by testing the host from newest to oldest and keeps the first hit in
 * one atomic, which setWindowsVersion can overwrite. Zero there means that no code is known, so it
 * doubles as the reset value.
 */
#include "core/WindowsVersion.h"

#include "host/system/sysinfo.h"

#include <atomic>
#include <string>

namespace zemCore {
namespace {

struct sVersionCode {
    std::uint16_t major;
    std::uint16_t minor;
    std::int32_t code;
};

// Newest first: the first test that holds gives the code.
constexpr sVersionCode versionCodes[] = {
    {10, 0, 12}, {6, 3, 11}, {6, 2, 10}, {6, 1, 9}, {6, 0, 8}, {5, 1, 6},
};

std::atomic<std::int32_t> gWindowsVersion = 0;

}  // namespace

bool isWindowsVersionOrGreater(std::uint16_t major, std::uint16_t minor) {
    return host::isWindowsVersionAtLeast(major, minor, 0);
}

std::int32_t getWindowsVersion() {
    if (const std::int32_t cached = gWindowsVersion.load(); cached != 0)
        return cached;
    // The test also holds for systems newer than the one asked about, so order matters: with 6.1
    // first, Windows 10.0 would get 9 instead of 12.
    for (const sVersionCode& version : versionCodes) {
        if (isWindowsVersionOrGreater(version.major, version.minor)) {
            gWindowsVersion.store(version.code);
            return version.code;
        }
    }
    return 0;
}

void setWindowsVersion(std::int32_t code) {
    gWindowsVersion.store(code);
}

cString osVersionText() {
    const auto version = host::systemVersion();
    if (!version)
        return cString(u"");
    return cString(std::to_string(version->major) + "." + std::to_string(version->minor) + "." +
                   std::to_string(version->build));
}

}  // namespace zemCore
