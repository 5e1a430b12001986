/*
 * Feeds contacts going down, moving and lifting into a manipulation processor and checks the
 * translation, scale, rotation and velocity it derives from them. The processor reports to the
 * recording sink it was built with: a start at the first contact, deltas for moves, a completion
 * when the last contact lifts. The sink is declared first so that it outlives the processor. Times
 * are passed in with each call, so these tests need no clock.
 */
#include "host/window/cManipulationProcessor.h"

#include "host/window/tests/cRecordingManipulationSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

TEST(cManipulationProcessorTest, TwoContactsTurningAQuarterAddUpToHalfPi) {
    manipulationTest::cRecordingManipulationSink sink;
    host::cManipulationProcessor processor(sink);
    processor.processDownWithTime(1, 100, 0, 0);
    processor.processDownWithTime(2, -100, 0, 0);
    // Both contacts go round the origin in 9 steps of 10 degrees, one after the other.
    for (int step = 1; step <= 9; ++step) {
        const auto angle = static_cast<float>(step) * std::numbers::pi_v<float> / 18;
        const auto time = static_cast<std::uint32_t>(step * 10);
        // Between these two calls only one contact has turned, so the centroid leaves the origin
        // for a moment; the second call brings it back, and the translations must cancel out over
        // the whole turn.
        processor.processMoveWithTime(1, 100 * std::cos(angle), 100 * std::sin(angle), time);
        processor.processMoveWithTime(2, -100 * std::cos(angle), -100 * std::sin(angle), time);
    }
    // Both contacts lift where their last move left them, so the releases add no movement of their
    // own.
    processor.processUpWithTime(1, 0, 100, 100);
    processor.processUpWithTime(2, 0, -100, 100);

    EXPECT_EQ(sink.events.front(), "started 100,0");
    EXPECT_EQ(sink.events.back(), "completed 0,-100");  // the last contact alone
    EXPECT_NEAR(sink.completed.cumulativeRotation, std::numbers::pi / 2, 1e-4);
    EXPECT_NEAR(sink.completed.cumulativeScale, 1, 1e-4);
    // Lifting the first contact shifts the centroid from 0,0 to the remaining contact at 0,-100.
    // That jump shows in the reported position but must not count as translation.
    EXPECT_NEAR(sink.completed.cumulativeTranslationX, 0, 1e-3);
    EXPECT_NEAR(sink.completed.cumulativeTranslationY, 0, 1e-3);
}

TEST(cManipulationProcessorTest, APinchToTwiceTheDistanceScalesByTwo) {
    manipulationTest::cRecordingManipulationSink sink;
    host::cManipulationProcessor processor(sink);
    // The pair's centroid is x = 100 with each contact 10 away. Over the four moves the mean
    // distance goes 12.5, 15, 17.5, 20, so the scale ends at 20 / 10 = 2.
    processor.processDownWithTime(1, 90, 50, 0);
    processor.processDownWithTime(2, 110, 50, 0);
    processor.processMoveWithTime(1, 85, 50, 10);
    processor.processMoveWithTime(2, 115, 50, 10);
    processor.processMoveWithTime(1, 80, 50, 20);
    processor.processMoveWithTime(2, 120, 50, 20);

    // One delta for each move and none for the second contact's arrival. Had the arrival counted,
    // the centroid's jump from 90 to 100 would show up as translation.
    ASSERT_EQ(sink.deltas.size(), 4U);
    const auto& last = sink.deltas.back();
    EXPECT_NEAR(last.cumulativeScale, 2, 1e-5);
    EXPECT_NEAR(last.cumulativeExpansion, 10, 1e-4);  // mean distance 10 -> 20
    EXPECT_NEAR(last.cumulativeRotation, 0, 1e-6);
    EXPECT_FLOAT_EQ(last.x, 100);
    EXPECT_FLOAT_EQ(last.y, 50);
    // A contact joining moves nothing: the next move measures from the pair.
    EXPECT_NEAR(sink.deltas.front().translationDeltaX, -2.5, 1e-5);
}

TEST(cManipulationProcessorTest, VelocityIsTheCentroidsSpeedOverTheLast100Ms) {
    manipulationTest::cRecordingManipulationSink sink;
    host::cManipulationProcessor processor(sink);
    processor.processDownWithTime(7, 0, 0, 1000);
    // 100 pixels in 200 ms, first slowly then fast: only the last 100 ms count.
    for (std::uint32_t step = 1; step <= 20; ++step)
        processor.processMoveWithTime(7, step <= 10 ? 2.0F * step : 20.0F + 8.0F * (step - 10), 0, 1000 + 10 * step);
    // From 1100 to 1200 ms the contact goes from 20 to 100: 80 / 100 = 0.8. The whole path would
    // give only 100 / 200 = 0.5.
    EXPECT_NEAR(processor.getVelocityX(), 0.8, 1e-5);

    manipulationTest::cRecordingManipulationSink evenSink;
    host::cManipulationProcessor even(evenSink);
    even.processDownWithTime(1, 0, 0, 0xFFFFFF00U);  // time stamps that wrap midway
    for (std::uint32_t step = 1; step <= 20; ++step)
        even.processMoveWithTime(1, 5.0F * step, -2.5F * step, 0xFFFFFF00U + 10 * step);
    // Each 10 ms step moves 5 pixels right and 2.5 up, so the sign of the velocity follows the
    // direction on each axis.
    EXPECT_NEAR(even.getVelocityX(), 0.5, 1e-5);
    EXPECT_NEAR(even.getVelocityY(), -0.25, 1e-5);
    EXPECT_FLOAT_EQ(even.pivotRadius(), -1);
}

TEST(cManipulationProcessorTest, OneContactNeitherScalesNorTurns) {
    manipulationTest::cRecordingManipulationSink sink;
    host::cManipulationProcessor processor(sink);
    processor.processDownWithTime(1, 10, 10, 0);
    processor.processMoveWithTime(1, 30, -40, 10);
    // A move for an id that never went down is dropped: the event list below holds a single delta.
    processor.processMoveWithTime(9, 0, 0, 10);  // an unknown contact
    processor.processUpWithTime(1, 30, -40, 20);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"started 10,10", "delta", "completed 30,-40"}));
    EXPECT_FLOAT_EQ(sink.completed.cumulativeTranslationX, 20);
    EXPECT_FLOAT_EQ(sink.completed.cumulativeTranslationY, -50);
    EXPECT_FLOAT_EQ(sink.completed.cumulativeScale, 1);
    EXPECT_FLOAT_EQ(sink.completed.cumulativeRotation, 0);
}

TEST(cManipulationProcessorTest, AFactoryReplacesOrRefusesCreation) {
    manipulationTest::cRecordingManipulationSink sink;
    // A factory that answers null refuses the creation, and the caller gets that null.
    host::setManipulationProcessorFactory([](host::cManipulationEvents&) { return nullptr; });
    EXPECT_EQ(host::createManipulationProcessor(sink), nullptr);
    // An empty factory brings the built-in processor back; without this step the refusing one
    // would stay set after the test.
    host::setManipulationProcessorFactory({});
    EXPECT_NE(host::createManipulationProcessor(sink), nullptr);
}

}  // namespace
