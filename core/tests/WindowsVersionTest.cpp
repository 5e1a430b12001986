#include "core/WindowsVersion.h"

#include "host/system/sysinfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(WindowsVersionTest, AnswersAsWindowsTen) {
    EXPECT_EQ(zemCore::getWindowsVersion(), 12);
    EXPECT_EQ(zemCore::getWindowsVersion(), 12);

    struct sCase {
        std::uint16_t major, minor;
        bool atLeast;
    };
    const sCase cases[] = {
        {10, 0, true}, {6, 3, true}, {6, 2, true}, {6, 1, true}, {6, 0, true}, {5, 1, true},
        {10, 1, false}, {11, 0, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        EXPECT_EQ(zemCore::isWindowsVersionOrGreater(c.major, c.minor), c.atLeast);
    }
}

TEST(WindowsVersionTest, OsVersionTextIsTheSystemsThreeNumbers) {
    const auto version = host::systemVersion();
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(zemCore::osVersionText().toStdString(), std::to_string(version->major) + "." +
                                                          std::to_string(version->minor) + "." +
                                                          std::to_string(version->build));
}

}  // namespace
