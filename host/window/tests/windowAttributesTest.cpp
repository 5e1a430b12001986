// What the window system keeps for a window beside its geometry: the
// desktop window manager's attributes and non-client DPI scaling, through
// the table of looked-up functions.

#include "host/window/dwm.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/messages.h"
#include "host/window/monitors.h"
#include "host/window/procedures.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

using namespace host;

// Gives each test a visible top-level window and a child on one monitor of 144 DPI, so tests can
// tell what is kept for one window from what both share.
class cWindowAttributesTest : public testing::Test {
protected:
    void SetUp() override {
        // Counts up for the process, so each test registers a class name of its own,
        // cWindowAttributesTest1, then 2 and so on.
        static std::atomic<int> classCount{0};
        const std::string name = "cWindowAttributesTest" + std::to_string(++classCount);
        mClassName.assign(name.begin(), name.end());
        WNDCLASSEXW windowClass;
        windowClass.lpszClassName = mClassName;
        windowClass.lpfnWndProc = &defWindowProc;
        ASSERT_NE(registerClassEx(windowClass), 0);
        top = createWindowEx(0, mClassName, u"", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, 0, nullptr);
        child = createWindowEx(0, mClassName, u"", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, top, 0, nullptr);
        ASSERT_NE(child, nullptr);
        display.runUntilIdle();
    }

    void TearDown() override {
        // The child goes with its parent. The table of looked-up functions is shared by the
        // process, so a test that emptied it must not leave it so for the next.
        destroyWindow(top);
        setLookedUpProcsAvailable(true);
    }

    cHeadlessDisplay display{{sMonitorSetup{RECT{0, 0, 800, 600}, RECT{}, 144}}};
    HWND top = nullptr;
    HWND child = nullptr;
    std::u16string mClassName;
};

TEST_F(cWindowAttributesTest, DwmAttributesAreKeptPerWindowAsFourByteValues) {
    std::uint32_t value = 1;
    EXPECT_EQ(dwmSetWindowAttribute(top, DWMWA_USE_IMMERSIVE_DARK_MODE, &value, sizeof value), 0);
    // Starts off the expected 1, so a read that wrote nothing would be noticed.
    std::uint32_t read = 7;
    EXPECT_EQ(dwmGetWindowAttribute(top, DWMWA_USE_IMMERSIVE_DARK_MODE, &read, sizeof read), 0);
    EXPECT_EQ(read, 1u);
    // Never set on this window: the read fails and gives no default.
    EXPECT_NE(dwmGetWindowAttribute(child, DWMWA_USE_IMMERSIVE_DARK_MODE, &read, sizeof read), 0)
        << "another window's value is its own";
    // Eight bytes where four are kept: the set is refused, and the read after it fails because
    // nothing was stored.
    std::uint64_t wide = 1;
    EXPECT_NE(dwmSetWindowAttribute(top, DWMWA_NCRENDERING_POLICY, &wide, sizeof wide), 0);
    EXPECT_NE(dwmGetWindowAttribute(top, DWMWA_NCRENDERING_POLICY, &read, sizeof read), 0);
    destroyWindow(child);
    EXPECT_NE(dwmSetWindowAttribute(child, DWMWA_USE_IMMERSIVE_DARK_MODE, &value, sizeof value), 0);
}

TEST_F(cWindowAttributesTest, LookedUpFunctionsAnswerUntilTheTableIsEmptied) {
    // The table hands back a generic pointer, so the cast must name the function's true type. The
    // library's name is matched without regard to case: USER32.dll here, User32.dll below.
    const auto enable = reinterpret_cast<EnableNonClientDpiScalingProc>(
        lookUpProc("USER32.dll", "EnableNonClientDpiScaling"));
    ASSERT_NE(enable, nullptr);
    EXPECT_EQ(enable(child), 0) << "a child has no non-client area of its own";
    EXPECT_EQ(enable(top), 1);
    EXPECT_TRUE(hasNonClientDpiScaling(top));
    EXPECT_FALSE(hasNonClientDpiScaling(child));

    const auto forWindow = reinterpret_cast<GetDpiForWindowProc>(lookUpProc("User32.dll", "GetDpiForWindow"));
    const auto forSystem = reinterpret_cast<GetDpiForSystemProc>(lookUpProc("User32.dll", "GetDpiForSystem"));
    const auto forMonitor = reinterpret_cast<GetDpiForMonitorProc>(lookUpProc("Shcore.dll", "GetDpiForMonitor"));
    ASSERT_TRUE(forWindow && forSystem && forMonitor);
    // 144 is the DPI of the fixture's only monitor, one and a half times 96.
    EXPECT_EQ(forWindow(child), 144u);
    EXPECT_EQ(forSystem(), 144u);
    UINT x = 0;
    UINT y = 0;
    EXPECT_EQ(forMonitor(monitorFromWindow(top, MONITOR_DEFAULTTONEAREST), 0, &x, &y), 0);
    EXPECT_EQ(x, 144u);
    EXPECT_EQ(y, 144u);
    EXPECT_NE(forMonitor(nullptr, 0, &x, &y), 0);
    EXPECT_EQ(lookUpProc("User32.dll", "NoSuchFunction"), nullptr);
    EXPECT_EQ(lookUpProc("Shcore.dll", "GetDpiForWindow"), nullptr) << "each function in its own library";

    // Empties the whole table for the process; TearDown fills it again.
    setLookedUpProcsAvailable(false);
    EXPECT_EQ(lookUpProc("User32.dll", "GetDpiForWindow"), nullptr);
}

}  // namespace
