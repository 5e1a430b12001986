/*
 * Checks the arithmetic that ties a cross-section view's pixels to millimetres in its plane,
 * without a renderer or a dataset. Most tests fill in a geometry's public fields, such as
 * viewport, view width, rotation, centre and flip mode, and compare its results with numbers
 * worked out by hand in a case table. Pixels go through toPlanePosition into plane coordinates,
 * where the line layout and the hit test work, while the edge zone and the frame bars stay in
 * pixels. Zoom and centre rotation are static functions, and the rotation step sum is a small
 * object with state of its own, so there the order of calls matters.
 */
#include "scenes/cCrossSectionGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using zemVolumeApp::cCrossSectionGeometry;
using zemVolumeApp::cRotationStepSum;
using zemVolumeApp::CrossSectionAction;
using zemVolumeApp::sPlaneLineLayout;

namespace {

constexpr float kGeometryHalfPi = std::numbers::pi_v<float> / 2.0f;

// 400 x 300 pixels showing 400 mm: one millimetre a pixel, the view centre
// at pixel (200, 150), handles 30 x 10 and the thin line 2 pixels.
cCrossSectionGeometry geometry400x300() {
    cCrossSectionGeometry geometry;
    geometry.viewport = {400, 300};
    // The scale comes from view width over viewport width, 400 / 400 = 1, so the tests using this
    // helper can write pixels and millimetres as the same numbers. Changing either field alone
    // invalidates their expected values.
    geometry.viewWidthMM = 400.0f;
    return geometry;
}

}  // namespace

TEST(cCrossSectionGeometryTest, SizesTheImagesByTheDiagonalInDevicePixels) {
    struct sCase {
        unsigned width, height;
        float scale, viewWidth;
        unsigned diagonal;
        float mmPerPixel, mmPerDevicePixel;
    };
    // The last row separates the two scales: 200 mm over 800 pixels is 0.25 mm a pixel, and two
    // device pixels to each of those halve it to 0.125. The diagonal is taken in device pixels
    // too, 1000 x 2 = 2000.
    const sCase cases[] = {
        {300, 400, 1.5f, 300.0f, 750, 1.0f, 1.0f / 1.5f},  // 500 x 1.5
        {800, 5, 1.0f, 200.0f, 801, 0.25f, 0.25f},         // 800.016 rounded up
        {800, 600, 2.0f, 200.0f, 2000, 0.25f, 0.125f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.scale);
        cCrossSectionGeometry geometry;
        geometry.viewport = {c.width, c.height};
        geometry.pixelScale = c.scale;
        geometry.viewWidthMM = c.viewWidth;
        // Both sides equal the diagonal, so the square image still reaches the view's corners when
        // the plane is turned.
        EXPECT_EQ(geometry.getDiagonalPixels().width, c.diagonal);
        EXPECT_EQ(geometry.getDiagonalPixels().height, c.diagonal);
        EXPECT_FLOAT_EQ(geometry.mmPerPixel(), c.mmPerPixel);
        EXPECT_FLOAT_EQ(geometry.mmPerDevicePixel(), c.mmPerDevicePixel);
    }
}

// Pixel (150, 70) of a 200 x 100 view at 1 mm a pixel lies (50, 20) from the
// view centre; the mode mirrors those, the rotation -(pi/2) turns (u, v) into
// (v, -u), and the centre (3, -2) is subtracted.
TEST(cCrossSectionGeometryTest, MapsPixelsToThePlaneForEachFlipMode) {
    struct sCase {
        std::int32_t mode;
        float rotation;
        float x, y;
    };
    // Mode 2 mirrors nothing, 0 flips v, 1 flips both and 3 flips u. For mode 0 at a quarter turn,
    // (50, 20) becomes (50, -20), turns into (-20, -50), and less the centre gives (-23, -48).
    const sCase cases[] = {
        {2, 0.0f, 47.0f, 22.0f},              {2, kGeometryHalfPi, 17.0f, -48.0f},
        {0, kGeometryHalfPi, -23.0f, -48.0f}, {1, kGeometryHalfPi, -23.0f, 52.0f},
        {3, kGeometryHalfPi, 17.0f, 52.0f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", rotation " << c.rotation);
        cCrossSectionGeometry geometry;
        geometry.viewport = {200, 100};
        geometry.viewWidthMM = 200.0f;
        geometry.rotation = c.rotation;
        geometry.centre = {3.0f, -2.0f};
        geometry.axisFlipMode = c.mode;
        // The order of the steps shows in the result: taking the centre off before the turn would
        // give (22, -47) in the second case instead of (17, -48).
        const auto p = geometry.toPlanePosition(150.0f, 70.0f);
        EXPECT_NEAR(p.x, c.x, 1e-4f);
        EXPECT_NEAR(p.y, c.y, 1e-4f);
    }
}

// Handles 15 mm from the view edge inward to their centres; segments from
// the handles' inner edges to a gap of 4 mm (twice the thin line) about the
// crossing.
TEST(cCrossSectionGeometryTest, LaysTheLinesOutBetweenTheHandles) {
    struct sCase {
        const char* name;
        float rotation;
        float centreY;
        std::int32_t line;
        sPlaneLineLayout expected;
    };
    // In the first row the view edge is at 200, so the handle centre is at 185 and its inner edge
    // at 170. The segment from 4 to 170 then has half length 83 and centre 87. Beside the
    // crossing, the upper handle's inner edge is at -80, below the gap's end at 4, so that segment
    // shrinks to half length 0 at 4 instead of turning negative.
    const sCase cases[] = {
        {"line 0 across 400 mm", 0.0f, 0.0f, 0, {true, {-185.0f, 185.0f}, {83.0f, 83.0f}, {-87.0f, 87.0f}}},
        {"line 1 across 300 mm", 0.0f, 0.0f, 1, {true, {-135.0f, 135.0f}, {58.0f, 58.0f}, {-62.0f, 62.0f}}},
        // The view spans y -350 to -50 about its centre (0, -200).
        {"line 0 outside the view", 0.0f, 200.0f, 0, {}},
        {"line 1 beside the crossing", 0.0f, 200.0f, 1, {true, {-335.0f, -65.0f}, {158.0f, 0.0f}, {-162.0f, 4.0f}}},
        // Turned by 45 degrees the line leaves through the long sides, at
        // 150 / cos 45 = 212.13.
        {"line 0 turned", std::numbers::pi_v<float> / 4.0f, 0.0f, 0,
         {true, {-197.132f, 197.132f}, {89.066f, 89.066f}, {-93.066f, 93.066f}}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cCrossSectionGeometry geometry = geometry400x300();
        geometry.rotation = c.rotation;
        // The centre is subtracted when mapping to the plane, so a centre of y 200 puts plane y
        // -200 in the middle of the view.
        geometry.centre = {0.0f, c.centreY};
        const sPlaneLineLayout layout = geometry.layoutPlaneLine(c.line);
        ASSERT_EQ(layout.visible, c.expected.visible);
        // An invisible line has no positions to compare, so the loop ends at once for it.
        for (int k = 0; k < 2 && layout.visible; ++k) {
            EXPECT_NEAR(layout.handles[k], c.expected.handles[k], 1e-3f);
            EXPECT_NEAR(layout.segmentHalfLengths[k], c.expected.segmentHalfLengths[k], 1e-3f);
            EXPECT_NEAR(layout.segmentCentres[k], c.expected.segmentCentres[k], 1e-3f);
        }
    }
    cCrossSectionGeometry thin = geometry400x300();
    thin.handlesEnabled = false;
    EXPECT_FLOAT_EQ(thin.handleHalfExtents(0).y, 1.0f);
    EXPECT_FLOAT_EQ(geometry400x300().handleHalfExtents(0).y, 5.0f);
    EXPECT_FLOAT_EQ(geometry400x300().handleHalfExtents(1).y, 15.0f);
    EXPECT_FLOAT_EQ(geometry400x300().lineHalfThickness(), 1.0f);
}

// The handle of line 0 covers x 170 to 200 and y -5 to 5 on the right; the
// handle tolerance is 1 pixel, the line body's 5, and no body is taken
// within 50 pixels of the crossing.
TEST(cCrossSectionGeometryTest, HitsHandlesThenLineBodiesAwayFromTheCrossing) {
    struct sCase {
        const char* name;
        float x, y;  // pixels
        bool handles, lineDragging;
        std::int32_t line;
        CrossSectionAction kind;
    };
    const sCase cases[] = {
        {"handle of line 0", 385.0f, 150.0f, true, true, 0, CrossSectionAction::HandleDrag},
        {"within a pixel of the handle", 385.0f, 155.5f, true, true, 0, CrossSectionAction::HandleDrag},
        {"beyond the handle's pixel", 385.0f, 156.5f, true, true, 2, CrossSectionAction::None},
        {"handle of line 1", 200.0f, 285.0f, true, true, 1, CrossSectionAction::HandleDrag},
        {"body of line 0", 300.0f, 154.0f, true, true, 0, CrossSectionAction::LineDrag},
        {"beside the body of line 0", 300.0f, 156.0f, true, true, 2, CrossSectionAction::None},
        {"body of line 1", 203.0f, 250.0f, true, true, 1, CrossSectionAction::LineDrag},
        {"near the crossing", 240.0f, 150.0f, true, true, 2, CrossSectionAction::None},
        {"handle place without handles", 385.0f, 150.0f, false, true, 0, CrossSectionAction::LineDrag},
        {"body without line dragging", 300.0f, 154.0f, true, false, 2, CrossSectionAction::None},
        {"nothing enabled", 385.0f, 150.0f, false, false, 2, CrossSectionAction::None},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cCrossSectionGeometry geometry = geometry400x300();
        geometry.handlesEnabled = c.handles;
        // Handles are switched on the geometry, but line dragging is passed with each call, so the
        // two can be disabled independently.
        const auto hit = geometry.hitTestPlaneLines(geometry.toPlanePosition(c.x, c.y), c.lineDragging);
        EXPECT_EQ(hit.line, c.line);
        EXPECT_EQ(hit.kind, c.kind);
    }
}

TEST(cCrossSectionGeometryTest, OffersRotationOutsideTheCentralArea) {
    struct sCase {
        float x, y;
        bool inEdgeZone;
    };
    // The central area is 360 x 270 pixels about (200, 150).
    const sCase cases[] = {{10.0f, 150.0f, true},  {200.0f, 10.0f, true},   {200.0f, 150.0f, false},
                           {381.0f, 150.0f, true}, {379.0f, 150.0f, false}, {200.0f, 284.0f, false},
                           {200.0f, 286.0f, true}};
    const cCrossSectionGeometry geometry = geometry400x300();
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // Leaving the central area along one axis is enough. It spans x 20 to 380 and y 15 to 285,
        // so 381 is outside at mid-height, and 286 is outside at mid-width.
        EXPECT_EQ(geometry.isInEdgeZone(c.x, c.y), c.inEdgeZone);
    }
}

TEST(cCrossSectionGeometryTest, FramesTheViewWithBarsInsideItsEdges) {
    cCrossSectionGeometry geometry;
    geometry.viewport = {64, 48};
    struct sBar {
        float halfX, halfY, x, y;
    };
    // The side bars take the full height, and the other two run only from x 4 to 60 between them,
    // so no corner is covered twice. Positions count from the view's corner, and the order of the
    // bars is part of what is checked.
    const sBar expected[] = {{2, 24, 2, 24}, {2, 24, 62, 24}, {28, 2, 32, 2}, {28, 2, 32, 46}};
    const auto bars = geometry.frameBars();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(bars[k].halfExtents.x, expected[k].halfX);
        EXPECT_FLOAT_EQ(bars[k].halfExtents.y, expected[k].halfY);
        EXPECT_FLOAT_EQ(bars[k].centre.x, expected[k].x);
        EXPECT_FLOAT_EQ(bars[k].centre.y, expected[k].y);
    }
}

TEST(cCrossSectionGeometryTest, ZoomsWithinTheLimitsAtMostAFifthPerWheelTurn) {
    struct sCase {
        float width, amount, zoomed;
    };
    // The width is divided by 1 + 0.2 x amount, so a turn in and a turn out do not cancel: 200
    // becomes 166.7, then 208.3. The result is held between 20 and 1000: 990 / 0.8 = 1237.5 stops
    // at 1000, and 22 / 1.2 = 18.3 stops at 20.
    const sCase cases[] = {
        {200.0f, 3.0f, 200.0f / 1.2f},  // clamped to one turn: about 166.7
        {200.0f, -1.0f, 250.0f},        {200.0f, 0.5f, 200.0f / 1.1f},
        {990.0f, -1.0f, 1000.0f},       {1000.0f, -1.0f, 1000.0f},
        {22.0f, 1.0f, 20.0f},           {20.0f, 1.0f, 20.0f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " by " << c.amount);
        EXPECT_FLOAT_EQ(cCrossSectionGeometry::zoomedViewWidth(c.width, cCrossSectionGeometry::wheelZoomScale(c.amount)),
                        c.zoomed);
    }
}

// The wider of the region's width and its height at the viewport's aspect,
// with the frame's margin.
TEST(cCrossSectionGeometryTest, ShowsARegionWholeAtTheViewportsAspect) {
    struct sCase {
        unsigned w, h;
        float width, height, shown;
    };
    // At 4:3 a height of 185 needs a width of 246.7, more than the region's 150, so the height
    // decides and the margin makes it 259. In the 100 x 400 view it needs only 46.25, so the width
    // decides. A viewport with a zero side gives 0.
    const sCase cases[] = {
        {400, 300, 150.0f, 185.0f, 185.0f * 4.0f / 3.0f * 1.05f},
        {400, 300, 300.0f, 100.0f, 300.0f * 1.05f},
        {100, 400, 150.0f, 185.0f, 150.0f * 1.05f},
        {0, 300, 150.0f, 185.0f, 0.0f},
        {400, 0, 150.0f, 185.0f, 0.0f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        cCrossSectionGeometry geometry;
        geometry.viewport = {c.w, c.h};
        EXPECT_FLOAT_EQ(geometry.widthShowing(c.width, c.height), c.shown);
    }
}

TEST(cCrossSectionGeometryTest, GathersRotationStepsUntilTheyExceedTheStep) {
    cRotationStepSum sum;
    EXPECT_FALSE(sum.add(0.0004f).has_value());
    const auto first = sum.add(0.0004f);
    ASSERT_TRUE(first.has_value());
    EXPECT_FLOAT_EQ(*first, 0.0008f);
    // Handing out the gathered angle empties the sum. Were 0.0008 kept, the two negative steps
    // below would only bring it back to 0, and the second would return nothing. They also show
    // that the step is compared by magnitude.
    EXPECT_FLOAT_EQ(sum.get(), 0.0f);
    EXPECT_FALSE(sum.add(-0.0004f).has_value());
    EXPECT_TRUE(sum.add(-0.0004f).has_value());

    struct sCase {
        std::int32_t mode;
        float rotation;
    };
    // Mirroring one axis, as modes 0 and 3 do, reverses the sense of a turn. Mode 1 mirrors both,
    // which amounts to a half turn and keeps the sign.
    const sCase mirrored[] = {{0, -0.1f}, {1, 0.1f}, {2, 0.1f}, {3, -0.1f}};
    for (const sCase& c : mirrored) {
        cCrossSectionGeometry geometry;
        geometry.axisFlipMode = c.mode;
        EXPECT_FLOAT_EQ(geometry.orientedRotation(0.1f), c.rotation) << "mode " << c.mode;
    }
}

// A drag of (10, 5) pixels at 1 mm a pixel, mirrored as the camera mirrors;
// a pan moves the common point against the drag, turned with the view.
TEST(cCrossSectionGeometryTest, TurnsDragsIntoPlaneOffsets) {
    struct sCase {
        std::int32_t mode;
        float rotation;
        float dragX, dragY, panX, panY;
    };
    // The last row shows that only the pan follows the rotation: the drag stays (10, 5), while the
    // pan turns it into (5, -10) and negates that to (-5, 10).
    const sCase cases[] = {
        {2, 0.0f, 10.0f, 5.0f, -10.0f, -5.0f},
        {0, 0.0f, 10.0f, -5.0f, -10.0f, 5.0f},
        {1, 0.0f, -10.0f, -5.0f, 10.0f, 5.0f},
        {3, 0.0f, -10.0f, 5.0f, 10.0f, -5.0f},
        {2, kGeometryHalfPi, 10.0f, 5.0f, -5.0f, 10.0f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", rotation " << c.rotation);
        cCrossSectionGeometry geometry = geometry400x300();
        geometry.axisFlipMode = c.mode;
        geometry.rotation = c.rotation;
        const auto drag = geometry.dragOffset(10.0f, 5.0f);
        EXPECT_NEAR(drag.x, c.dragX, 1e-4f);
        EXPECT_NEAR(drag.y, c.dragY, 1e-4f);
        const auto pan = geometry.panOffset(10.0f, 5.0f);
        EXPECT_NEAR(pan.x, c.panX, 1e-4f);
        EXPECT_NEAR(pan.y, c.panY, 1e-4f);
    }
    // The centre turns by the positive angle, (x, y) to (-y, x), opposite to the turn that
    // toPlanePosition applies to pixels.
    const auto turned = cCrossSectionGeometry::rotatedCentre({2.0f, 1.0f}, kGeometryHalfPi);
    EXPECT_NEAR(turned.x, -1.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 2.0f, 1e-5f);
}
