#include "core/threads/spinUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

// A condition that holds, or comes to hold on another thread, ends the spin
// with true; one that never holds ends it with false once the time is up.
TEST(spinUntilTest, AnswersWhetherTheConditionCameToHold) {
    EXPECT_TRUE(zemCore::spinUntil([] { return true; }, 0us));
    EXPECT_FALSE(zemCore::spinUntil([] { return false; }, 0us));
    EXPECT_FALSE(zemCore::spinUntil([] { return false; }, 200us));

    std::atomic<bool> set{false};
    std::thread setter([&] { set.store(true, std::memory_order_release); });
    // A generous guard, not a measure: the setter runs long before.
    EXPECT_TRUE(zemCore::spinUntil([&] { return set.load(std::memory_order_acquire); }, 10s));
    setter.join();
}
