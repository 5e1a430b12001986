#include "host/system/sysinfo.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace {

struct sReleaseCase {
    std::string release;
    std::optional<host::sVersionNumbers> expected;
};

TEST(hostSysinfoTest, ReadsTheNumbersAReleaseStartsWith) {
    const sReleaseCase cases[] = {
        {"6.1.0-18-amd64", host::sVersionNumbers{6, 1, 0}},
        {"5.15.133.1-microsoft-standard-WSL2", host::sVersionNumbers{5, 15, 133}},
        {"5.10", host::sVersionNumbers{5, 10, 0}},
        {"4", host::sVersionNumbers{4, 0, 0}},
        {"6.8.", host::sVersionNumbers{6, 8, 0}},
        {"6.x.1", host::sVersionNumbers{6, 0, 0}},
        {"", std::nullopt},
        {"Linux", std::nullopt},
        {"-6.1", std::nullopt},
        {"6.4294967296.0", std::nullopt},  // 2^32 does not fit
    };
    for (const sReleaseCase& c : cases) {
        SCOPED_TRACE(c.release);
        const auto version = host::versionFromRelease(c.release);
        ASSERT_EQ(version.has_value(), c.expected.has_value());
        if (!version)
            continue;
        EXPECT_EQ(version->major, c.expected->major);
        EXPECT_EQ(version->minor, c.expected->minor);
        EXPECT_EQ(version->build, c.expected->build);
    }
}

TEST(hostSysinfoTest, SystemVersionIsTheKernelRelease) {
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    const auto expected = host::versionFromRelease(names.release);
    const auto version = host::systemVersion();
    ASSERT_EQ(version.has_value(), expected.has_value());
    if (version) {
        EXPECT_EQ(version->major, expected->major);
        EXPECT_EQ(version->minor, expected->minor);
        EXPECT_EQ(version->build, expected->build);
    }
}

TEST(hostSysinfoTest, OffersWindowsTenWithoutServicePack) {
    struct sCase {
        std::uint32_t major, minor, servicePack;
        bool atLeast;
    };
    const sCase cases[] = {
        {10, 0, 0, true}, {6, 3, 0, true}, {6, 3, 5, true}, {5, 1, 0, true}, {0, 0, 0, true},
        {10, 0, 1, false}, {10, 1, 0, false}, {11, 0, 0, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) + " SP" +
                     std::to_string(c.servicePack));
        EXPECT_EQ(host::isWindowsVersionAtLeast(c.major, c.minor, c.servicePack), c.atLeast);
    }
}

TEST(hostSysinfoTest, KnowsThePhysicalMemory) {
    // Any machine that runs the tests has more than 64 MiB.
    EXPECT_GT(host::totalPhysicalMemory(), std::uint64_t{64} << 20);
}

TEST(hostSysinfoTest, AdministratorIsTheEffectiveRootUnlessAnswerSet) {
    const auto saved = host::setUserIsAdmin(true);
    EXPECT_TRUE(host::isUserAnAdmin());
    EXPECT_EQ(host::setUserIsAdmin(false), std::optional<bool>(true));
    EXPECT_FALSE(host::isUserAnAdmin());
    host::setUserIsAdmin(std::nullopt);
    EXPECT_EQ(host::isUserAnAdmin(), geteuid() == 0);
    host::setUserIsAdmin(saved);
}

}  // namespace
