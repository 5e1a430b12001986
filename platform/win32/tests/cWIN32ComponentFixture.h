#pragma once

// What the component peer's tests share: a tree of root, panel and leaf
// under a plain host top-level, at each DPI under test or once.

#include "platform/win32/installNativePeers.h"
#include "platform/win32/windows/WindowDpi.h"
#include "platform/win32/cWIN32Component.h"
#include "platform/win32/cWIN32Container.h"
#include "platform/win32/cNativeUIApplication.h"

#include "ui/input/VirtualKeyCode.h"
#include "ui/input/cMouseEvent.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/cFocusOwnerHolder.h"
#include "ui/input/cKeyType.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"

#include "core/cExceptionBase.h"

#include "testing/MainLoopTestSupport.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/cursors.h"
#include "host/window/focus.h"
#include "host/gdi/gdi.h"
#include "host/gdi/snapshots.h"
#include "host/gdi/windowDC.h"
#include "host/gdi/controls/standardControls.h"
#include "host/window/messages.h"
#include "host/window/paint.h"
#include "host/window/touch.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HostWindowFixture.h"

namespace cWIN32ComponentTesting {

using namespace zemUI;
using zemUITest::cTestComponent;
using zemUITest::cTestContainer;
using zemUITest::rectInParent;
using zemUITest::screenPoint;

// The top of a component tree, keeping its focus owner as a window does.
class cTestRoot : public cTestContainer, public cFocusOwnerHolder {
public:
    cTestRoot() : cTestContainer("root", true) {}
    void setFocusOwner(std::shared_ptr<cComponent> component) override { focusOwner = component; }
    std::shared_ptr<cComponent> getFocusOwner() const override { return focusOwner; }
    std::shared_ptr<cComponent> focusOwner;
};

inline std::string text(const host::RECT& r) {
    return "(" + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
           " " + std::to_string(r.bottom - r.top) + ")";
}

inline cWIN32Component& peerOf(const cComponent& component) {
    return dynamic_cast<cWIN32Component&>(*component.getPeer());
}

// A tree of root, panel and leaf under a plain host top-level of 64 × 64
// pixels on a monitor of the DPI under test. Logical layout by the base
// layout: root (0, 0, 30, 30) with insets (2, 3, 4, 5) gives the panel
// (2, 3, 24, 22); the panel's insets (1, 1, 1, 1) give the leaf (1, 1, 22, 20).
class cWIN32ComponentFixture : public testing::Test {
protected:
    explicit cWIN32ComponentFixture(unsigned dpi) : mDpi(dpi) {}

    void SetUp() override {
        installNativePeers();
        top = zemUITest::makeHostTopLevel(u"cWIN32ComponentTestHost", 0, 0, 64, 64);
        ASSERT_NE(top, nullptr);

        zemUITest::hostRoot(*root, top);
        root->setBounds({0, 0, 30, 30});
        root->setInsets({2, 3, 4, 5});
        panel->setInsets({1, 1, 1, 1});
        root->insertComponent(panel, 0);
        panel->insertComponent(leaf, 0);
        root->setDisplayable(true);
        display.runUntilIdle();
    }

    void TearDown() override { zemUITest::closeHostRoot(*root, top, display); }

    // MulDiv of a logical value to this DPI's pixels, as Windows rounds.
    int px(int logical) const { return host::mulDiv(logical, static_cast<int>(mDpi), 96); }

    host::COLORREF colourAtCentreOf(host::HWND window) {
        host::RECT rect;
        EXPECT_TRUE(host::getWindowRect(window, rect));
        const auto snapshot = host::takeSnapshot(top);
        EXPECT_TRUE(snapshot);
        if (!snapshot) return 0;
        return zemUITest::pixelAt(*snapshot, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    const unsigned mDpi;
    host::cHeadlessDisplay display{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, mDpi}}};
    host::HWND top = nullptr;
    std::shared_ptr<cTestRoot> root = std::make_shared<cTestRoot>();
    std::shared_ptr<cTestContainer> panel = std::make_shared<cTestContainer>("panel");
    std::shared_ptr<cTestComponent> leaf = std::make_shared<cTestComponent>("leaf");
};

// What depends on the DPI runs at each of three.
class cWIN32ComponentTest : public cWIN32ComponentFixture, public testing::WithParamInterface<unsigned> {
protected:
    cWIN32ComponentTest() : cWIN32ComponentFixture(GetParam()) {}
};

// What does not, once.
class cWIN32ComponentOnceTest : public cWIN32ComponentFixture {
protected:
    cWIN32ComponentOnceTest() : cWIN32ComponentFixture(96) {}
};

}  // namespace cWIN32ComponentTesting
