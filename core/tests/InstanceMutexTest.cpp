/*
 * Checks how the name of the single-instance lock is built and how the lock answers.
 * openInstanceMutex() returns true when another instance is taken to be running, and hands the
 * lock to the caller only through a non-null pointer.
 */
#include "core/InstanceMutex.h"

#include "host/testing/cScopedEnvironment.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using zemCore::cString;

TEST(InstanceMutexTest, TheNameCarriesTheUserAndTheSessionInSixteenDigits) {
    // Each half is padded to eight hexadecimal digits: 0x3e8 becomes 000003e8 and 3 becomes
    // 00000003. Without an identifier the bare name is used.
    EXPECT_EQ(zemCore::instanceMutexName(cString("Lumivor"), host::sLogonIdentifier{0x3e8, 3}),
              cString("Lumivor-000003e800000003"));
    EXPECT_EQ(zemCore::instanceMutexName(cString("Lumivor"), host::sLogonIdentifier{0, 0xFFFFFFFFu}),
              cString("Lumivor-00000000ffffffff"))
        << "a process outside any session";
    EXPECT_EQ(zemCore::instanceMutexName(cString("Lumivor"), std::nullopt), cString("Lumivor"));
}

TEST(InstanceMutexTest, TheFirstOpenerHoldsItAndARefusedFolderCountsAsAnotherInstance) {
    lumivorTesting::cScratchFolder folder;
    ASSERT_TRUE(folder.isValid());
    cScopedEnvironment environment;
    // Keeps the lock files in the scratch folder, apart from those of a running application.
    environment.set("XDG_RUNTIME_DIR", folder.path().c_str());

    std::unique_ptr<host::cUserLock> kept;
    EXPECT_FALSE(zemCore::openInstanceMutex(cString("Mutex Test"), &kept));
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(zemCore::openInstanceMutex(cString("Mutex Test"), nullptr)) << "held";
    EXPECT_FALSE(zemCore::openInstanceMutex(cString("Other Test"), nullptr)) << "another name";
    kept.reset();
    EXPECT_FALSE(zemCore::openInstanceMutex(cString("Mutex Test"), nullptr)) << "let go";
    EXPECT_FALSE(zemCore::openInstanceMutex(cString("Mutex Test"), nullptr)) << "a probe keeps nothing";

    // The probe above showed the lock to be free, so the true below comes from the folder's group
    // permissions alone.
    std::filesystem::permissions(folder / "lumivor", std::filesystem::perms::group_read | std::filesystem::perms::group_exec,
                                 std::filesystem::perm_options::add);
    EXPECT_TRUE(zemCore::openInstanceMutex(cString("Mutex Test"), nullptr)) << "a folder others may enter";
}

}  // namespace
