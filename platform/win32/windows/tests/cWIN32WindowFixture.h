#pragma once

// What the window peer tests share: a headless display of each test's own
// with the window system's peers installed, and probes of window rectangles.

#include "platform/win32/SingleInstance.h"
#include "platform/win32/installNativePeers.h"
#include "platform/win32/tests/HostWindowFixture.h"
#include "platform/win32/windows/WindowDpi.h"
#include "platform/win32/windows/cWIN32Window.h"

#include "host/gdi/gdi.h"

#include "ui/windows/cAboutWindow.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cMonitorDescriptor.h"
#include "ui/windows/cPopupWindow.h"
#include "ui/cUIApplication.h"
#include "ui/input/cMouseEvent.h"
#include "ui/layout/cLayoutManager.h"
#include "ui/testing/RecordingPeers.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/cursors.h"
#include "host/window/focus.h"
#include "host/window/icons.h"
#include "host/window/menus.h"
#include "host/window/messages.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cWIN32WindowTesting {

using namespace zemUI;
using zemUITest::cTestComponent;
using zemUITest::cTestContainer;
using zemUITest::rectInParent;

inline std::string rectText(const host::RECT& r) {
    return "(" + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
           " " + std::to_string(r.bottom - r.top) + ")";
}

inline std::string rectText(const Rectangle<int>& r) {
    return "(" + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height) + ")";
}

inline host::RECT windowRect(host::HWND window) {
    host::RECT rect;
    EXPECT_TRUE(host::getWindowRect(window, rect));
    return rect;
}

// The frame of an overlapped window at a DPI, in logical units, as the
// window system's metrics give it.
inline Inset<int> frameInsets(unsigned dpi) {
    host::RECT frame{0, 0, 0, 0};
    host::adjustWindowRectExForDpi(frame, host::WS_CLIPSIBLINGS | host::WS_OVERLAPPEDWINDOW, false, 0, dpi);
    const auto logical = [dpi](int pixels) { return host::mulDiv(pixels, 96, static_cast<int>(dpi)); };
    return {logical(-frame.left), logical(-frame.top), logical(frame.right), logical(frame.bottom)};
}

class cUITestApplication : public cUIApplication {};

// Every test runs the window system's peers on a headless display of its
// own; the monitor list is read again for it and left for the next test.
class cWIN32WindowTestBase {
protected:
    explicit cWIN32WindowTestBase(std::vector<host::sMonitorSetup> monitors) : display(std::move(monitors)) {
        installNativePeers();
        cMonitorDescriptor::refreshMonitors();
    }
    ~cWIN32WindowTestBase() {
        display.runUntilIdle();
        installNativePeerFactory(nullptr);
        cMonitorDescriptor::refreshMonitors();
    }

    host::cHeadlessDisplay display;
};

// A primary monitor at 96 DPI and one to its left at 144 DPI.
class cWIN32WindowTest : public cWIN32WindowTestBase, public testing::Test {
protected:
    cWIN32WindowTest()
        : cWIN32WindowTestBase({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 96},
                                host::sMonitorSetup{host::RECT{-1920, 0, 0, 1080}, host::RECT{}, 144}}) {}
};

}  // namespace cWIN32WindowTesting
