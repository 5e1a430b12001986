/*
 * Feeds touch, pen and mouse input into a headless display and checks which messages reach a
 * window and what can be read while each is handled. Input is queued first and delivered by
 * runUntilIdle; the window procedure then queries the pointer calls on the spot and stores the
 * answers in the fixture. The tests compare those records afterwards, since a frame can no longer
 * be read once its messages are done.
 */
#include "host/window/pointer.h"

#include "host/window/focus.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/input.h"
#include "host/window/messages.h"
#include "host/window/touch.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

using Phase = host::TouchPhase;

// What the window saw of each pointer or mouse message while handling it.
struct sSeen {
    // Designated by position in the window procedure, so a change in the order of these fields has
    // to be followed there.
    host::UINT message = 0;
    std::uint32_t pointerId = 0;
    // One record for each contact of the frame, not just the one the message is about; empty when
    // the frame could not be read.
    std::vector<host::POINTER_INFO> frame;
    // Filled for mouse messages and WM_TOUCH; pointer messages leave it 0 without asking.
    host::LPARAM extraInfo = 0;
    // The frame as pen records; empty for a frame that is no pen's.
    std::vector<host::POINTER_PEN_INFO> penFrame;
};

// One top-level window at (0, 0, 200, 100) that records pointer, touch and
// mouse messages; `skip` makes it skip the rest of each frame it reads.
class cPointerTest : public testing::Test {
protected:
    void SetUp() override {
        // The window procedure captures this fixture, so a class kept from an earlier test would
        // call into a dead object. The count gives each test a class of its own: cPointerTest1,
        // cPointerTest2 and so on.
        static std::atomic<int> classCount{0};
        const std::string name = "cPointerTest" + std::to_string(++classCount);
        mClassName.assign(name.begin(), name.end());
        host::WNDCLASSEXW windowClass;
        windowClass.lpszClassName = mClassName;
        windowClass.lpfnWndProc = [this](host::HWND hwnd, host::UINT message, host::WPARAM wParam,
                                         host::LPARAM lParam) {
            if (message == host::WM_POINTERDOWN || message == host::WM_POINTERUPDATE ||
                message == host::WM_POINTERUP) {
                // The pointer id is the low 16 bits of wParam; the bits above carry other things
                // and must be masked off.
                sSeen seen{message, static_cast<std::uint32_t>(wParam & 0xFFFF), {}, 0, {}};
                std::uint32_t count = 0;
                // Asked twice: without a buffer the call tells the number of records, then it
                // fills a buffer of that size.
                if (host::getPointerFrameInfo(seen.pointerId, &count, nullptr)) {
                    seen.frame.resize(count);
                    EXPECT_TRUE(host::getPointerFrameInfo(seen.pointerId, &count, seen.frame.data()));
                    std::uint32_t pens = 0;
                    // Fails for a touch frame, which leaves penFrame empty.
                    if (host::getPointerFramePenInfo(seen.pointerId, &pens, nullptr)) {
                        seen.penFrame.resize(pens);
                        EXPECT_TRUE(host::getPointerFramePenInfo(seen.pointerId, &pens, seen.penFrame.data()));
                    }
                    // Comes after both reads and inside the handling of the message, while the
                    // frame is still the current one.
                    if (skip) EXPECT_TRUE(host::skipPointerFrameMessages(seen.pointerId));
                }
                // The local record hides the member of the same name, hence the explicit this.
                this->seen.push_back(seen);
            } else if (message == host::WM_LBUTTONDOWN || message == host::WM_MOUSEMOVE || message == host::WM_TOUCH) {
                // The extra info belongs to the message being handled, so it is read here and not
                // after the run.
                seen.push_back({message, 0, {}, host::getMessageExtraInfo(), {}});
            }
            return host::defWindowProc(hwnd, message, wParam, lParam);
        };
        ASSERT_NE(host::registerClassEx(windowClass), 0);
        mWindow = host::createWindowEx(0, mClassName, u"", host::WS_POPUP | host::WS_VISIBLE, 0, 0, 200, 100,
                                       nullptr, 0, nullptr);
        ASSERT_NE(mWindow, nullptr);
    }

    void TearDown() override {
        host::destroyWindow(mWindow);
        // Whatever is still queued runs while the fixture, which the window procedure points at,
        // is alive.
        mDisplay.runUntilIdle();
    }

    host::cHeadlessDisplay mDisplay;
    std::u16string mClassName;
    host::HWND mWindow = nullptr;
    std::vector<sSeen> seen;
    // Has to be set before the display runs, as the window procedure looks at it for each pointer
    // message.
    bool skip = false;
};

TEST_F(cPointerTest, AFrameComesAsOneMessagePerContactEachReadingTheWholeFrame) {
    mDisplay.touchFrame({{1, host::POINT{10, 20}, Phase::Down}});
    // Two contacts in one call make one frame, so the three calls give 1 + 2 + 1 = 4 messages.
    mDisplay.touchFrame({{1, host::POINT{12, 20}, Phase::Move}, {2, host::POINT{50, 60}, Phase::Down}});
    mDisplay.touchFrame({{1, host::POINT{12, 20}, Phase::Up}});
    mDisplay.runUntilIdle();

    ASSERT_EQ(seen.size(), 4U);
    EXPECT_EQ(seen[0].message, host::WM_POINTERDOWN);
    ASSERT_EQ(seen[0].frame.size(), 1U);
    const auto& down = seen[0].frame[0];
    EXPECT_EQ(down.pointerType, host::PT_TOUCH);
    EXPECT_EQ(down.pointerFlags, host::POINTER_FLAG_NEW | host::POINTER_FLAG_INRANGE | host::POINTER_FLAG_INCONTACT |
                                     host::POINTER_FLAG_FIRSTBUTTON | host::POINTER_FLAG_PRIMARY |
                                     host::POINTER_FLAG_DOWN);
    EXPECT_EQ(down.ButtonChangeType, host::POINTER_CHANGE_FIRSTBUTTON_DOWN);
    EXPECT_EQ(down.hwndTarget, mWindow);
    EXPECT_EQ(down.ptPixelLocation, (host::POINT{10, 20}));

    // The second frame: an update and a down, both reading the same two records.
    EXPECT_EQ(seen[1].message, host::WM_POINTERUPDATE);
    EXPECT_EQ(seen[2].message, host::WM_POINTERDOWN);
    EXPECT_EQ(seen[2].pointerId, 2U);
    ASSERT_EQ(seen[1].frame.size(), 2U);
    // Both messages of the second frame carry the same frame id, and the first frame's id differs
    // from it.
    EXPECT_EQ(seen[1].frame[0].frameId, seen[2].frame[0].frameId);
    EXPECT_NE(seen[1].frame[0].frameId, down.frameId);
    // The change is told per contact: contact 2 has just gone down, while contact 1 only moved and
    // reports none.
    EXPECT_EQ(seen[1].frame[1].ButtonChangeType, host::POINTER_CHANGE_FIRSTBUTTON_DOWN);
    EXPECT_EQ(seen[1].frame[0].ButtonChangeType, host::POINTER_CHANGE_NONE);

    EXPECT_EQ(seen[3].message, host::WM_POINTERUP);
    // A lifted finger is neither in contact nor in range any more, so both flags are gone; it
    // stays the primary pointer to the end.
    EXPECT_EQ(seen[3].frame[0].pointerFlags, host::POINTER_FLAG_UP | host::POINTER_FLAG_PRIMARY);
    EXPECT_EQ(seen[3].frame[0].ButtonChangeType, host::POINTER_CHANGE_FIRSTBUTTON_UP);

    // Outside the handling of a message of its frame a pointer has no frame.
    std::uint32_t count = 0;
    EXPECT_FALSE(host::getPointerFrameInfo(7, &count, nullptr));
}

TEST_F(cPointerTest, SkippingDropsTheFramesOtherMessagesAndPenFramesArePen) {
    skip = true;
    // Two contacts would give two messages; the first one handled skips the second, yet still
    // reads both records.
    mDisplay.touchFrame({{1, host::POINT{10, 20}, Phase::Down}, {2, host::POINT{30, 20}, Phase::Down}});
    mDisplay.penFrame({{5, host::POINT{40, 40}, Phase::Down}});
    // The fourth value says that the barrel button is held.
    mDisplay.penFrame({{5, host::POINT{41, 40}, Phase::Move, true}});
    mDisplay.runUntilIdle();
    ASSERT_EQ(seen.size(), 3U);  // the second contact's message was skipped
    EXPECT_EQ(seen[0].frame.size(), 2U);
    ASSERT_EQ(seen[1].frame.size(), 1U);
    EXPECT_EQ(seen[1].frame[0].pointerType, host::PT_PEN);
    // The barrel button held is the pen's second button.
    EXPECT_EQ(seen[1].frame[0].pointerFlags & host::POINTER_FLAG_SECONDBUTTON, 0u);
    EXPECT_NE(seen[2].frame[0].pointerFlags & host::POINTER_FLAG_SECONDBUTTON, 0u);
}

// A pen's record carries what its device told: its pressure where it has
// one, the barrel button held; a touch frame has no pen records.
TEST_F(cPointerTest, PenRecordsCarryPressureAndBarrel) {
    mDisplay.touchFrame({{1, host::POINT{10, 20}, Phase::Down}});
    // A pressure of 0 is still a reading: the record's mask has the pressure bit set, unlike that
    // of pen 6 below, which gives none.
    mDisplay.penFrame({{5, host::POINT{40, 40}, Phase::Down, false, 0}});
    mDisplay.penFrame({{5, host::POINT{41, 40}, Phase::Move, true, 700}});
    mDisplay.penFrame({{5, host::POINT{42, 40}, Phase::Up, true, 1024}});
    mDisplay.penFrame({{6, host::POINT{50, 40}, Phase::Down}});  // a pen without pressure
    mDisplay.runUntilIdle();
    ASSERT_EQ(seen.size(), 5U);
    EXPECT_TRUE(seen[0].penFrame.empty());
    struct sExpected {
        std::uint32_t flags;
        std::uint32_t mask;
        std::uint32_t pressure;
    };
    const sExpected expected[] = {{0, host::PEN_MASK_PRESSURE, 0},
                                  {host::PEN_FLAG_BARREL, host::PEN_MASK_PRESSURE, 700},
                                  // Up, the barrel is no longer in contact.
                                  {0, host::PEN_MASK_PRESSURE, 1024},
                                  {0, 0, 0}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        // seen[0] is the touch message, so the expected rows start one later: row 1, with pressure
        // 700, belongs to seen[2].
        const auto& frame = seen[i + 1].penFrame;
        ASSERT_EQ(frame.size(), 1U);
        // The pen record holds a pointer record of its own, which has to agree with the one from
        // the plain frame query.
        EXPECT_EQ(frame[0].pointerInfo.pointerId, seen[i + 1].frame[0].pointerId);
        EXPECT_EQ(frame[0].pointerInfo.pointerFlags, seen[i + 1].frame[0].pointerFlags);
        EXPECT_EQ(frame[0].penFlags, expected[i].flags);
        EXPECT_EQ(frame[0].penMask, expected[i].mask);
        EXPECT_EQ(frame[0].pressure, expected[i].pressure);
    }
}

TEST_F(cPointerTest, TouchWindowsGetWmTouchAndMouseInputCarriesItsMaker) {
    // From here on a finger reaches this window as WM_TOUCH in place of the pointer messages.
    ASSERT_TRUE(host::registerTouchWindow(mWindow, 0));
    mDisplay.touchFrame({{1, host::POINT{10, 20}, Phase::Down}});
    mDisplay.penFrame({{5, host::POINT{10, 20}, Phase::Down}});  // pen never comes as WM_TOUCH
    // The last argument is what getMessageExtraInfo returns during the message; the move further
    // down leaves it out and reports 0.
    mDisplay.mouseMove(host::POINT{10, 20}, host::MI_WP_TOUCH);
    mDisplay.mouseDown(host::VK_LBUTTON, host::POINT{10, 20}, host::MI_WP_SIGNATURE);
    mDisplay.mouseMove(host::POINT{11, 20});
    mDisplay.runUntilIdle();
    // Releases the button. The window procedure does not record WM_LBUTTONUP, so the expected
    // lists end with the move.
    mDisplay.mouseUp(host::VK_LBUTTON, host::POINT{11, 20});
    mDisplay.runUntilIdle();

    std::vector<host::UINT> messages;
    std::vector<host::LPARAM> extraInfo;
    for (const auto& each : seen) {
        messages.push_back(each.message);
        extraInfo.push_back(each.extraInfo);
    }
    // Comparing whole lists checks number and order at once.
    EXPECT_EQ(messages, (std::vector<host::UINT>{host::WM_TOUCH, host::WM_POINTERDOWN, host::WM_MOUSEMOVE,
                                                 host::WM_LBUTTONDOWN, host::WM_MOUSEMOVE}));
    EXPECT_EQ(extraInfo, (std::vector<host::LPARAM>{0, 0, host::MI_WP_TOUCH, host::MI_WP_SIGNATURE, 0}));
}

}  // namespace
