#include "platform/win32/input/cNativeGestureEventProducer.h"

#include "TouchTestSupport.h"

#include "host/window/touch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace zemUI;
using zemUITest::cSilentManipulationProcessor;
using zemUITest::cTouchTest;

// The recognition played straight through the producer's callbacks (as its
// touch processor calls them) on the stepped clock. Events read "kind
// fingers x,y": 0 tapped, 1 double tapped, 2 not tapped, 3 held, 4 changed,
// 5 started, 6 ended, 7 interrupted.
class cGestureRecognitionTest : public cTouchTest {
protected:
    void SetUp() override {
        cTouchTest::SetUp();
        useScriptedProcessors();
        producer = std::make_unique<cNativeGestureEventProducer>(view);
    }
    void TearDown() override {
        producer.reset();
        cTouchTest::TearDown();
    }
    void change(float x, float y, float stepX = 0, float stepY = 0) {
        producer->manipulationChanged(x, y, stepX, stepY, 1, 0, x - 10, y - 10, 0);
    }

    std::unique_ptr<cNativeGestureEventProducer> producer;
};

struct sTapRow {
    const char* name;
    TapBehavior behavior;
    // A touch from (10, 10) moving to (12, 10) and lifted there after
    // `liftMs`; a second one `againMs` later when not 0.
    int liftMs;
    int againMs;
    std::vector<std::string> expected;  // everything after the first start
};

TEST_F(cGestureRecognitionTest, TapsDoubleTapsAndHolds) {
    const std::vector<sTapRow> rows{
        {"tap at once", TapsRecognised, 200, 0, {"4 0 12,10", "6 0 13,10", "0 1 10,10"}},
        {"changes held back", TapsRecognised | HoldBackUpdatesWhileTap, 200, 0, {"6 0 13,10", "0 1 10,10"}},
        {"tap after waiting for a second", TapsRecognised | WaitForDoubleTap, 200, 0, {"0 1 10,10"}},
        {"double tap",
         TapsRecognised | WaitForDoubleTap,
         100,
         100,
         {"4 0 12,10", "6 0 13,10", "5 0 40,40", "4 0 12,10", "6 0 12,10", "1 1 10,10"}},
        {"too long for a tap", TapsRecognised, 600, 0, {"4 0 12,10", "6 0 13,10", "2 1 12,10"}},
        {"held", TapsRecognised | RecognisePressAndHold, 700, 0, {"4 0 12,10", "3 1 10,10", "6 0 13,10", "2 1 12,10"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        tapBehavior = row.behavior;
        display.advance(1s);  // apart from the previous row's touches
        producer->manipulationStarted(10, 10);
        take();
        display.advance(10ms);
        change(12, 10);
        display.advance(std::chrono::milliseconds(row.liftMs - 10));
        producer->manipulationEnded(12.7f, 10.2f);  // truncated where reported as not tapped
        if (row.againMs != 0) {
            display.advance(std::chrono::milliseconds(row.againMs));
            producer->manipulationStarted(40, 40);  // the first touch's start stays
            change(12, 10);
            producer->manipulationEnded(12, 10);
        }
        // A single tap waiting for a second one is reported 500 ms after its end.
        if ((row.behavior & WaitForDoubleTap) != 0 && row.againMs == 0) {
            display.advance(490ms);
            EXPECT_EQ(take(), (std::vector<std::string>{"4 0 12,10", "6 0 13,10"}));
        }
        display.advance(10ms);
        display.advance(600ms);
        EXPECT_EQ(take(), row.expected);
    }
}

TEST_F(cGestureRecognitionTest, MovingOutOfTheTapRegionStopsTheHoldAndLetsChangesFlow) {
    tapBehavior = TapsRecognised | HoldBackUpdatesWhileTap | RecognisePressAndHold;
    producer->manipulationStarted(10, 10);
    display.advance(100ms);
    change(30, 10);  // inside: held back
    change(60, 10);  // 50 to the right: out
    display.advance(600ms);
    EXPECT_EQ(take(), (std::vector<std::string>{"5 0 10,10", "4 0 60,10"}));
}

TEST_F(cGestureRecognitionTest, AnswerFourLocksTheAxisOfTheFirstChange) {
    answer = RequireFingerCountAndLockAxis;
    producer->manipulationStarted(10, 10);
    change(15, 12, 5, 2);
    change(15, 30, 0, 18);
    ASSERT_EQ(updates.size(), 3U);
    EXPECT_EQ(updates[1].axisLock(), 2);  // undecided when it was asked
    EXPECT_EQ(updates[2].axisLock(), 0);  // horizontal for the rest
}

// Two fingers on the older WM_TOUCH path; every move of finger 1 makes the
// processor report 10 pixels more to the right.
TEST_F(cGestureRecognitionTest, ALockedFingerCountIsInterruptedOnceAndRestartsWhenTheFingersReturn) {
    zemCore::setWindowsVersion(9);
    std::vector<host::TOUCHINPUT> records;
    auto entries = cNativeGestureEventProducer::systemUser32TouchEntries();
    entries.getTouchInputInfo = [&records](host::HTOUCHINPUT, host::UINT count, host::TOUCHINPUT* inputs) {
        std::copy_n(records.begin(), std::min<std::size_t>(count, records.size()), inputs);
        return true;
    };
    entries.closeTouchInputHandle = [](host::HTOUCHINPUT) { return true; };
    cNativeGestureEventProducer::setUser32TouchEntries(entries);
    float travelled = 0;
    cSilentManipulationProcessor::moved = [&travelled](host::cManipulationEvents& sink, std::uint32_t id) {
        if (id != 1) return;
        travelled += 10;
        host::sManipulationDelta delta;
        delta.x = travelled;
        delta.translationDeltaX = 10;
        delta.cumulativeTranslationX = travelled;
        sink.manipulationDelta(delta);
    };
    producer = std::make_unique<cNativeGestureEventProducer>(view);
    const auto send = [&](std::vector<std::pair<std::uint32_t, std::uint32_t>> contacts) {
        records.clear();
        for (const auto& [id, flags] : contacts) {
            host::TOUCHINPUT record;
            record.dwID = id;
            record.dwFlags = flags;
            records.push_back(record);
        }
        EXPECT_TRUE(producer->handleTouchMessage(nullptr, records.size(), 1));
    };
    const auto down = host::TOUCHEVENTF_DOWN;
    const auto move = host::TOUCHEVENTF_MOVE;
    const auto up = host::TOUCHEVENTF_UP;

    send({{1, down}, {2, down}});
    producer->manipulationStarted(0, 0);
    take();
    answer = RequireFingerCount;
    send({{1, move}, {2, move}});  // locked to two fingers
    send({{1, move}, {2, up}});    // still two while the lift is processed
    answer = 0;
    send({{1, move}});  // one finger: interrupted
    send({{1, move}});  // dropped
    send({{1, move}, {3, down}});
    for (int frame = 0; frame < 4; ++frame) send({{1, move}, {3, move}});  // finger 3 confirmed at its fifth
    EXPECT_EQ(take(), (std::vector<std::string>{"4 2 10,0", "4 2 20,0", "7 0 0,0", "5 2 90,0", "4 2 90,0"}));
    // The translation since the start counts from the restart.
    EXPECT_FLOAT_EQ(updates.back().netTranslation().x, 0);

    // Elapsed time runs on the message clock from the latest confirmed down;
    // the contact time is that down's time of day.
    display.advance(250ms);
    send({{1, move}, {3, move}});
    EXPECT_EQ(updates.back().time(), 250);
    EXPECT_GE(updates.back().startTime(), 0);
    EXPECT_LT(updates.back().startTime(), 24 * 3600 * 1000);
}

}  // namespace
