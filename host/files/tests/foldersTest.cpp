/*
 * Checks how the host functions build full paths, follow the current directory and find the
 * executable, temporary and per-user folders. Tests that need real directories work under mRoot
 * from the scratch fixture, and relative inputs depend on the process-wide current directory, so
 * it is set first. The environment tests walk tables, overriding the variables for one row and
 * then asking for the folder.
 */
#include "host/files/folders.h"

#include "host/files/files.h"
#include "host/testing/fileTestSupport.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using host::testing_support::cEnvironmentOverride;

class cFoldersTest : public host::testing_support::cScratchFolderTest {};

TEST_F(cFoldersTest, FullPathNormalisesAgainstTheCurrentDirectory) {
    // The relative rows are expected under mRoot, so the test stops here if the directory cannot
    // be changed.
    ASSERT_TRUE(host::setCurrentDirectory(mRoot));
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"a/../b", mRoot + "/b"},
        {"./x", mRoot + "/x"},
        {"x/", mRoot + "/x/"},
        {"a/..", mRoot},
        {".", mRoot},
        {"../" + fs::path(mRoot).filename().string() + "/y", mRoot + "/y"},
        {"/a/./b/../c", "/a/c"},
        {"/a/b/", "/a/b/"},
        {"//a//b", "/a/b"},
        {"/..", "/"},
        {"/../../a", "/a"},
        {"/", "/"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.in);
        // A result without a value also fails here, because an empty optional never equals a
        // string.
        EXPECT_EQ(host::fullPath(item.in), item.out);
    }
    // Empty input gives no path at all, unlike ".", which gives the current directory.
    EXPECT_FALSE(host::fullPath(""));
}

TEST_F(cFoldersTest, FullPathKeepsLinksUnresolved) {
    fs::create_directory(at("real"));
    fs::create_directory_symlink(at("real"), at("link"));
    // "link/.." cancels out as text, leaving "x" beside the link. Nothing creates "x", so a full
    // path may name a missing file.
    EXPECT_EQ(host::fullPath(at("link/../x")), at("x"));
}

TEST_F(cFoldersTest, CurrentDirectoryFollowsSetCurrentDirectory) {
    ASSERT_TRUE(host::setCurrentDirectory(mRoot));
    EXPECT_EQ(host::currentDirectory(), mRoot);
    EXPECT_FALSE(host::setCurrentDirectory(at("missing")));
    EXPECT_EQ(host::lastFileError(), std::errc::no_such_file_or_directory);
    // The failed change must leave the earlier directory in force.
    EXPECT_EQ(host::currentDirectory(), mRoot);
}

TEST(cExecutableFolderTest, NamesThisTestProgramAndItsFolder) {
    const auto path = host::executablePath();
    const auto folder = host::executableDirectory();
    ASSERT_TRUE(path);
    ASSERT_TRUE(folder);
    EXPECT_EQ(fs::path(*path).filename(), "lumivor_host_tests");
    // Joining with "/" also proves that the folder comes back without a trailing slash.
    EXPECT_EQ(*folder + "/lumivor_host_tests", *path);
    EXPECT_TRUE(fs::is_directory(*folder));
}

TEST(cTemporaryFolderTest, ComesFromTmpdirElseTmp) {
    const struct {
        const char* tmpdir;
        std::string_view folder;
    } cases[] = {{"/var/scratch/", "/var/scratch"}, {"/srv/t", "/srv/t"}, {"", "/tmp"}, {nullptr, "/tmp"}};
    for (const auto& item : cases) {
        // An unset variable is a null pointer in the table, so the trace needs a printable text
        // instead.
        SCOPED_TRACE(item.tmpdir ? item.tmpdir : "(unset)");
        const cEnvironmentOverride tmpdir("TMPDIR", item.tmpdir);
        EXPECT_EQ(host::temporaryFolder(), item.folder);
    }
}

// An absolute variable wins and loses its trailing slash; a relative or empty one counts as unset,
// so "cache" with HOME "/home/u" gives "/home/u/.cache". A HOME of "/" must not double the slash,
// and without a usable HOME the answer is empty, as it is for an unknown folder value.
TEST(cKnownFolderTest, FollowsTheXdgVariablesThenHome) {
    const struct {
        host::KnownFolder folder;
        const char* variable;
        const char* value;
        const char* home;
        std::string_view expected;
    } cases[] = {
        {host::KnownFolder::RoamingAppData, "XDG_CONFIG_HOME", "/cfg/", "/home/u", "/cfg"},
        {host::KnownFolder::RoamingAppData, "XDG_CONFIG_HOME", nullptr, "/home/u", "/home/u/.config"},
        {host::KnownFolder::RoamingAppData, "XDG_CONFIG_HOME", "relative", "/home/u", "/home/u/.config"},
        {host::KnownFolder::RoamingAppData, "XDG_CONFIG_HOME", "", "/", "/.config"},
        {host::KnownFolder::RoamingAppData, "XDG_CONFIG_HOME", nullptr, nullptr, ""},
        {host::KnownFolder::ProgramData, "XDG_DATA_HOME", "/data", "/home/u", "/data"},
        {host::KnownFolder::ProgramData, "XDG_DATA_HOME", nullptr, "/home/u/", "/home/u/.local/share"},
        {host::KnownFolder::ProgramData, "XDG_DATA_HOME", nullptr, "", ""},
        {host::KnownFolder::LocalAppData, "XDG_CACHE_HOME", "/var/cache/u/", "/home/u", "/var/cache/u"},
        {host::KnownFolder::LocalAppData, "XDG_CACHE_HOME", "cache", "/home/u", "/home/u/.cache"},
        {static_cast<host::KnownFolder>(99), "XDG_DATA_HOME", "/data", "/home/u", ""},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(std::string(item.variable) + "=" + (item.value ? item.value : "(unset)") +
                     " HOME=" + (item.home ? item.home : "(unset)"));
        const cEnvironmentOverride variable(item.variable, item.value);
        const cEnvironmentOverride home("HOME", item.home);
        EXPECT_EQ(host::knownFolder(item.folder), item.expected);
    }
}

}  // namespace
