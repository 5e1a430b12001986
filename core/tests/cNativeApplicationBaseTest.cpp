/*
 * Checks how the application object reports and changes the process's current directory as
 * location text. The current directory belongs to the whole process, so the fixture remembers
 * where it was, moves into a scratch folder for each test and goes back afterwards.
 */
#include "core/cNativeApplicationBase.h"

#include "testing/StringTestSupport.h"
#include "testing/MainLoopTestSupport.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using zemCore::cString;
using namespace lumivorTesting;

namespace {

// Moves the process into a folder of its own for one test and back again.
class cNativeApplicationBaseTest : public testing::Test {
protected:
    void SetUp() override {
        mCaller = std::filesystem::current_path().string();
        mScratch = std::make_unique<cScratchFolder>();
        ASSERT_TRUE(mScratch->isValid());
        // The kernel's answer, with every link resolved.
        mFolder = std::filesystem::canonical(mScratch->path()).string();
        ASSERT_EQ(chdir(mFolder.c_str()), 0);
    }
    void TearDown() override {
        // Leaves the scratch folder before it is released, so that the process does not stand in a
        // folder that is being removed.
        ASSERT_EQ(chdir(mCaller.c_str()), 0);
        mScratch.reset();
    }

    std::unique_ptr<cScratchFolder> mScratch;
    std::string mCaller;
    std::string mFolder;
};

// Location text: folders end in "/", the root is "/" alone.
TEST_F(cNativeApplicationBaseTest, CurrentDirectoryFollowsTheProcess) {
    // Starts with other text to show that the call replaces the string and does not append to it.
    cString directory(u"stale");
    testNativeApplication().getCurrentDirectory(directory);
    EXPECT_EQ(directory, cString(mFolder + "/"));

    // The root already ends in "/", so no second one may be added.
    ASSERT_EQ(chdir("/"), 0);
    testNativeApplication().getCurrentDirectory(directory);
    EXPECT_EQ(directory, cString("/"));

    testNativeApplication().setCurrentDirectory(cString(mFolder + "/"));
    testNativeApplication().getCurrentDirectory(directory);
    EXPECT_EQ(directory, cString(mFolder + "/"));
}

TEST_F(cNativeApplicationBaseTest, ARemovedCurrentDirectoryGivesEmptyText) {
    // Linux lets a process remove the empty folder it stands in. The current directory then has no
    // path, and the old text must be cleared, not kept.
    ASSERT_EQ(rmdir(mFolder.c_str()), 0);
    cString directory(u"stale");
    testNativeApplication().getCurrentDirectory(directory);
    EXPECT_TRUE(directory.isEmpty());
}

}  // namespace
