#include "host/process/userRuntime.h"

#include "host/tests/scratchFolder.h"
#include "testing/cScopedEnvironment.h"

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
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        environment.set("XDG_RUNTIME_DIR", folder.path().c_str());
    }

    cScratchFolder folder;
    cScopedEnvironment environment;
};

TEST_F(cUserRuntimeTest, TheFolderIsMadeForTheUserAloneAndRefusedWhenOthersMayEnter) {
    const std::string expected = folder / "lumivor";
    EXPECT_EQ(host::userRuntimeFolder(), expected);
    struct stat status {};
    ASSERT_EQ(::lstat(expected.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    ::chmod(expected.c_str(), 0750);
    EXPECT_EQ(host::userRuntimeFolder(), "") << "the group may enter";
    ::chmod(expected.c_str(), 0701);
    EXPECT_EQ(host::userRuntimeFolder(), "") << "others may enter";
    ::chmod(expected.c_str(), 0700);
    EXPECT_EQ(host::userRuntimeFolder(), expected);

    fs::remove(expected);
    fs::create_directory(folder / "elsewhere");
    ::chmod((folder / "elsewhere").c_str(), 0700);
    fs::create_directory_symlink(folder / "elsewhere", expected);
    EXPECT_EQ(host::userRuntimeFolder(), "") << "a link is not followed";
    fs::remove(expected);

    if (::geteuid() == 0) {
        fs::create_directory(expected);
        ::chmod(expected.c_str(), 0700);
        ASSERT_EQ(::chown(expected.c_str(), 65534, 65534), 0);
        EXPECT_EQ(host::userRuntimeFolder(), "") << "another user's";
    }
}

TEST_F(cUserRuntimeTest, WithoutARuntimeFolderTheUsersFolderIsInTheTemporaryFolder) {
    environment.set("XDG_RUNTIME_DIR", "relative/path");
    environment.set("TMPDIR", folder.path().c_str());
    EXPECT_EQ(host::userRuntimeFolder(), folder / ("lumivor-" + std::to_string(::geteuid())));
}

TEST_F(cUserRuntimeTest, ALockExcludesEveryOtherHolderUntilItGoes) {
    auto first = host::tryLockUserFile(u"Lumivor/Test");
    ASSERT_EQ(first.status, host::UserLockStatus::Acquired);
    EXPECT_TRUE(fs::exists(folder / "lumivor/lock-Lumivor%002FTest")) << "no separator reaches the file name";
    EXPECT_EQ(host::tryLockUserFile(u"Lumivor/Test").status, host::UserLockStatus::Held);
    EXPECT_EQ(host::lockUserFile(u"Lumivor/Test", std::chrono::milliseconds(0)).status, host::UserLockStatus::Held);
    first.lock.reset();
    EXPECT_EQ(host::lockUserFile(u"Lumivor/Test", std::chrono::milliseconds(0)).status,
              host::UserLockStatus::Acquired);

    ::chmod((folder / "lumivor").c_str(), 0755);
    EXPECT_EQ(host::tryLockUserFile(u"Lumivor/Test").status, host::UserLockStatus::Refused);
}

TEST(cLogonIdentifierTest, IsTheUserAndTheKernelsSession) {
    const auto logon = host::logonIdentifier();
    std::ifstream in("/proc/self/sessionid");
    unsigned long session = 0;
    if (!(in >> session)) {
        EXPECT_FALSE(logon.has_value());
        return;
    }
    ASSERT_TRUE(logon.has_value());
    EXPECT_EQ(logon->userId, ::geteuid());
    EXPECT_EQ(logon->sessionId, static_cast<std::uint32_t>(session));
}

}  // namespace
