#include "platform/win32/nativeRoutines.h"
#include "platform/win32/sOffscreenBitmap.h"

#include "host/gdi/gdi.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace zemUI;

struct sFitCase {
    int mode;
    Dimension2<int> source;
    Dimension2<int> target;
    Dimension2<int> expected;
};

// The window peer's background picture scaled by each mode; 266 and 166 are
// truncated quotients (266.67, 166.5), and a mode-3 height equal to the
// target's counts as fitting.
TEST(fitSizeTest, ScalesByMode) {
    const sFitCase cases[] = {
        {0, {400, 300}, {200, 200}, {200, 200}},
        {1, {400, 300}, {200, 200}, {200, 150}},
        {2, {400, 300}, {200, 200}, {266, 200}},
        {3, {400, 300}, {200, 200}, {200, 150}},
        {4, {400, 300}, {200, 200}, {400, 300}},
        {-1, {400, 300}, {200, 200}, {400, 300}},
        {3, {300, 400}, {200, 200}, {150, 200}},
        {3, {200, 100}, {400, 200}, {400, 200}},
        {1, {1000, 333}, {500, 500}, {500, 166}},
        // Nothing to draw: never a division by zero.
        {1, {0, 300}, {200, 200}, {0, 0}},
        {2, {400, 0}, {200, 200}, {0, 0}},
        {3, {0, 0}, {200, 200}, {0, 0}},
        {0, {0, 0}, {200, 200}, {200, 200}},
        {4, {0, 5}, {200, 200}, {0, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " from " + std::to_string(c.source.width) + " x " +
                     std::to_string(c.source.height));
        EXPECT_EQ(fitSize(c.mode, c.source, c.target), c.expected);
    }
}

TEST(pointerKindNameTest, NamesPenTouchAndElseMouse) {
    EXPECT_STREQ(pointerKindName(0).utf8(), "Pen");
    EXPECT_STREQ(pointerKindName(1).utf8(), "Touch");
    EXPECT_STREQ(pointerKindName(2).utf8(), "Mouse");
    EXPECT_STREQ(pointerKindName(-1).utf8(), "Mouse");
}

TEST(getWindowClassNameTest, GivesAtMost254CharactersAndNothingForAGoneWindow) {
    host::cHeadlessDisplay display;
    const std::u16string longName = std::u16string(250, u'w') + u"Class";
    ASSERT_EQ(longName.size(), 255u);
    const std::u16string names[] = {u"nativeRoutinesShortClass", longName + u"X"};
    for (const auto& name : names) {
        host::WNDCLASSEXW windowClass;
        windowClass.lpszClassName = name;
        windowClass.lpfnWndProc = &host::defWindowProc;
        ASSERT_NE(host::registerClassEx(windowClass), 0);
    }
    const host::HWND link =
        host::createWindowEx(0, u"nativeRoutinesShortClass", u"", host::WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
    const host::HWND wide =
        host::createWindowEx(0, longName + u"X", u"", host::WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
    ASSERT_NE(link, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(getWindowClassName(link), u"nativeRoutinesShortClass");
    EXPECT_EQ(getWindowClassName(wide), longName.substr(0, 254));
    host::destroyWindow(wide);
    EXPECT_EQ(getWindowClassName(wide), u"");
    EXPECT_EQ(getWindowClassName(nullptr), u"");
    host::destroyWindow(link);
}

TEST(sOffscreenBitmapTest, ReleaseLeavesNothingOfTheRecord) {
    const auto objects = host::liveGdiObjectCount();
    const auto contexts = host::liveDeviceContextCount();
    sOffscreenBitmap offscreen;
    offscreen.width = 24;
    offscreen.height = 16;
    offscreen.bounds = host::RECT{0, 0, 24, 16};
    offscreen.memoryDC = host::createCompatibleDC(nullptr);
    ASSERT_NE(offscreen.memoryDC, nullptr);
    offscreen.bitmap = host::createCompatibleBitmap(offscreen.memoryDC, offscreen.width, offscreen.height);
    ASSERT_NE(offscreen.bitmap, nullptr);
    offscreen.previous = host::selectObject(offscreen.memoryDC, offscreen.bitmap);
    ASSERT_NE(offscreen.previous, nullptr);
    EXPECT_EQ(host::liveGdiObjectCount(), objects + 1);
    EXPECT_EQ(host::liveDeviceContextCount(), contexts + 1);

    offscreen.release();
    EXPECT_EQ(host::liveGdiObjectCount(), objects);
    EXPECT_EQ(host::liveDeviceContextCount(), contexts);
}

}  // namespace
