#pragma once

#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace host::testing_support {

// A fresh folder for one test, removed with everything in it afterwards.
class cScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        mCaller = std::filesystem::current_path().string();
        mFolder = std::make_unique<lumivorTesting::cScratchFolder>();
        ASSERT_TRUE(mFolder->isValid());
        mRoot = mFolder->path();
    }
    void TearDown() override {
        // Tests may move into the folder; leave it before it goes.
        ASSERT_EQ(::chdir(mCaller.c_str()), 0);
        mFolder.reset();
    }

    std::string at(std::string_view name) const { return mRoot + "/" + std::string(name); }

    static void writeText(const std::string& path, std::string_view text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        ASSERT_TRUE(out.good()) << path;
    }
    static std::string readText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::unique_ptr<lumivorTesting::cScratchFolder> mFolder;
    std::string mRoot;
    std::string mCaller;
};

// Runs the check with a user's ordinary rights. Root ignores permission bits,
// so as root the check runs in a child process that has become "nobody"; the
// folders it uses must let others in. The result is the check's.
inline bool runUnprivileged(const std::function<bool()>& check) {
    if (::geteuid() != 0)
        return check();
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t nobody = 65534;
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return false;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not drop privileges";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Sets or unsets an environment variable for one test and restores it.
class cEnvironmentOverride {
public:
    cEnvironmentOverride(const char* name, const char* value) : mName(name) {
        if (const char* old = std::getenv(name))
            mOld = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    cEnvironmentOverride(const cEnvironmentOverride&) = delete;
    cEnvironmentOverride& operator=(const cEnvironmentOverride&) = delete;
    ~cEnvironmentOverride() {
        if (mOld)
            ::setenv(mName.c_str(), mOld->c_str(), 1);
        else
            ::unsetenv(mName.c_str());
    }

private:
    std::string mName;
    std::optional<std::string> mOld;
};

}  // namespace host::testing_support
