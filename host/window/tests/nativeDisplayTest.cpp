/*
 * Runs the window code on a headless display and takes the part of a real screen's back end: the
 * tests supply frame insets, listen for painted areas and hand out native handles, then check what
 * the window calls report. The frame mode, the listener and the provider are set without naming a
 * window, so they outlast a test's windows and have to be put back.
 */
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/messages.h"
#include "host/window/nativeDisplay.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <vector>

using namespace host;

namespace {

// What a display on a real screen relies on, seen without one.
class nativeDisplayTest : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSEXW windowClass;
        windowClass.lpszClassName = u"nativeDisplayTest";
        windowClass.lpfnWndProc = defWindowProc;
        (void)registerClassEx(windowClass);
    }
    void TearDown() override {
        for (const HWND hwnd : mMade)
            destroyWindow(hwnd);
        // A failed ASSERT leaves a test before its own reset, so the frame mode is put back here
        // for the next one.
        setNativeFrames(false);
        setPaintListener(nullptr);
    }
    HWND make(DWORD style, RECT rect, HWND parent = nullptr) {
        const HWND hwnd = createWindowEx(0, u"nativeDisplayTest", u"", style, rect.left, rect.top,
                                         rect.right - rect.left, rect.bottom - rect.top, parent, 0, nullptr);
        // Children are not recorded: they go with their parent, so TearDown must not destroy them
        // again.
        if (parent == nullptr)
            mMade.push_back(hwnd);
        return hwnd;
    }

    cHeadlessDisplay mDisplay;
    std::vector<HWND> mMade;
};

TEST_F(nativeDisplayTest, NativeFramesAreTheWindowManagersAndChildrenKeepTheirMetrics) {
    setNativeFrames(true);
    const HWND top = make(WS_OVERLAPPEDWINDOW, RECT{100, 100, 500, 400});
    const HWND child = make(WS_CHILD | WS_BORDER, RECT{0, 0, 50, 50}, top);
    RECT client;
    ASSERT_TRUE(getClientRect(top, client));
    EXPECT_EQ(client, (RECT{0, 0, 400, 300})) << "no frame until the window manager tells";
    RECT adjusted{0, 0, 400, 300};
    // This call names no window, so it has no insets to add and leaves the rectangle as it was.
    adjustWindowRectExForDpi(adjusted, WS_OVERLAPPEDWINDOW, false, 0, 96);
    EXPECT_EQ(adjusted, (RECT{0, 0, 400, 300}));

    ASSERT_TRUE(setNativeFrameInsets(top, RECT{4, 30, 4, 4}));
    EXPECT_FALSE(setNativeFrameInsets(child, RECT{1, 1, 1, 1})) << "only top-level windows have such frames";
    // The outer rectangle grows by the insets around an unmoved client area: 100-4=96, 100-30=70,
    // 4+400+4=408 and 30+300+4=334.
    setWindowPos(top, nullptr, 96, 70, 408, 334, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(getClientRect(top, client));
    EXPECT_EQ(client, (RECT{0, 0, 400, 300}));
    ASSERT_TRUE(getClientRect(child, client));
    EXPECT_EQ(client, (RECT{0, 0, 48, 48})) << "a child's border keeps the fixed metrics";

    setNativeFrames(false);
    adjusted = RECT{0, 0, 400, 300};
    adjustWindowRectExForDpi(adjusted, WS_OVERLAPPEDWINDOW, false, 0, 96);
    EXPECT_EQ(adjusted, (RECT{-8, -31, 408, 308})) << "the headless metrics again";
}

TEST_F(nativeDisplayTest, PaintingTellsTheAreaInTheTopLevelsWindowCoordinates) {
    const HWND top = make(WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 200});
    const HWND child = make(WS_CHILD | WS_VISIBLE, RECT{20, 10, 60, 40}, top);
    // Uses up the first paint of the new windows, so the listener hears of the invalidation alone.
    mDisplay.runUntilIdle();
    std::vector<std::pair<HWND, RECT>> told;
    setPaintListener([&](HWND topLevel, const RECT& area) { told.emplace_back(topLevel, area); });
    const RECT part{5, 5, 100, 100};  // reaches past the child's client area
    // The child's client area is 40 by 30, which cuts the part to {5, 5, 40, 30}; adding the
    // child's origin (20, 10) gives {25, 15, 60, 40}.
    invalidateRect(child, &part, false);
    mDisplay.runUntilIdle();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, top);
    EXPECT_EQ(told[0].second, (RECT{25, 15, 60, 40})) << "clipped to the child";
}

TEST_F(nativeDisplayTest, NativeChildrenAndTheirHandles) {
    const HWND top = make(WS_POPUP, RECT{0, 0, 100, 100});
    const HWND child = make(WS_CHILD, RECT{0, 0, 10, 10}, top);
    EXPECT_FALSE(setNativeChild(top)) << "a top-level window has its own native window anyway";
    ASSERT_TRUE(setNativeChild(child));
    EXPECT_TRUE(isNativeChild(child));
    EXPECT_EQ(nativeWindowHandle(child).window, 0u) << "no display makes native windows";
    setNativeWindowProvider([&](HWND hwnd) { return sNativeWindow{nullptr, hwnd == child ? 7u : 0u, 0}; });
    EXPECT_EQ(nativeWindowHandle(child).window, 7u);
    EXPECT_EQ(nativeWindowHandle(top).window, 0u) << "asked only for native children";
    // The provider refers to this test's local child and TearDown does not remove it, so it has to
    // go before the body ends.
    setNativeWindowProvider(nullptr);
    RECT area{0, 0, 10, 10};
    EXPECT_TRUE(readBackBuffer(top, area).empty()) << "no drawing code installed a reader here";
}

}  // namespace
