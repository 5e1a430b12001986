/*
 * Drives a popup gate with a hand-advanced clock, so both sides of the interval's end are checked
 * without waiting.
 */
#include "html/cPopupGate.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(cPopupGateTest, OpensOnlyForAUserGestureAndOnceAnInterval) {
    const auto clock = std::make_shared<host::cManualClock>();
    zemUI::cPopupGate gate(clock, 1000ms);
    EXPECT_FALSE(gate.tryOpen(false));
    EXPECT_TRUE(gate.tryOpen(true)) << "a refused request starts no interval";
    clock->advance(999ms);
    EXPECT_FALSE(gate.tryOpen(true));
    // Exactly 1000 ms after the opening, the bound itself already lets a gesture through.
    clock->advance(1ms);
    EXPECT_FALSE(gate.tryOpen(false));
    EXPECT_TRUE(gate.tryOpen(true));
    EXPECT_FALSE(gate.tryOpen(true));
}

}  // namespace
