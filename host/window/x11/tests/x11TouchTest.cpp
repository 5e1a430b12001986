#include "host/window/x11/x11Touch.h"

#include <gtest/gtest.h>

using namespace host;
using host::x11::cTouchFrames;
using host::x11::pointerExtraInfoOf;
using host::x11::sInputDevice;

namespace {

TEST(x11TouchTest, ServerTouchesBecomeSmallIdsInFramesPerRead) {
    cTouchFrames frames;
    // One read: two fingers down, the first moves twice.
    frames.add(1000, POINT{10, 10}, TouchPhase::Down, true);
    frames.add(1001, POINT{50, 50}, TouchPhase::Down, false);
    frames.add(1000, POINT{12, 11}, TouchPhase::Move, true);
    frames.add(1000, POINT{14, 12}, TouchPhase::Move, true);
    auto taken = frames.take();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].contacts, (std::vector<sTouchContact>{{0, POINT{14, 12}, TouchPhase::Down},
                                                             {1, POINT{50, 50}, TouchPhase::Down}}))
        << "a down with its moves is the down at the latest place";
    ASSERT_TRUE(taken[0].emulating);
    EXPECT_EQ(*taken[0].emulating, (sTouchContact{0, POINT{14, 12}, TouchPhase::Down}));

    // The next read: the first lifts, a third begins and takes the free id
    // at once; the second moves.
    frames.add(1000, POINT{14, 12}, TouchPhase::Up, true);
    frames.add(1002, POINT{80, 80}, TouchPhase::Down, false);
    frames.add(1001, POINT{55, 50}, TouchPhase::Move, false);
    taken = frames.take();
    ASSERT_EQ(taken.size(), 2u) << "the lifted id is down again: a frame of its own";
    EXPECT_EQ(taken[0].contacts, (std::vector<sTouchContact>{{0, POINT{14, 12}, TouchPhase::Up}}));
    EXPECT_EQ(taken[1].contacts, (std::vector<sTouchContact>{{0, POINT{80, 80}, TouchPhase::Down},
                                                             {1, POINT{55, 50}, TouchPhase::Move}}));
    EXPECT_FALSE(taken[1].emulating) << "only the first finger emulates the pointer";

    // A tap within one read: down and up in two frames; a touch that began
    // before we listened is left out.
    frames.add(2000, POINT{5, 5}, TouchPhase::Down, false);
    frames.add(2000, POINT{5, 5}, TouchPhase::Up, false);
    frames.add(999, POINT{1, 1}, TouchPhase::Move, false);
    taken = frames.take();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].contacts[0].phase, TouchPhase::Down);
    EXPECT_EQ(taken[1].contacts[0].phase, TouchPhase::Up);
    EXPECT_EQ(taken[1].contacts.size(), 1u);
    EXPECT_TRUE(frames.take().empty());
}

TEST(x11TouchTest, StylusAndEraserDevicesMakePenInput) {
    // Xvfb lists no tablet: the devices of a machine with one, as the
    // server lists them.
    const std::vector<sInputDevice> devices = {{2, "MOUSE"},       {4, "KEYBOARD"}, {9, "STYLUS"},
                                               {10, "ERASER"},     {11, "TOUCHSCREEN"}, {12, "TABLET"},
                                               {13, ""}};
    const auto pens = host::x11::penDevicesOf(devices);
    EXPECT_EQ(pens, (std::vector<int>{9, 10}));

    struct sCase {
        int source;
        bool emulated;
        LPARAM extra;
    };
    for (const auto& [source, emulated, extra] : {sCase{9, false, MI_WP_SIGNATURE}, sCase{10, false, MI_WP_SIGNATURE},
                                                  sCase{2, false, 0}, sCase{11, false, 0}, sCase{99, false, 0},
                                                  sCase{11, true, MI_WP_TOUCH}}) {
        EXPECT_EQ(pointerExtraInfoOf(pens, source, emulated), extra) << "device " << source;
    }
    EXPECT_EQ(pointerExtraInfoOf({}, 9, false), 0) << "a stylus unplugged is a pen no more";
}

}  // namespace
