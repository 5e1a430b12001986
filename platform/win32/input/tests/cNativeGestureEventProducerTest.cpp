/*
 * Checks which contacts, finger reports and trace lines the native producer makes of pointer and
 * touch messages. The base fixture opens a headless window that forwards its messages to the
 * producer, so frame() covers the whole route from display to listener. cScriptedFrameTest
 * replaces user32 entries with lambdas that hand out its own vectors and calls the handlers
 * directly, which allows frames of any content. Windows version, entries and processor factory are
 * process-wide and are set before the make() that should work under them.
 */
#include "platform/win32/input/cNativeGestureEventProducer.h"

#include "TouchTestSupport.h"

#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/pointer.h"
#include "host/window/touch.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace zemUI;
using zemUITest::cTouchTest;
using Phase = host::TouchPhase;

// A top-level window at the screen's origin (client and screen points
// agree) whose pointer messages go to the producer under test.
class cNativeGestureEventProducerTest : public cTouchTest {
protected:
    void SetUp() override {
        cTouchTest::SetUp();
        host::WNDCLASSEXW windowClass;
        windowClass.lpszClassName = u"cNativeGestureEventProducerTest";
        windowClass.lpfnWndProc = &host::defWindowProc;
        // SetUp runs for each test but a class name can be registered once per process, so the
        // static keeps the first result for the later tests.
        static const bool registered = host::registerClassEx(windowClass) != 0;
        ASSERT_TRUE(registered);
        window = host::createWindowEx(0, windowClass.lpszClassName, u"", host::WS_POPUP | host::WS_VISIBLE, 0, 0,
                                      300, 300, nullptr, 0, nullptr);
        ASSERT_NE(window, nullptr);
        // The lambda uses producer unchecked, so make() has to run before a pointer or touch
        // message arrives. It is installed after creation, which leaves the creation messages to
        // defWindowProc.
        host::setWindowProc(window, [this](host::HWND hwnd, host::UINT message, host::WPARAM wParam,
                                           host::LPARAM lParam) -> host::LRESULT {
            if (message == host::WM_POINTERDOWN || message == host::WM_POINTERUPDATE ||
                message == host::WM_POINTERUP)
                producer->handlePointerMessage(hwnd, message, wParam, lParam);
            // A touch message the producer took ends here, since its handle is already closed; a
            // refused one goes on to defWindowProc. Pointer messages go on in either case.
            if (message == host::WM_TOUCH && producer->handleTouchMessage(hwnd, wParam, lParam)) return 0;
            return host::defWindowProc(hwnd, message, wParam, lParam);
        });
    }
    void TearDown() override {
        // The window goes first: its procedure calls the producer, which must still exist for
        // messages sent during destruction.
        host::destroyWindow(window);
        producer.reset();
        cTouchTest::TearDown();
    }
    // Kept out of SetUp so that a test can change the global settings first. To replace a
    // producer, reset the old one beforehand; the assignment alone would build the new one while
    // the old is still alive.
    void make() { producer = std::make_unique<cNativeGestureEventProducer>(view); }
    void frame(const std::vector<host::sTouchContact>& contacts) {
        display.touchFrame(contacts);
        // The messages are handled before this returns, so a test can check results on the next
        // line.
        display.runUntilIdle();
    }
    // The trace with frame numbers, which the process counts, left out.
    std::vector<std::string> takeTrace() {
        std::vector<std::string> lines;
        for (const auto& line : std::exchange(trace->lines, {}))
            lines.push_back(std::regex_replace(line, std::regex("frame: [0-9]+"), "frame: #"));
        return lines;
    }

    host::HWND window = nullptr;
    std::unique_ptr<cNativeGestureEventProducer> producer;
};

TEST_F(cNativeGestureEventProducerTest, AFirstFingerIsConfirmedAtOnceAndTracedInFull) {
    make();
    frame({{1, host::POINT{10, 20}, Phase::Down}});
    frame({{1, host::POINT{14, 20}, Phase::Move}});
    frame({{1, host::POINT{14, 20}, Phase::Up}});
    // The actions are 0 for down, 1 for move and 2 for up.
    EXPECT_EQ(fingers, (std::vector<std::string>{"1:0", "1:1", "1:2"}));
    const std::string touch = "type: PT_TOUCH flags: ";
    // The order is part of the check: an empty line opens the sequence, and "<end>" comes after
    // the WM_POINTERUP line but before the details of that up.
    EXPECT_EQ(takeTrace(),
              (std::vector<std::string>{
                  "", "WM_POINTERDOWN id: 1",
                  "\tid: 1 frame: # location: (10, 20) " + touch +
                      "POINTER_FLAG_NEW | POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON "
                      "| POINTER_FLAG_PRIMARY | POINTER_FLAG_DOWN buttonChangeType: POINTER_CHANGE_FIRSTBUTTON_DOWN",
                  "ProcessTouchDown id: 1", "WM_POINTERUPDATE id: 1",
                  "\tid: 1 frame: # location: (14, 20) " + touch +
                      "POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON | "
                      "POINTER_FLAG_PRIMARY | POINTER_FLAG_UPDATE buttonChangeType: POINTER_CHANGE_NONE",
                  "ProcessTouchMove id: 1", "WM_POINTERUP id: 1", "<end>",
                  "\tid: 1 frame: # location: (14, 20) " + touch +
                      "POINTER_FLAG_PRIMARY | POINTER_FLAG_UP buttonChangeType: POINTER_CHANGE_FIRSTBUTTON_UP",
                  "ProcessTouchUp id: 1", "Removing TouchInfo at 0 (1->0), id: 1"}));
    EXPECT_EQ(producer->contacts().count(), 0U);
}

TEST_F(cNativeGestureEventProducerTest, ALaterFingerWaitsForItsFifthFrameAndGoesUnreportedWhenLiftedBefore) {
    make();
    frame({{1, host::POINT{10, 10}, Phase::Down}});
    frame({{1, host::POINT{10, 10}, Phase::Move}, {2, host::POINT{50, 50}, Phase::Down}});
    // The down was finger 2's first frame and these are its second to fourth. With finger 1's own
    // down that makes five reports, none of which mentions finger 2.
    for (int i = 0; i < 3; ++i) frame({{1, host::POINT{10, 10}, Phase::Move}, {2, host::POINT{50, 50}, Phase::Move}});
    EXPECT_EQ(fingers, (std::vector<std::string>{"1:0", "1:1", "1:1", "1:1", "1:1"}));
    frame({{1, host::POINT{10, 10}, Phase::Move}, {2, host::POINT{51, 50}, Phase::Move}});  // its fifth
    // Finger 2 is first reported as a down (0), although this frame carries it as a move.
    EXPECT_EQ(fingers.back(), "2:0 1:1");

    fingers.clear();
    // Finger 3 lives for two frames, down and up, and so never reaches confirmation. Neither
    // report names it, and its contact is gone at the end, leaving fingers 1 and 2.
    frame({{1, host::POINT{10, 10}, Phase::Move}, {2, host::POINT{51, 50}, Phase::Move},
           {3, host::POINT{90, 90}, Phase::Down}});
    frame({{1, host::POINT{10, 10}, Phase::Move}, {2, host::POINT{51, 50}, Phase::Move},
           {3, host::POINT{90, 90}, Phase::Up}});
    EXPECT_EQ(fingers, (std::vector<std::string>{"1:1 2:1", "1:1 2:1"}));
    EXPECT_EQ(producer->contacts().count(), 2U);
}

// Frames the test writes itself, handed out by a scripted window system.
class cScriptedFrameTest : public cNativeGestureEventProducerTest {
protected:
    void SetUp() override {
        cNativeGestureEventProducerTest::SetUp();
        // Starting from the system's entries keeps the ones not replaced below working.
        // cTouchTest::TearDown puts the full set back.
        auto entries = cNativeGestureEventProducer::systemUser32TouchEntries();
        entries.getPointerFrameInfo = [this](std::uint32_t, std::uint32_t* count, host::POINTER_INFO* info) {
            // A call without a buffer just learns the number of pointers. With one, at most *count
            // entries are copied, and the copy has to come before *count is overwritten: with room
            // for 1 and 3 pointers, 1 is copied and 3 reported.
            if (info != nullptr)
                std::copy_n(pointers.begin(), std::min<std::size_t>(*count, pointers.size()), info);
            *count = static_cast<std::uint32_t>(pointers.size());
            return true;
        };
        entries.skipPointerFrameMessages = [](std::uint32_t) { return true; };
        entries.getTouchInputInfo = [this](host::HTOUCHINPUT, host::UINT count, host::TOUCHINPUT* inputs) {
            std::copy_n(records.begin(), std::min<std::size_t>(count, records.size()), inputs);
            return true;
        };
        entries.closeTouchInputHandle = [this](host::HTOUCHINPUT) {
            // Counted so that a test can see the handle closed exactly once per message.
            ++closed;
            return true;
        };
        cNativeGestureEventProducer::setUser32TouchEntries(entries);
    }
    static host::POINTER_INFO pointer(std::uint32_t id, std::uint32_t type, std::int32_t change, int x = 5) {
        host::POINTER_INFO info;
        info.pointerType = type;
        info.pointerId = id;
        // The button change, not the message, is what makes a scripted pointer a down or a hover.
        info.ButtonChangeType = change;
        info.ptPixelLocation = host::POINT{x, 5};
        return info;
    }
    void pointerFrame(std::vector<host::POINTER_INFO> frame, host::UINT message = host::WM_POINTERUPDATE) {
        pointers = std::move(frame);
        // Goes straight to the handler, past the window and its queue. The first pointer's id
        // serves as wParam, so a frame must not be empty.
        producer->handlePointerMessage(window, message, pointers.front().pointerId, 0);
    }

    std::vector<host::POINTER_INFO> pointers;
    std::vector<host::TOUCHINPUT> records;
    int closed = 0;
};

TEST_F(cScriptedFrameTest, AContactMissingFromAFrameOfItsSourceIsAbandoned) {
    make();
    const auto down = host::POINTER_CHANGE_FIRSTBUTTON_DOWN;
    pointerFrame({pointer(1, host::PT_TOUCH, down), pointer(7, host::PT_MOUSE, down)}, host::WM_POINTERDOWN);
    ASSERT_EQ(producer->contacts().count(), 2U);
    trace->lines.clear();
    pointerFrame({pointer(2, host::PT_TOUCH, down)});  // a touch frame without 1 nor the mouse
    // Still two, but not the same two: touch 1 is dropped and 2 added, while mouse 7 stays because
    // a touch frame says nothing about mice. Hence the checks by id.
    ASSERT_EQ(producer->contacts().count(), 2U);
    EXPECT_EQ(producer->contacts().at(0).id, 7);
    EXPECT_EQ(producer->contacts().at(1).id, 2);
    EXPECT_EQ(trace->lines.at(2), "Removing abandoned pointer contact: 1");
}

TEST_F(cScriptedFrameTest, PenFramesWhilePenInputIsDisabledChangeNothing) {
    make();
    // A process-wide switch, which TearDown turns off again should the test stop early.
    cGestureEventProducer::setPenInputDisabled(true);
    pointerFrame({pointer(4, host::PT_PEN, host::POINTER_CHANGE_FIRSTBUTTON_DOWN)}, host::WM_POINTERDOWN);
    EXPECT_EQ(producer->contacts().count(), 0U);
    cGestureEventProducer::setPenInputDisabled(false);
    pointerFrame({pointer(4, host::PT_PEN, host::POINTER_CHANGE_NONE)});  // a hovering pen opens nothing
    EXPECT_EQ(producer->contacts().count(), 0U);
    pointerFrame({pointer(4, host::PT_PEN, host::POINTER_CHANGE_FIRSTBUTTON_DOWN)}, host::WM_POINTERDOWN);
    EXPECT_EQ(fingers, (std::vector<std::string>{"4:0"}));
    // The pen's down also gave the window the focus.
    EXPECT_EQ(host::getFocus(), window);
}

TEST_F(cScriptedFrameTest, OlderSystemsTakeWmTouchOrOnlyTrace) {
    zemCore::setWindowsVersion(9);
    make();
    // Three new records in an empty list are all confirmed, DOWN or not.
    records.resize(3);
    for (std::uint32_t i = 0; i < 3; ++i) {
        records[i].dwID = 10 + i;
        // WM_TOUCH coordinates are hundredths of a pixel: 1050, 2050 and 3050 become 10, 20 and
        // 30.
        records[i].x = 1050 + static_cast<std::int32_t>(i) * 1000;  // 10.5 pixels: truncated
        records[i].dwFlags = i == 0 ? host::TOUCHEVENTF_DOWN : host::TOUCHEVENTF_MOVE;
    }
    // The arguments are the record count and a handle; the scripted entries ignore the handle, so
    // 1 will do.
    EXPECT_TRUE(producer->handleTouchMessage(window, 3, 1));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(producer->contacts().count(), 3U);
    EXPECT_EQ(producer->contacts().at(0).x, 10);
    // Confirmed together, yet each keeps the action of its own record: one down and two moves.
    EXPECT_EQ(fingers, (std::vector<std::string>{"10:0 11:1 12:1"}));
    // Pointer messages are not read before version 12.
    pointerFrame({pointer(1, host::PT_TOUCH, host::POINTER_CHANGE_FIRSTBUTTON_DOWN)}, host::WM_POINTERDOWN);
    EXPECT_EQ(producer->contacts().count(), 3U);

    zemCore::setWindowsVersion(11);
    // The new producer starts without contacts, so the count of 0 below shows that version 11
    // traces the message and opens nothing.
    producer.reset();
    make();
    trace->lines.clear();
    pointerFrame({pointer(1, host::PT_TOUCH, host::POINTER_CHANGE_FIRSTBUTTON_DOWN)}, host::WM_POINTERDOWN);
    EXPECT_EQ(trace->lines, (std::vector<std::string>{"", "WM_POINTERDOWN id: 1"}));
    EXPECT_EQ(producer->contacts().count(), 0U);
}

TEST_F(cScriptedFrameTest, MissingEntriesOrProcessorsDisableTheirPathsOnly) {
    cNativeGestureEventProducer::setUser32TouchEntries({});
    make();
    // False tells the window procedure to pass the message on to defWindowProc.
    EXPECT_FALSE(producer->handleTouchMessage(window, 1, 1));
    pointerFrame({pointer(1, host::PT_TOUCH, host::POINTER_CHANGE_FIRSTBUTTON_DOWN)}, host::WM_POINTERDOWN);
    EXPECT_EQ(producer->contacts().count(), 0U);

    // Without a manipulation processor contacts are still reported, but no gesture.
    cNativeGestureEventProducer::setUser32TouchEntries(cNativeGestureEventProducer::systemUser32TouchEntries());
    host::setManipulationProcessorFactory([](host::cManipulationEvents&) { return nullptr; });
    producer.reset();
    make();
    EXPECT_FALSE(producer->hasTouchProcessor());
    frame({{1, host::POINT{10, 20}, Phase::Down}});
    frame({{1, host::POINT{10, 20}, Phase::Up}});
    // Longer than the 500 ms a single tap may wait for a second, so a late gesture would have
    // shown up by now.
    display.advance(600ms);
    EXPECT_EQ(fingers, (std::vector<std::string>{"1:0", "1:2"}));
    EXPECT_TRUE(events.empty());
}

TEST(pointerTraceNamesTest, NamesEveryKnownValueAndNothingElse) {
    EXPECT_STREQ(pointerTypeName(host::PT_TOUCHPAD), "PT_TOUCHPAD");
    EXPECT_STREQ(pointerTypeName(0), "");
    EXPECT_STREQ(pointerChangeName(10), "POINTER_CHANGE_FIFTHBUTTON_UP");
    // 10 is the last named change, so 11 tests the first value past the end.
    EXPECT_STREQ(pointerChangeName(11), "");
    // The third bit has no name and is left out, without a trailing separator.
    EXPECT_EQ(pointerFlagNames(host::POINTER_FLAG_CANCELED | host::POINTER_FLAG_CAPTURECHANGED | 0x00080000),
              "POINTER_FLAG_CANCELED | POINTER_FLAG_CAPTURECHANGED");
    EXPECT_EQ(pointerFlagNames(0), "");
}

}  // namespace
