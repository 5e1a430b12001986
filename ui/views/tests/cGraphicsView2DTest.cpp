/*
 * Checks that an overlay renderer made by a 2D view draws on the very canvas that the view's peer
 * owns, first by comparing canvas pointers, then by reading back the pixels of one frame.
 */
#include "ui/views/cGraphicsView2D.h"

#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/testing/ViewPaintSupport.h"

#include "canvas/cGraphics2D.h"

#include <gtest/gtest.h>

#include <memory>

namespace zemUITest {
namespace {

TEST(cGraphicsView2DTest, OverlayRendererDrawsOnThePeersOwnCanvas) {
    cRecordingPeerScope scope;
    auto root = std::make_shared<cTestContainer>("root", true);
    auto view = std::make_shared<cGraphicsView2D>();
    EXPECT_EQ(view->createOverlayRenderer()->getGraphics(), nullptr) << "no peer, no canvas";

    root->ensurePeerIfMissing();
    // The root has its peer already, so the inserted view has a canvas right after this call.
    root->insertComponent(view, 0);
    const auto canvas = view->getGraphics();
    ASSERT_NE(canvas, nullptr);
    const auto renderer = view->createOverlayRenderer();
    ASSERT_EQ(renderer->getGraphics(), canvas);

    // A frame as the peer runs it: whatever the renderer draws must land in
    // the peer's pixels, at the control's origin.
    canvas->setSize({kCanvasSize, kCanvasSize});
    canvas->beginDraw({0, 0, kCanvasSize, kCanvasSize});
    view->paint(*canvas);
    renderer->origin = {10, 20};
    renderer->color = {1.0f, 0.0f, 0.0f, 1.0f};
    renderer->fillRoundedRectangle(0, 0, 8, 8, 0.0f, false);
    canvas->endDraw();
    sPainted painted;
    canvas->copyOffscreenOutputToImage(painted.image);
    // The 8 x 8 fill at (10, 20) covers x 10 to 17 and y 20 to 27: two probes are its opposite
    // corners, two lie just outside.
    EXPECT_EQ(painted.at(10, 20), 0xFF0000u);
    EXPECT_EQ(painted.at(17, 27), 0xFF0000u);
    EXPECT_EQ(painted.at(9, 20), 0x000000u) << "left of the origin";
    EXPECT_EQ(painted.at(18, 28), 0x000000u) << "past the rectangle";
}

}  // namespace
}  // namespace zemUITest
