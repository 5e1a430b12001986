#include "platform/win32/views/cNativeGraphicsView2D.h"

#include "ViewSnapshotSupport.h"

#include "ui/views/cImageViewer.h"

#include "canvas/cD2DGraphics2D.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace zemWin32Test {
namespace {

class cNativeGraphicsView2DTest : public cViewSnapshotTest {};

// What does not depend on the DPI, once.
class cNativeGraphicsView2DOnceTest : public cViewSnapshotFixture {
protected:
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
    EXPECT_EQ(at(12, 16), 0x808080u) << "the root's own background below";
}

TEST_F(cNativeGraphicsView2DOnceTest, PaintingNeedsTheWindow) {
    auto viewer = std::make_shared<cImageViewer>();
    viewer->ensurePeerIfMissing();
    auto* peer = dynamic_cast<cNativeGraphicsView2D*>(viewer->getPeer().get());
    ASSERT_NE(peer, nullptr);
    EXPECT_NE(viewer->getGraphics(), nullptr) << "the canvas exists from the peer's making";
    try {
        peer->paint(nullptr, {0, 0, 0, 0});
        ADD_FAILURE() << "painted without a window";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(failure.message, zemCore::cString("dpiAwareBounds valid only after component has been created."));
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, cNativeGraphicsView2DTest, testing::Values(96u, 144u, 192u));

}  // namespace
}  // namespace zemWin32Test
