/*
 * Runs the runtime folder, the user locks and the logon identifier against the real file system.
 * The fixture points the environment into a scratch folder, so that the folders and lock files
 * land there and their names can be foretold. The folder cases spoil one property at a time (mode,
 * file type, owner) and expect an empty path; the lock cases build on the same folder, since a
 * refused folder also refuses its locks. The logon case stands apart and compares with its own
 * reading of /proc.
 */
#include "host/process/userRuntime.h"

#include "host/tests/scratchFolder.h"
#include "host/testing/cScopedEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class cUserRuntimeTest : public testing::Test {
protected:
    // DISPLAY is fixed because it is part of the folder's name; without it the expected paths
    // would depend on the machine that runs the tests.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        environment.set("XDG_RUNTIME_DIR", folder.path().c_str());
        environment.set("DISPLAY", ":67");
    }

    // Declared before the environment and so destroyed after it.
    cScratchFolder folder;
    cScopedEnvironment environment;
};

TEST_F(cUserRuntimeTest, TheFolderIsMadeForTheUserAloneAndRefusedWhenOthersMayEnter) {
    const std::string expected = folder / "lumivor";
    EXPECT_EQ(host::userRuntimeFolder(), expected + "/display-:67");
    // lstat describes the entry itself, so a link in place of the folder would not pass for its
    // target.
    struct stat status {};
    ASSERT_EQ(::lstat(expected.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    ASSERT_EQ(::lstat((expected + "/display-:67").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    ::chmod(expected.c_str(), 0750);
    // 0750 leaves 050 under the mask 077, and 0701 below leaves 001; one such bit is enough to
    // refuse.
    EXPECT_EQ(host::userRuntimeFolder(), "") << "the group may enter";
    ::chmod(expected.c_str(), 0701);
    EXPECT_EQ(host::userRuntimeFolder(), "") << "others may enter";
    ::chmod(expected.c_str(), 0700);
    EXPECT_EQ(host::userRuntimeFolder(), expected + "/display-:67");

    // The display's folder is checked as closely: one made for others
    // before the program came is not used.
    ::chmod((expected + "/display-:67").c_str(), 0755);
    EXPECT_EQ(host::userRuntimeFolder(), "") << "the display's folder lets others in";
    ::chmod((expected + "/display-:67").c_str(), 0700);

    // The link's target is a folder that would pass by itself, mode 0700 and our own, so that the
    // link alone is the cause of the refusal.
    fs::remove_all(expected);
    fs::create_directory(folder / "elsewhere");
    ::chmod((folder / "elsewhere").c_str(), 0700);
    fs::create_directory_symlink(folder / "elsewhere", expected);
    EXPECT_EQ(host::userRuntimeFolder(), "") << "a link is not followed";
    fs::remove(expected);

    // Giving a folder away takes root's rights, so this part runs only then. The mode stays 0700
    // to leave the owner as the one difference.
    if (::geteuid() == 0) {
        fs::create_directory(expected);
        ::chmod(expected.c_str(), 0700);
        ASSERT_EQ(::chown(expected.c_str(), 65534, 65534), 0);
        EXPECT_EQ(host::userRuntimeFolder(), "") << "another user's";
    }
}

TEST_F(cUserRuntimeTest, WithoutARuntimeFolderTheUsersFolderIsInTheTemporaryFolder) {
    // A path that does not start with '/' counts as no runtime folder, which leads to the
    // temporary folder and to a name carrying the user id.
    environment.set("XDG_RUNTIME_DIR", "relative/path");
    environment.set("TMPDIR", folder.path().c_str());
    const std::string expected = folder / ("lumivor-" + std::to_string(::geteuid()));
    EXPECT_EQ(host::userRuntimeFolder(), expected + "/display-:67");
    struct stat status {};
    ASSERT_EQ(::lstat(expected.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // Another user may have made it first, for everyone or for itself: the
    // folder is refused, not used.
    ::chmod(expected.c_str(), 0777);
    EXPECT_EQ(host::userRuntimeFolder(), "") << "a folder open to all";
    ::chmod(expected.c_str(), 0700);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(expected.c_str(), 65534, 65534), 0);
        EXPECT_EQ(host::userRuntimeFolder(), "") << "another user's";
    }
}

// One folder per display, whatever screen of it is named: a copy started on
// another display neither sees nor hands over to this one.
TEST_F(cUserRuntimeTest, EachDisplayHasAFolderAndLocksOfItsOwn) {
    // The screen is cut only behind the last colon. In "host/../x:1" no dot follows it, so nothing
    // is cut: the slashes become '_' and the dots stay, which leaves a single path component.
    const struct {
        const char* display;
        const char* folder;
    } rows[] = {
        {":67", "display-:67"},
        {":67.1", "display-:67"},
        {"localhost:10.0", "display-localhost:10"},
        {":1", "display-:1"},
        {"host/../x:1", "display-host_.._x:1"},
        {"", "no-display"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.display);
        environment.set("DISPLAY", row.display);
        EXPECT_EQ(host::userRuntimeFolder(), folder / "lumivor" + "/" + row.folder);
    }

    environment.set("DISPLAY", ":67");
    // Kept in a variable so that the lock lasts to the end of the test; the locks of the unnamed
    // results below go at the end of their statements.
    auto first = host::tryLockUserFile(u"Instance");
    ASSERT_EQ(first.status, host::UserLockStatus::Acquired);
    environment.set("DISPLAY", ":68");
    EXPECT_EQ(host::tryLockUserFile(u"Instance").status, host::UserLockStatus::Acquired) << "another display";
    // ":67.0" and ":67" lead to the same file, so this try meets the first lock although it comes
    // from the same process.
    environment.set("DISPLAY", ":67.0");
    EXPECT_EQ(host::tryLockUserFile(u"Instance").status, host::UserLockStatus::Held) << "the same display";
}

TEST_F(cUserRuntimeTest, ALockExcludesEveryOtherHolderUntilItGoes) {
    auto first = host::tryLockUserFile(u"Lumivor/Test");
    ASSERT_EQ(first.status, host::UserLockStatus::Acquired);
    // '/' is the UTF-16 unit 002F, hence "%002F".
    EXPECT_TRUE(fs::exists(folder / "lumivor/display-:67/lock-Lumivor%002FTest")) << "no separator reaches the file name";
    EXPECT_EQ(host::tryLockUserFile(u"Lumivor/Test").status, host::UserLockStatus::Held);
    // With a timeout of zero there is still one try, and its result comes back without a sleep.
    EXPECT_EQ(host::lockUserFile(u"Lumivor/Test", std::chrono::milliseconds(0)).status, host::UserLockStatus::Held);
    // Destroying the lock closes its descriptor, which frees the file for the next try.
    first.lock.reset();
    EXPECT_EQ(host::lockUserFile(u"Lumivor/Test", std::chrono::milliseconds(0)).status,
              host::UserLockStatus::Acquired);

    ::chmod((folder / "lumivor/display-:67").c_str(), 0755);
    // The folder is checked again on each try, before the file is opened: the lock is free by now,
    // but the open folder decides.
    EXPECT_EQ(host::tryLockUserFile(u"Lumivor/Test").status, host::UserLockStatus::Refused);
}

TEST(cLogonIdentifierTest, IsTheUserAndTheKernelsSession) {
    const auto logon = host::logonIdentifier();
    std::ifstream in("/proc/self/sessionid");
    unsigned long session = 0;
    // Where the kernel offers no readable session id the function has to return nothing, so the
    // test expects that instead of being skipped.
    if (!(in >> session)) {
        EXPECT_FALSE(logon.has_value());
        return;
    }
    ASSERT_TRUE(logon.has_value());
    EXPECT_EQ(logon->userId, ::geteuid());
    EXPECT_EQ(logon->sessionId, static_cast<std::uint32_t>(session));
}

}  // namespace
