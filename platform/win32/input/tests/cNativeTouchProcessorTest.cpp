/*
 * Plays flings and pinches against a touch processor by calling its manipulation callbacks
 * directly, then checks the events that reach the component and the velocities handed to the
 * inertia processor. The release speed comes from a static of the scripted manipulation processor,
 * and wantInertia decides whether the component asks for a fling. Time moves when a test advances
 * the display's clock, so a fling's steps can be worked out by hand. take() hands over the events
 * gathered since the last call, which lets a test look at one phase at a time.
 */
#include "platform/win32/input/cNativeTouchProcessor.h"

#include "TouchTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace zemUI;
using zemUITest::cRecordingInertiaProcessor;
using zemUITest::cSilentManipulationProcessor;
using zemUITest::cTouchTest;

// The processor's callbacks played by the test against its producer; the
// inertia processor is ours, on the display's stepped clock.
class cNativeTouchProcessorTest : public cTouchTest {
protected:
    // The scripted processors go in before create(), so that the touch processor is built on them.
    void SetUp() override {
        cTouchTest::SetUp();
        useScriptedProcessors();
        producer = std::make_unique<cNativeGestureEventProducer>(view);
        touch = cNativeTouchProcessor::create(*producer);
        ASSERT_NE(touch, nullptr);
    }
    // The touch processor was created on *producer, so it goes first.
    void TearDown() override {
        touch.reset();
        producer.reset();
        cTouchTest::TearDown();
    }
    // The step and the cumulative translation are the same, as if the whole way had been covered
    // in one move since the touch began.
    static host::sManipulationDelta at(float x, float translationX) {
        host::sManipulationDelta delta;
        delta.x = x;
        delta.translationDeltaX = translationX;
        delta.cumulativeTranslationX = translationX;
        return delta;
    }
    // A one-finger fling from (0, 0) released at (x, 0) after `way` pixels.
    void fling(float x, float way) {
        touch->manipulationStarted(0, 0);
        touch->manipulationDelta(at(x, way));
        touch->manipulationCompleted(at(x, way));
    }
    std::unique_ptr<cNativeGestureEventProducer> producer;
    std::unique_ptr<cNativeTouchProcessor> touch;
};

TEST_F(cNativeTouchProcessorTest, AFlingGoesOnInTenMsStepsAndEndsWithOneFinger) {
    cSilentManipulationProcessor::velocityX = 0.5f;
    wantInertia = true;
    fling(100, 100);
    EXPECT_EQ(cRecordingInertiaProcessor::velocities, (std::vector<float>{0.5f}));
    EXPECT_EQ(take(), (std::vector<std::string>{"5 0 0,0", "4 0 100,0"}));  // no end yet
    // 0.5 px/ms at 0.002 px/ms² stops after 250 ms, 62.5 pixels on.
    std::vector<std::string> seen;
    for (int step = 0; step < 25; ++step) {
        display.advance(10ms);
        for (auto& event : take()) seen.push_back(event);
    }
    ASSERT_EQ(seen.size(), 26U);
    // After 10 ms the way is 0.5 * 10 - 0.001 * 10² = 4.9 pixels, so 104.9 is reported as 105. The
    // end lies at 162.5 and is reported as 163. The 26 events are one for each of the 25 steps and
    // the closing one.
    EXPECT_EQ(seen[0], "4 1 105,0");
    EXPECT_EQ(seen[25], "6 1 163,0");
    display.advance(600ms);
    EXPECT_TRUE(take().empty());  // no tap
}

// Ten pixels still count as a tap, so the release speed is ignored although the component wants
// inertia.
TEST_F(cNativeTouchProcessorTest, AReleaseInsideTheTapRegionFlingsNothing) {
    cSilentManipulationProcessor::velocityX = 0.5f;
    wantInertia = true;
    fling(10, 10);
    EXPECT_TRUE(cRecordingInertiaProcessor::velocities.empty());
    display.advance(10ms);
    EXPECT_EQ(take(), (std::vector<std::string>{"5 0 0,0", "4 0 10,0", "6 0 10,0", "0 1 0,0"}));
}

TEST_F(cNativeTouchProcessorTest, ASecondFlingAddsTheRunningSpeedAndATouchStopsIt) {
    cSilentManipulationProcessor::velocityX = 0.5f;
    wantInertia = true;
    fling(100, 100);
    for (int step = 0; step < 5; ++step) display.advance(10ms);  // the last step: 4.1 pixels in 10 ms
    fling(200, 150);
    ASSERT_EQ(cRecordingInertiaProcessor::velocities.size(), 2U);
    // The way after t ms is 0.5t - 0.001t²: 18.4 pixels at 40 ms and 22.5 at 50 ms. The last step
    // therefore ran at 0.41 px/ms, which is added to the new release speed.
    EXPECT_NEAR(cRecordingInertiaProcessor::velocities[1], 0.5 + 0.41, 1e-3);

    // A touch stands the fling still; lifted without asking, it ends at once.
    display.advance(20ms);
    touch->manipulationStarted(0, 0);
    take();
    display.advance(50ms);
    EXPECT_TRUE(take().empty());
    wantInertia = false;
    touch->manipulationCompleted(at(0, 0));
    // The refused fling still goes through the inertia processor, with speed 0, and its next step
    // brings the end event.
    EXPECT_EQ(cRecordingInertiaProcessor::velocities.back(), 0);
    display.advance(10ms);
    EXPECT_EQ(take(), (std::vector<std::string>{"6 1 0,0"}));
    EXPECT_FALSE(touch->isInertiaRunning());
}

// An inertia processor moving 5 pixels at every step, whatever the time.
class cSteadyInertiaProcessor final : public host::cInertiaProcessor {
public:
    explicit cSteadyInertiaProcessor(host::cManipulationEvents& sink) : host::cInertiaProcessor(sink), mSink(sink) {}
    void setInitialVelocityX(float perMs) override { cRecordingInertiaProcessor::velocities.push_back(perMs); }
    bool process() override {
        host::sManipulationDelta step;
        step.translationDeltaX = 5;
        mSink.manipulationDelta(step);
        return false;
    }

private:
    host::cManipulationEvents& mSink;
};

TEST_F(cNativeTouchProcessorTest, TwoInertiaStepsAtOneTimeKeepTheLastSpeed) {
    host::setInertiaProcessorFactory([](host::cManipulationEvents& sink) {
        return std::make_unique<cSteadyInertiaProcessor>(sink);
    });
    // The touch processor from SetUp was made before this factory was set, so a new one replaces
    // it.
    touch = cNativeTouchProcessor::create(*producer);
    cSilentManipulationProcessor::velocityX = 0.5f;
    wantInertia = true;
    fling(100, 100);
    display.advance(10ms);   // 5 pixels in 10 ms
    // No time has passed since the last step, so a speed taken from this one would divide by zero;
    // the 0.5 px/ms of the step before must stand.
    touch->onInertiaTimer();  // and 5 more at the same time
    fling(200, 150);
    ASSERT_EQ(cRecordingInertiaProcessor::velocities.size(), 2U);
    EXPECT_FLOAT_EQ(cRecordingInertiaProcessor::velocities[1], 0.5f + 0.5f);
}

TEST_F(cNativeTouchProcessorTest, ScaleIsSmoothedTowardsTheProcessorsValue) {
    touch->manipulationStarted(0, 0);
    host::sManipulationDelta jump;
    jump.cumulativeScale = 2;
    touch->manipulationDelta(jump);
    touch->manipulationDelta(jump);
    ASSERT_EQ(updates.size(), 3U);
    EXPECT_FLOAT_EQ(updates[1].scale(), 1.15f);
    // Each update carries a factor relative to the scale already reported, moved 15% of the way
    // from 1. The first is 1 + (2 - 1) * 0.15 = 1.15; the second starts from the remaining 2 /
    // 1.15 = 1.739 and gives 1.111.
    EXPECT_NEAR(updates[2].scale(), 1 + (2 / 1.15 - 1) * 0.15, 1e-5);  // about 1.11
}

}  // namespace
