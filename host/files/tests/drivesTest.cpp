/*
 * Checks which mount points count as the user's removable drives, by feeding
 * removableMountPointsIn made-up mount tables, and checks that an installed list takes the place
 * of the real table. The table tests do not depend on the machine; the last one reads the real
 * mounts and can only ask that they are sorted and unchanged afterwards.
 */
#include "host/files/drives.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A line of /proc/self/mountinfo mounting the device at the point.
std::string mountLine(int id, const std::string& point, const std::string& type = "vfat") {
    // The mount point is the fifth field; the file system type follows the lone "-".
    return std::to_string(id) + " 1 8:17 / " + point + " rw,nosuid,nodev shared:1 - " + type + " /dev/sdb1 rw\n";
}

struct sMountCase {
    const char* name;
    std::string point;  // as the table writes it
    std::vector<std::string> expected;
};

TEST(hostDrivesTest, TakesOnlyTheUsersRemovableAndHandMountedFileSystems) {
    // The table writes special characters as octal escapes: \040 is a blank and \134 a backslash.
    // The doubled backslashes here are only C++ spelling.
    const sMountCase cases[] = {
        {"desktop mount", "/media/ana/STICK", {"/media/ana/STICK"}},
        {"udisks mount", "/run/media/ana/Disk", {"/run/media/ana/Disk"}},
        {"hand mount", "/mnt/usb", {"/mnt/usb"}},
        {"blank escaped", "/media/ana/My\\040Disk", {"/media/ana/My Disk"}},
        {"backslash escaped", "/mnt/a\\134b", {"/mnt/a\\b"}},
        {"another user's", "/media/bob/STICK", {}},
        {"a name that only starts like the user's", "/media/anabel/STICK", {}},
        {"the folder itself", "/mnt", {}},
        {"the user's folder itself", "/media/ana", {}},
        {"deeper than one name", "/mnt/usb/inner", {}},
        {"root", "/", {}},
        {"home", "/home", {}},
        {"beside the folder", "/mntx/usb", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host::removableMountPointsIn(mountLine(40, c.point), "ana"), c.expected);
    }
}

TEST(hostDrivesTest, SortsAndListsEachPointOnce) {
    // The input is out of order, holds "/mnt/alpha" twice, and has a malformed and an empty line
    // that must be skipped without losing the line after them.
    const std::string table = mountLine(21, "/", "ext4") + mountLine(30, "/mnt/zeta") +
                              mountLine(31, "/media/ana/beta") + mountLine(32, "/mnt/alpha") +
                              mountLine(33, "/mnt/alpha") + "short line\n\n" + mountLine(34, "/run/media/ana/gamma");
    EXPECT_EQ(host::removableMountPointsIn(table, "ana"),
              (std::vector<std::string>{"/media/ana/beta", "/mnt/alpha", "/mnt/zeta", "/run/media/ana/gamma"}));
}

TEST(hostDrivesTest, WithoutAUserNameOnlyHandMountsCount) {
    // "/media//x" is what pasting an empty user name between the slashes would match; it must not
    // count.
    const std::string table = mountLine(30, "/media//x") + mountLine(31, "/mnt/usb");
    EXPECT_EQ(host::removableMountPointsIn(table, ""), std::vector<std::string>{"/mnt/usb"});
}

TEST(hostDrivesTest, AnInstalledListStandsInForTheMountTable) {
    const auto real = host::removableMountPoints();
    EXPECT_TRUE(std::is_sorted(real.begin(), real.end()));

    // The list is in descending order on purpose: sorting it would show.
    const std::vector<std::string> installed{"/tmp/disk-b", "/tmp/disk-a"};
    // The setter returns the list it replaces, and handing that back restores the former state for
    // later tests.
    const auto before = host::setRemovableMountPoints(installed);
    EXPECT_EQ(host::removableMountPoints(), installed) << "an installed list is answered as it stands";
    EXPECT_EQ(host::setRemovableMountPoints(before), installed);
    EXPECT_EQ(host::removableMountPoints(), real);
}

}  // namespace
