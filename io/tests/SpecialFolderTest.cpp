/*
 * Tests the special folders against what they are computed from: environment variables, the
 * working directory and the application's identity. All of these belong to the whole process, so a
 * test changes them through scoped overrides or moves the working directory back itself. Expected
 * texts end in '/', as folder locations do, while the host functions give paths without it.
 */
#include "io/SpecialFolder.h"

#include "host/files/folders.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using host::testing_support::cEnvironmentOverride;
using zemIO::getSpecialFolder;
using zemIO::getStartFolder;
using zemIO::SpecialFolder;

std::string textOf(SpecialFolder kind) {
    return getSpecialFolder(kind).toString().toStdString();
}

// Installs an application identity for one test and removes it afterwards.
class cIdentityOverride {
public:
    cIdentityOverride(const char16_t* company, const char16_t* name) {
        // The lambda keeps the two pointers, not the texts, so the texts must outlive the
        // override; string literals do.
        zemIO::setApplicationIdentityProvider([company, name] { return zemIO::sApplicationIdentity{company, name}; });
    }
    // A copy's destructor would remove the provider while the first object still relies on it.
    cIdentityOverride(const cIdentityOverride&) = delete;
    cIdentityOverride& operator=(const cIdentityOverride&) = delete;
    // Resets to no provider, not to the previous one, so these overrides must not be nested.
    ~cIdentityOverride() { zemIO::setApplicationIdentityProvider({}); }
};

TEST(SpecialFolderTest, StartFolderStaysTheFolderFirstSeen) {
    const auto current = host::currentDirectory();
    ASSERT_TRUE(current);
    const auto first = getStartFolder();
    ASSERT_TRUE(host::setCurrentDirectory("/"));
    const auto later = getStartFolder();
    // Moves back before comparing, so the checks below run in the original folder.
    ASSERT_TRUE(host::setCurrentDirectory(*current));
    EXPECT_EQ(later, first);
    // The tests never leave the folder they started in, so the first call
    // saw this one.
    EXPECT_EQ(first.toString().toStdString(), *current == "/" ? "/" : *current + "/");
    EXPECT_EQ(getSpecialFolder(SpecialFolder::Start), first);
}

TEST(SpecialFolderTest, ApplicationFolderHoldsTheProgram) {
    const auto folder = host::executableDirectory();
    ASSERT_TRUE(folder);
    EXPECT_EQ(textOf(SpecialFolder::Application), *folder + "/");
}

TEST(SpecialFolderTest, RoamingFolderComesFromTheUsersConfigurationFolder) {
    {
        cEnvironmentOverride config("XDG_CONFIG_HOME", "/srv/config");
        EXPECT_EQ(textOf(SpecialFolder::RoamingAppData), "/srv/config/");
    }
    // Stays in force to the end of the test, so from here HOME decides, and with neither variable
    // there is no folder.
    cEnvironmentOverride config("XDG_CONFIG_HOME", nullptr);
    {
        cEnvironmentOverride home("HOME", "/home/someone");
        EXPECT_EQ(textOf(SpecialFolder::RoamingAppData), "/home/someone/.config/");
    }
    cEnvironmentOverride home("HOME", nullptr);
    EXPECT_TRUE(getSpecialFolder(SpecialFolder::RoamingAppData).isEmpty());
}

TEST(SpecialFolderTest, ApplicationRoamingFolderNeedsTheApplicationsIdentity) {
    cEnvironmentOverride config("XDG_CONFIG_HOME", "/srv/config");
    // The roaming folder is known here, yet without an identity the result is empty and not the
    // bare roaming folder.
    EXPECT_TRUE(getSpecialFolder(SpecialFolder::ApplicationRoamingAppData).isEmpty());
    {
        cIdentityOverride identity(u"Korvane", u"Lumivor");
        EXPECT_EQ(textOf(SpecialFolder::ApplicationRoamingAppData), "/srv/config/Korvane/Lumivor/");
    }
    {
        cIdentityOverride identity(u"", u"Lumivor");
        // An empty company adds no level, and no doubled '/' either.
        EXPECT_EQ(textOf(SpecialFolder::ApplicationRoamingAppData), "/srv/config/Lumivor/");
    }
    {
        // Each name is a level below the roaming folder, never a path of its own.
        cIdentityOverride identity(u"/etc", u"x");
        // The leading '/' of the company is dropped: "/etc" lands below /srv/config instead of
        // replacing it.
        EXPECT_EQ(textOf(SpecialFolder::ApplicationRoamingAppData), "/srv/config/etc/x/");
    }
    // The last override has ended, so an identity seen earlier must not be remembered.
    EXPECT_TRUE(getSpecialFolder(SpecialFolder::ApplicationRoamingAppData).isEmpty());

    cIdentityOverride identity(u"Korvane", u"Lumivor");
    cEnvironmentOverride noConfig("XDG_CONFIG_HOME", nullptr);
    cEnvironmentOverride noHome("HOME", nullptr);
    // An identity without a base folder must give nothing, not a relative Korvane/Lumivor.
    EXPECT_TRUE(getSpecialFolder(SpecialFolder::ApplicationRoamingAppData).isEmpty());
}

TEST(SpecialFolderTest, ProgramDataFoldersComeFromTheUsersDataFolder) {
    cEnvironmentOverride data("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(textOf(SpecialFolder::LocalAppData), "/srv/data/");
    // Pins the enumerator's number, so that reordering the enumeration is noticed.
    EXPECT_EQ(static_cast<int>(SpecialFolder::ApplicationProgramData), 9);
    EXPECT_TRUE(getSpecialFolder(SpecialFolder::ApplicationProgramData).isEmpty()) << "no identity yet";
    {
        cIdentityOverride identity(u"Korvane", u"Lumivor");
        EXPECT_EQ(textOf(SpecialFolder::ApplicationProgramData), "/srv/data/Korvane/Lumivor/");
        cEnvironmentOverride noData("XDG_DATA_HOME", nullptr);
        cEnvironmentOverride home("HOME", "/home/someone");
        // Without XDG_DATA_HOME the base is .local/share below HOME, and the identity's levels
        // follow as before.
        EXPECT_EQ(textOf(SpecialFolder::ApplicationProgramData), "/home/someone/.local/share/Korvane/Lumivor/");
    }
}

TEST(SpecialFolderTest, CurrentFolderFollowsTheProcess) {
    const auto current = host::currentDirectory();
    ASSERT_TRUE(current);
    ASSERT_TRUE(host::setCurrentDirectory("/"));
    // Read while the process stands in "/" and compared after the return; unlike the start folder,
    // this one must have moved.
    const std::string moved = textOf(SpecialFolder::Current);
    ASSERT_TRUE(host::setCurrentDirectory(*current));
    EXPECT_EQ(moved, "/");
    EXPECT_EQ(textOf(SpecialFolder::Current), *current == "/" ? "/" : *current + "/");
}

TEST(SpecialFolderTest, KindsWithoutAFolderGiveTheEmptyLocation) {
    // Numbers cast to the enumeration, a negative one among them, must give the empty location.
    for (const int kind : {0, 1, 7, 17, -1}) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(getSpecialFolder(static_cast<SpecialFolder>(kind)).isEmpty());
    }
}

}  // namespace
