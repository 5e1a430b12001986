#include "platform/win32/NativePeers.h"
#include "platform/win32/WindowDpi.h"
#include "platform/win32/cWIN32Component.h"
#include "platform/win32/cWIN32Container.h"

#include "ui/cFocusOwnerHolder.h"
#include "ui/tests/RecordingPeers.h"

#include "platform/host/cHeadlessDisplay.h"
#include "platform/host/focus.h"
#include "platform/host/gdi/gdi.h"
#include "platform/host/gdi/snapshots.h"
#include "platform/host/messages.h"
#include "platform/host/paint.h"
#include "platform/host/windowPos.h"
#include "platform/host/windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace zemUI;
using zemUITest::cTestComponent;
using zemUITest::cTestContainer;

// The top of a component tree, keeping its focus owner as a window does.
class cTestRoot : public cTestContainer, public cFocusOwnerHolder {
public:
    cTestRoot() : cTestContainer("root", true) {}
    void setFocusOwner(std::shared_ptr<cComponent> component) override { focusOwner = component; }
    std::shared_ptr<cComponent> getFocusOwner() const override { return focusOwner; }
    std::shared_ptr<cComponent> focusOwner;
};

std::string text(const host::RECT& r) {
    return "(" + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
           " " + std::to_string(r.bottom - r.top) + ")";
}

cWIN32Component& peerOf(const cComponent& component) {
    return dynamic_cast<cWIN32Component&>(*component.getPeer());
}

// A window's rectangle in its parent's client coordinates.
host::RECT rectInParent(host::HWND window) {
    host::RECT rect;
    EXPECT_TRUE(host::getWindowRect(window, rect));
    host::POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    (void)host::mapWindowPoints(nullptr, host::getParent(window), corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// A tree of root, panel and leaf under a plain host top-level of 64 × 64
// pixels on a monitor of the DPI under test. Logical layout by the base
// layout: root (0, 0, 30, 30) with insets (2, 3, 4, 5) gives the panel
// (2, 3, 24, 22); the panel's insets (1, 1, 1, 1) give the leaf (1, 1, 22, 20).
class cWIN32ComponentTest : public testing::TestWithParam<unsigned> {
protected:
    void SetUp() override {
        installNativePeers();
        static const bool registered = [] {
            host::WNDCLASSEXW windowClass;
            windowClass.lpszClassName = u"cWIN32ComponentTestHost";
            windowClass.lpfnWndProc = &host::defWindowProc;
            return host::registerClassEx(windowClass) != 0;
        }();
        ASSERT_TRUE(registered);
        top = host::createWindowEx(0, u"cWIN32ComponentTestHost", u"", host::WS_POPUP | host::WS_VISIBLE, 0, 0, 64, 64,
                                   nullptr, 0, nullptr);
        ASSERT_NE(top, nullptr);

        root->ensurePeerIfMissing();
        peerOf(*root).setHostWindow(top);
        root->setBounds({0, 0, 30, 30});
        root->setInsets({2, 3, 4, 5});
        panel->setInsets({1, 1, 1, 1});
        root->insertComponent(panel, 0);
        panel->insertComponent(leaf, 0);
        root->setDisplayable(true);
        display.runUntilIdle();
    }

    void TearDown() override {
        root->setDisplayable(false);
        host::destroyWindow(top);
        display.runUntilIdle();
        installNativePeerFactory(nullptr);
    }

    // MulDiv of a logical value to this DPI's pixels, as Windows rounds.
    int px(int logical) const { return host::mulDiv(logical, static_cast<int>(GetParam()), 96); }

    host::COLORREF colourAtCentreOf(host::HWND window) {
        host::RECT rect;
        EXPECT_TRUE(host::getWindowRect(window, rect));
        const auto snapshot = host::takeSnapshot(top);
        EXPECT_TRUE(snapshot);
        if (!snapshot) return 0;
        const int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
        const std::uint8_t* pixel = &snapshot->pixels[static_cast<std::size_t>(y * snapshot->width + x) * 4];
        return host::rgb(pixel[2], pixel[1], pixel[0]);
    }

    host::cHeadlessDisplay display{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, GetParam()}}};
    host::HWND top = nullptr;
    std::shared_ptr<cTestRoot> root = std::make_shared<cTestRoot>();
    std::shared_ptr<cTestContainer> panel = std::make_shared<cTestContainer>("panel");
    std::shared_ptr<cTestComponent> leaf = std::make_shared<cTestComponent>("leaf");
};

TEST_P(cWIN32ComponentTest, WindowsFollowTheBoundsInPixelsOfTheirDpi) {
    const host::HWND panelWindow = panel->getNativeHandle();
    const host::HWND leafWindow = leaf->getNativeHandle();
    ASSERT_NE(panelWindow, nullptr);
    ASSERT_NE(leafWindow, nullptr);
    EXPECT_EQ(host::getParent(panelWindow), root->getNativeHandle());
    EXPECT_EQ(host::getParent(root->getNativeHandle()), top);
    EXPECT_EQ(getWindowDpi(leafWindow), GetParam());
    EXPECT_FLOAT_EQ(leaf->getScaleFactor(), static_cast<float>(GetParam()) / 96.0f);

    EXPECT_EQ(text(rectInParent(panelWindow)), text({px(2), px(3), px(2) + px(24), px(3) + px(22)}));
    EXPECT_EQ(text(rectInParent(leafWindow)), text({px(1), px(1), px(1) + px(22), px(1) + px(20)}));
    const Rectangle<int> pixels = leaf->getBoundsInPixels();
    EXPECT_EQ(pixels.width, px(22));

    // Moving the panel moves its window; the leaf follows its own layout.
    root->setInsets({5, 3, 1, 5});
    EXPECT_EQ(text(rectInParent(panelWindow)), text({px(5), px(3), px(5) + px(24), px(3) + px(22)}));

    // Hidden and disabled components hide and disable their windows.
    leaf->setVisible(false);
    EXPECT_FALSE(host::isWindowVisible(leafWindow));
    panel->setEnabled(false);
    EXPECT_FALSE(host::isWindowEnabled(leafWindow));
    leaf->setVisible(true);
    panel->setEnabled(true);
    EXPECT_TRUE(host::isWindowVisible(leafWindow));
    EXPECT_TRUE(host::isWindowEnabled(leafWindow));

    // No longer displayable: the windows go, children first.
    root->setDisplayable(false);
    EXPECT_FALSE(host::isWindow(leafWindow));
    EXPECT_FALSE(host::isWindow(panelWindow));
    EXPECT_EQ(leaf->getNativeHandle(), nullptr);
    EXPECT_THROW((void)peerOf(*leaf).getScaleFactor(), zemCore::cExceptionBase);
}

TEST_P(cWIN32ComponentTest, RepaintInvalidatesTheBoxScaledToTheDpi) {
    const host::HWND leafWindow = leaf->getNativeHandle();
    host::RECT update;
    EXPECT_FALSE(host::getUpdateRect(leafWindow, &update, false));

    leaf->repaint({2, 1, 11, 5});  // inclusive: 10 × 5 logical units
    ASSERT_TRUE(host::getUpdateRect(leafWindow, &update, false));
    EXPECT_EQ(text(update), text({px(2), px(1), px(2) + px(10), px(1) + px(5)}));
    display.runUntilIdle();
    EXPECT_FALSE(host::getUpdateRect(leafWindow, &update, false));

    leaf->repaint();
    ASSERT_TRUE(host::getUpdateRect(leafWindow, &update, false));
    EXPECT_EQ(text(update), text({0, 0, px(22), px(20)}));
    leaf->repaintNow(false);
    EXPECT_FALSE(host::getUpdateRect(leafWindow, &update, false));
}

TEST_P(cWIN32ComponentTest, FocusReachesTheTopLevelThroughSetFocus) {
    leaf->requestFocus();
    EXPECT_EQ(host::getFocus(), leaf->getNativeHandle());
    EXPECT_EQ(root->focusOwner, leaf);

    // Focus given natively, not asked for by the component, is recorded too.
    host::setFocus(panel->getNativeHandle());
    EXPECT_EQ(root->focusOwner, panel);
}

TEST_P(cWIN32ComponentTest, BackgroundModesChooseTheEraseColour) {
    const host::HWND leafWindow = leaf->getNativeHandle();
    cWIN32Component::setThemeBackgroundColor({0, 200, 0, 255});
    panel->setBackgroundColor(Color3<unsigned char>(0, 0, 255));
    panel->setBackgroundMode(2);
    leaf->setBackgroundColor(Color3<unsigned char>(255, 0, 0));
    struct sCase {
        int mode;
        host::COLORREF colour;
        const char* why;
    };
    const sCase cases[] = {
        {2, host::rgb(255, 0, 0), "its own colour"},
        {0, host::rgb(0, 0, 255), "the parent's colour"},
        {1, host::rgb(0, 200, 0), "the theme's colour"},
        // Not erased: what the last erase left stays.
        {3, host::rgb(0, 200, 0), "transparent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        leaf->setBackgroundMode(c.mode);
        leaf->repaint();
        EXPECT_EQ(colourAtCentreOf(leafWindow), c.colour);
    }
    cWIN32Component::setThemeBackgroundColor({240, 240, 240, 255});
}

TEST_P(cWIN32ComponentTest, AMovedChildTakesItsWindowToTheNewParent) {
    auto other = std::make_shared<cTestContainer>("other");
    root->insertComponent(other, 1);
    const host::HWND leafWindow = leaf->getNativeHandle();
    panel->removeComponent(leaf);
    EXPECT_FALSE(host::isWindowVisible(leafWindow));
    other->insertComponent(leaf, 0);
    EXPECT_EQ(host::getParent(leafWindow), other->getNativeHandle());
    EXPECT_TRUE(host::isWindowVisible(leafWindow));
}

INSTANTIATE_TEST_SUITE_P(Dpi, cWIN32ComponentTest, testing::Values(96u, 144u, 192u));

}  // namespace
