/*
 * Picks out of the kernel's mount table the mount points that lie directly under a few fixed
 * parent folders. The lookup first consults an installed list, guarded by a mutex, and only
 * without one reads the table and the effective user's name. Both go to a parsing function that
 * uses no shared state, so it works on any text of that form.
 */
#include "host/files/drives.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

namespace host {
namespace {

std::mutex gMountPointsMutex;  // guards installedMountPoints()

std::optional<std::vector<std::string>>& installedMountPoints() {
    static std::optional<std::vector<std::string>> points;
    return points;
}

// The kernel escapes blank, tab, line feed and backslash as three octal digits.
std::string decodeMountField(std::string_view field) {
    auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2]) &&
            isOctal(field[i + 3])) {
            // The digits are weighted 64, 8 and 1: "\040" gives 0 + 4 * 8 + 0 = 32, a blank.
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// Whether the path is the folder (ending in '/') followed by one name.
bool isEntryOf(const std::string& path, const std::string& folder) {
    // For "/mnt/", "/mnt/usb" passes, while "/mnt/" itself and "/mnt/usb/data" do not.
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0)
        return false;
    const std::string_view name = std::string_view(path).substr(folder.size());
    return name.find('/') == std::string_view::npos && name != "." && name != "..";
}

std::string currentUserName() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when it knows no limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    // pw_name points into the local buffer, so it must be copied into the returned string here.
    return found->pw_name;
}

}  // namespace

std::vector<std::string> removableMountPointsIn(std::string_view mountInfo, std::string_view user) {
    std::vector<std::string> folders;
    // Without a usable user name only /mnt/ is searched.
    if (!user.empty() && user.find('/') == std::string_view::npos) {
        folders.push_back("/media/" + std::string(user) + "/");
        folders.push_back("/run/media/" + std::string(user) + "/");
    }
    folders.push_back("/mnt/");

    std::vector<std::string> points;
    std::istringstream lines{std::string(mountInfo)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string field;
        // Splitting at blanks is sound because blanks inside a mount point are escaped; decoding
        // must therefore come after the split.
        for (int index = 0; index < 5 && fields >> field; ++index) {
            if (index != 4)
                continue;
            const std::string point = decodeMountField(field);
            if (std::any_of(folders.begin(), folders.end(),
                            [&](const std::string& folder) { return isEntryOf(point, folder); }))
                points.push_back(point);
        }
    }
    std::sort(points.begin(), points.end());
    // unique drops only neighbouring duplicates, so it depends on the sort before it.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

std::vector<std::string> removableMountPoints() {
    {
        std::lock_guard lock(gMountPointsMutex);
        // An installed empty list counts too and means no drives.
        if (installedMountPoints())
            return *installedMountPoints();
    }
    std::ifstream file("/proc/self/mountinfo");
    if (!file)
        return {};
    std::ostringstream text;
    text << file.rdbuf();
    return removableMountPointsIn(text.str(), currentUserName());
}

std::optional<std::vector<std::string>> setRemovableMountPoints(std::optional<std::vector<std::string>> points) {
    std::lock_guard lock(gMountPointsMutex);
    return std::exchange(installedMountPoints(), std::move(points));
}

}  // namespace host
