/*
 * Checks how monitor descriptors are found by position and by window, and what they hold, on
 * simulated displays. Each display test sets up a headless display, refreshes the shared list and
 * only then reads it, since the list does not follow the display by itself. Rectangles are given
 * as edges in physical pixels, while descriptors hold position and size and derive logical bounds
 * from the DPI.
 */
#include "ui/windows/cMonitorDescriptor.h"

#include "testing/StringTestSupport.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace zemUI;
using host::RECT;
using host::sMonitorSetup;

// The list is process-wide and filled once: each test reads the display it
// set up after a refresh, and leaves the default display's list behind.
class cMonitorDescriptorTest : public testing::Test {
protected:
    // Runs after the test body's locals are destroyed, its headless display among them; a refresh
    // inside the body would still list the test's monitors.
    void TearDown() override { cMonitorDescriptor::refreshMonitors(); }
};

TEST_F(cMonitorDescriptorTest, PositionsPickTheFirstMatchingMonitor) {
    struct sCase {
        std::vector<sMonitorSetup> monitors;
        MonitorPosition position;
        // 1 can stand for "none" because no monitor in the table starts at x = 1.
        int expectedX;  // 1: none
    };
    const sMonitorSetup primary{RECT{0, 0, 1920, 1080}, RECT{}, 96};
    // RECT holds edges, not sizes: from -1920 to 0 is a width of 1920.
    const sMonitorSetup left{RECT{-1920, 0, 0, 1080}, RECT{}, 144};
    const sMonitorSetup above{RECT{0, -1080, 1920, 0}, RECT{}, 96};
    // Starts 200 lower than the primary, so it is found both as Right and as Below.
    const sMonitorSetup right{RECT{1920, 200, 3840, 1280}, RECT{}, 96};
    const sCase cases[] = {
        {{primary}, MonitorPosition::Primary, 0},
        {{primary}, MonitorPosition::Secondary, 1},
        {{primary, left}, MonitorPosition::Left, -1920},
        {{primary, left}, MonitorPosition::Secondary, -1920},
        {{primary, left}, MonitorPosition::Right, 1},
        {{primary, left}, MonitorPosition::Above, 1},
        {{primary, above}, MonitorPosition::Above, 0},
        {{primary, above}, MonitorPosition::Secondary, 0},
        {{primary, right}, MonitorPosition::Right, 1920},
        {{primary, right}, MonitorPosition::Below, 1920},
        {{left, right, primary}, MonitorPosition::Secondary, -1920},  // the first in the order reported
        {{left, primary}, MonitorPosition::Primary, 0},
        {{primary, left}, static_cast<MonitorPosition>(6), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.position) << " among " << c.monitors.size());
        // Has to come before the refresh, which reads the display in force at that moment.
        host::cHeadlessDisplay display(c.monitors);
        cMonitorDescriptor::refreshMonitors();
        const cMonitorDescriptor found(c.position);
        // A position that no monitor matches, or a value outside the enumeration such as 6, gives
        // an empty descriptor, not the primary monitor as a substitute.
        EXPECT_EQ(found.isEmpty(), c.expectedX == 1);
        if (c.expectedX != 1) {
            EXPECT_EQ(found.bounds.x, c.expectedX);
        }
    }
}

TEST_F(cMonitorDescriptorTest, ListHoldsNamesRectanglesAndDpi) {
    host::cHeadlessDisplay display({sMonitorSetup{RECT{0, 0, 2560, 1440}, RECT{}, 192},
                                    sMonitorSetup{RECT{-1920, 0, 0, 1080}, RECT{}, 144}});
    cMonitorDescriptor::refreshMonitors();
    const auto& monitors = cMonitorDescriptor::getMonitors();
    // Fatal, since both entries are indexed below.
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(monitors[0].name, cString(u"\\\\.\\DISPLAY1"));
    EXPECT_EQ(monitors[1].name, cString(u"\\\\.\\DISPLAY2"));
    EXPECT_EQ(monitors[0].bounds, (Rectangle<int>{0, 0, 2560, 1440}));
    EXPECT_EQ(monitors[1].bounds, (Rectangle<int>{-1920, 0, 1920, 1080}));
    EXPECT_EQ(monitors[0].getDpi(), 192u);
    // Logical numbers are physical ones × 96 / DPI: 2560 × 96 / 192 = 1280 and 1440 × 96 / 192 =
    // 720. On the second monitor the origin is scaled too, -1920 × 96 / 144 = -1280.
    EXPECT_EQ(monitors[0].getLogicalBounds(), (Rectangle<int>{0, 0, 1280, 720}));
    EXPECT_EQ(monitors[1].getLogicalBounds(), (Rectangle<int>{-1280, 0, 1280, 720}));

    // A descriptor is a value: the list rebuilt for a new display leaves it as it was.
    const cMonitorDescriptor copy = monitors[1];
    host::setMonitors({sMonitorSetup{RECT{0, 0, 800, 600}, RECT{}, 96}});
    cMonitorDescriptor::refreshMonitors();
    EXPECT_EQ(cMonitorDescriptor::getMonitors().size(), 1u);
    EXPECT_EQ(copy.bounds, (Rectangle<int>{-1920, 0, 1920, 1080}));
}

TEST_F(cMonitorDescriptorTest, WindowFindsTheMonitorItMostlyLiesOn) {
    host::cHeadlessDisplay display({sMonitorSetup{RECT{0, 0, 1920, 1080}, RECT{}, 96},
                                    sMonitorSetup{RECT{-1920, 0, 0, 1080}, RECT{}, 144}});
    cMonitorDescriptor::refreshMonitors();
    host::WNDCLASSEXW windowClass;
    windowClass.lpszClassName = u"cMonitorDescriptorTest";
    windowClass.lpfnWndProc = host::defWindowProc;
    // Static, so that the class is registered once per process even when the test runs repeatedly;
    // later runs reuse the stored atom.
    static const host::ATOM registered = host::registerClassEx(windowClass);
    ASSERT_NE(registered, 0);
    // Covers x from -900 to -500 and y from 100 to 400, wholly on the left monitor.
    const host::HWND window = host::createWindowEx(0, windowClass.lpszClassName, u"", host::WS_POPUP, -900, 100, 400,
                                                   300, nullptr, 0, nullptr);
    ASSERT_NE(window, nullptr);
    const cMonitorDescriptor found(window);
    EXPECT_EQ(found.bounds.x, -1920);
    EXPECT_EQ(found.getDpi(), 144u);
    // The variable keeps the old handle value, which the last check uses as a handle without a
    // window.
    host::destroyWindow(window);

    // The window system's nearest monitor for a handle that is no window is
    // still a monitor of the list.
    EXPECT_FALSE(cMonitorDescriptor(window).isEmpty());
}

// 96 DPI is a scale of 1, so code that asks an empty descriptor for its DPI gets a usable divisor
// instead of 0.
TEST_F(cMonitorDescriptorTest, EmptyDescriptorFallsBackTo96Dpi) {
    const cMonitorDescriptor empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.getDpi(), 96u);
    EXPECT_EQ(empty.name, cString());
}

}  // namespace
