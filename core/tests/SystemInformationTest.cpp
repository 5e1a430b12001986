#include "core/SystemInformation.h"

#include "host/system/console.h"
#include "host/system/sysinfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(SystemInformationTest, TotalPhysicalMemoryIsTheMachines) {
    EXPECT_EQ(zemCore::totalPhysicalMemory(), host::totalPhysicalMemory());
    EXPECT_GT(zemCore::totalPhysicalMemory(), 0u);
}

TEST(SystemInformationTest, IsDebuggerPresentAsksTheConsoleEachTime) {
    auto console = std::make_shared<host::cCapturingConsole>();
    const auto previous = host::setConsole(console);
    const bool before = zemCore::isDebuggerPresent();
    console->setDebuggerAttached(true);
    const bool after = zemCore::isDebuggerPresent();
    host::setConsole(previous);

    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
}

}  // namespace
