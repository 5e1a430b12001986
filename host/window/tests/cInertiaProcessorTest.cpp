/*
 * Lets a movement run out by inertia from given start values and checks the steps and the end
 * position reported to a recording sink. Time comes from a manual message clock that the fixture
 * installs and takes away again, so a test has to advance it before each process call, and the
 * results do not depend on the machine's speed.
 */
#include "host/window/cInertiaProcessor.h"

#include "host/time/clock.h"
#include "host/window/messages.h"
#include "host/window/tests/cRecordingManipulationSink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using manipulationTest::cRecordingManipulationSink;

class cInertiaProcessorTest : public testing::Test {
protected:
    void SetUp() override { host::setMessageClock(mClock); }
    void TearDown() override { host::setMessageClock(nullptr); }

    std::shared_ptr<host::cManualClock> mClock = std::make_shared<host::cManualClock>();
};

TEST_F(cInertiaProcessorTest, AFlingAtHalfAPixelPerMsStopsAfter250MsAnd62AndAHalfPixels) {
    cRecordingManipulationSink sink;
    host::cInertiaProcessor inertia(sink);
    inertia.reset();
    inertia.setDesiredDeceleration(0.002F);
    inertia.setDesiredAngularDeceleration(0.00002F);
    inertia.setInitialVelocityX(0.3F);  // 0.5 along (3, 4)
    inertia.setInitialVelocityY(0.4F);
    inertia.setInitialAngularVelocity(0);
    inertia.setInitialOriginX(100);
    inertia.setInitialOriginY(200);

    int steps = 0;
    bool completed = false;
    // process answers true once the movement has ended. The limit, four times the 25 steps
    // expected, turns an endless movement into a failure instead of a hang.
    while (!completed) {
        ASSERT_LT(steps, 100) << "inertia never completed";
        mClock->advance(10ms);
        completed = inertia.process();
        ++steps;
    }
    EXPECT_EQ(steps, 25);  // v / d = 250 ms
    EXPECT_EQ(sink.deltas.size(), 25U);
    // The first 10 ms cover v * t - d * t² / 2 = 5 - 0.1 = 4.9 pixels, of which x gets 0.6: 2.94.
    EXPECT_NEAR(sink.deltas.front().translationDeltaX, 0.6 * (0.5 * 10 - 0.001 * 100), 1e-4);
    EXPECT_NEAR(sink.completed.cumulativeTranslationX, 0.6 * 62.5, 1e-3);  // v² / 2d along (3, 4)
    EXPECT_NEAR(sink.completed.cumulativeTranslationY, 0.8 * 62.5, 1e-3);
    EXPECT_NEAR(sink.completed.x, 100 + 37.5, 1e-3);
    // y ends at 200 + 50 = 250; x ends at 137.5, which the sink's text gives as 138.
    EXPECT_EQ(sink.events.back(), "completed 138,250");
    EXPECT_TRUE(inertia.process());  // stays completed, reports nothing more
    EXPECT_EQ(sink.deltas.size(), 25U);
}

TEST_F(cInertiaProcessorTest, NoVelocityOrNoDecelerationCompletesAtTheFirstStep) {
    for (const float deceleration : {0.002F, 0.0F}) {
        SCOPED_TRACE(deceleration);
        cRecordingManipulationSink sink;
        host::cInertiaProcessor inertia(sink);
        inertia.reset();
        inertia.setDesiredDeceleration(deceleration);
        // With no deceleration v / d names no stopping time, so even a moving start has to
        // complete at once, without a delta and still at 0,0.
        if (deceleration == 0) inertia.setInitialVelocityX(1);
        mClock->advance(10ms);
        EXPECT_TRUE(inertia.process());
        EXPECT_EQ(sink.events, (std::vector<std::string>{"completed 0,0"}));
    }
}

}  // namespace
