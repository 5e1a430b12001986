/*
 * Checks the native peer behind an image viewer against a headless display, from the pixels shown
 * to the window's class, touch registration and input trace. A viewer is put under the root and
 * given bounds, and the display is run until idle before its window or input is checked. Drawing
 * is checked at three DPIs through positions in logical units, while the remaining tests run once
 * at 96 DPI. The touch test also changes the Windows version, which it puts back to 0 in each
 * round.
 */
#include "platform/win32/views/cNativeGraphicsView2D.h"

#include "TouchRegistrations.h"
#include "ViewSnapshotSupport.h"

#include "ui/views/cImageViewer.h"
#include "ui/input/cGestureEventProducer.h"
#include "ui/input/cMouseEvent.h"

#include "host/gdi/gdi.h"
#include "host/window/input.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include "canvas/cD2DGraphics2D.h"
#include "core/WindowsVersion.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zemWin32Test {
namespace {

class cNativeGraphicsView2DTest : public cViewSnapshotTest {};

// What does not depend on the DPI, once.
class cNativeGraphicsView2DOnceTest : public cViewSnapshotFixture {
protected:
    // At 96 DPI one logical unit is one pixel, so these tests can use plain client coordinates.
    cNativeGraphicsView2DOnceTest() : cViewSnapshotFixture(96) {}
};

// At 96 DPI the top-level shows 64 logical units, at 192 only 32: the views
// stay inside the first 32.
TEST_P(cNativeGraphicsView2DTest, AFittedImageIsCentredBetweenBlackBarsAndRefitsWhenResized) {
    auto viewer = std::make_shared<cImageViewer>();
    viewer->setScalingMode(ImageScalingMode::FitAndCenter);
    viewer->setImage(solidImage(48, 24, kGreen));
    root->insertComponent(viewer, 0);
    viewer->setBounds({0, 0, 24, 24});
    display.runUntilIdle();
    auto* peer = dynamic_cast<cNativeGraphicsView2D*>(viewer->getPeer().get());
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->getView(), viewer);
    ASSERT_NE(viewer->getGraphics(), nullptr);

    // Scale 0.5: the picture at (0, 6, 24, 12), black above and below.
    EXPECT_EQ(at(12, 2), kBlack);
    EXPECT_EQ(at(12, 7), kGreen);
    EXPECT_EQ(at(12, 16), kGreen);
    EXPECT_EQ(at(12, 21), kBlack);
    EXPECT_EQ(at(0, 12), kGreen);
    EXPECT_EQ(at(23, 12), kGreen);
    EXPECT_EQ(at(28, 12), 0x808080u) << "the root's own background beside the viewer";
    save("imageViewerFitted");
    // The canvas took the window's pixels and display scale.
    EXPECT_EQ(viewer->getGraphics()->getSize(), (zemMath::Dimension2<int>{px(24), px(24)}));
    EXPECT_FLOAT_EQ(viewer->getGraphics()->getScale(), static_cast<float>(GetParam()) / 96.0f);

    // As wide as before but half as high: the picture fills it, no bars.
    viewer->setBounds({0, 0, 24, 12});
    EXPECT_EQ(at(12, 1), kGreen);
    EXPECT_EQ(at(12, 10), kGreen);
    // This point was green in the fitted picture above, so it also shows that the shrunken viewer
    // leaves nothing behind.
    EXPECT_EQ(at(12, 16), 0x808080u) << "the root's own background below";
}

TEST_F(cNativeGraphicsView2DOnceTest, PaintingNeedsTheWindow) {
    auto viewer = std::make_shared<cImageViewer>();
    // Makes the peer without inserting the viewer under the root, so there is a canvas but no
    // window.
    viewer->ensurePeerIfMissing();
    auto* peer = dynamic_cast<cNativeGraphicsView2D*>(viewer->getPeer().get());
    ASSERT_NE(peer, nullptr);
    EXPECT_NE(viewer->getGraphics(), nullptr) << "the canvas exists from the peer's making";
    try {
        peer->paint(nullptr, {0, 0, 0, 0});
        // Reached only if paint returns normally; without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "painted without a window";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(failure.message, zemCore::cString("dpiAwareBounds valid only after component has been created."));
    }
}

TEST_F(cNativeGraphicsView2DOnceTest, TheWindowHasItsOwnClassAndOnOldSystemsTakesTouch) {
    // One version on each side of 10, where touch registration stops being expected.
    for (const std::int32_t version : {9, 12}) {
        SCOPED_TRACE(version);
        sTouchRegistrations touch;
        // Installed before the viewer exists, so that the registration made along with its window
        // is recorded.
        touch.install();
        zemCore::setWindowsVersion(version);
        auto viewer = std::make_shared<cImageViewer>();
        root->insertComponent(viewer, 0);
        viewer->setBounds({0, 0, 24, 24});
        display.runUntilIdle();
        const host::HWND shown = viewer->getNativeHandle();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(host::getClassName(shown), u"ZEM_cGraphicsView2D");
        // The same four styles as the 3D view's class: own DC 0x20, double clicks 0x8, horizontal
        // redraw 0x2 and vertical redraw 0x1.
        EXPECT_EQ(host::getClassLongPtr(shown, host::GCL_STYLE), 0x2Bu);
        EXPECT_EQ(host::getClassLongPtr(shown, host::GCLP_HBRBACKGROUND), host::COLOR_BTNFACE + 1u);
        host::setWindowLongPtr(shown, 0, 0x1234);
        EXPECT_EQ(host::getWindowLongPtr(shown, 0), 0x1234) << "eight window bytes";
        // The window has to go before the lists are compared, as unregistration is expected on the
        // way out; from here on the handle serves only as a value.
        viewer->setDisplayable(false);
        root->removeComponent(viewer);
        display.runUntilIdle();
        zemCore::setWindowsVersion(0);
        const auto expected = version < 10 ? std::vector<host::HWND>{shown} : std::vector<host::HWND>{};
        EXPECT_EQ(touch.registered, expected);
        EXPECT_EQ(touch.unregistered, expected) << "before the window went";
    }
}

// Writes down the lines a view's input trace gets.
class cViewTraceRecorder : public cGestureTraceLogger {
public:
    // Copies the text, since a string_view does not keep its characters alive after the call.
    void writeLine(std::string_view line) override { lines.emplace_back(line); }
    void endSequence() override {}
    std::vector<std::string> lines;
};

TEST_F(cNativeGraphicsView2DOnceTest, MouseInputMadeFromTouchIsDroppedAndTracedLikeThe3DViews) {
    auto viewer = std::make_shared<cImageViewer>();
    root->insertComponent(viewer, 0);
    viewer->setBounds({0, 0, 24, 24});
    display.runUntilIdle();
    auto recorder = std::make_shared<cViewTraceRecorder>();
    viewer->setTraceLogger(recorder);
    int mouseEvents = 0;
    viewer->mouseEvent.addListener(7, [&mouseEvents](const cMouseEvent&) { ++mouseEvents; });
    host::POINT point{5, 5};
    ASSERT_TRUE(host::clientToScreen(viewer->getNativeHandle(), point));
    display.mouseMove(point, host::MI_WP_SIGNATURE | 0x80);
    display.runUntilIdle();
    ASSERT_FALSE(recorder->lines.empty());
    EXPECT_EQ(recorder->lines.front(), "WM_MOUSEMOVE (Touch Filtered) 0xFF515780");
    EXPECT_EQ(mouseEvents, 0);
    // A real move, with no signature, shows that the listener works and that the zero above came
    // from the filter.
    display.mouseMove({point.x + 2, point.y});
    display.runUntilIdle();
    EXPECT_EQ(recorder->lines.back(), "WM_MOUSEMOVE 0x0");
    EXPECT_GT(mouseEvents, 0);
    // The listener refers to a local counter, so it is removed before that goes out of scope.
    viewer->mouseEvent.removeListener(7);
    viewer->setTraceLogger(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Dpi, cNativeGraphicsView2DTest, testing::Values(96u, 144u, 192u));

}  // namespace
}  // namespace zemWin32Test
