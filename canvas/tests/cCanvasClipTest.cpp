/*
 * Pushes clips on both canvases at scales 1 and 2, paints through them and reads the surface back.
 * Expected positions are given in canvas units and turned into pixels through device, so one set
 * of numbers serves all four cases. Most tests paint, pop their clips, end the frame and only then
 * probe pixels. Where the two canvases behave differently, the test branches on kind() and pins
 * both behaviours.
 */
#include "canvas/tests/CanvasTestSupport.h"

#include "core/cExceptionBase.h"

namespace {

using canvasTest::cTestSurface;
using canvasTest::device;
using canvasTest::expectSpans;
using canvasTest::Kind;
using zemMath::Color4;
using zemMath::Dimension2;
using zemMath::Rectangle;

// SetUp leaves a frame open, so each test has to end it. At scale 2 the 64-pixel surface covers
// just 32 canvas units, which is why the shapes stay below 32. flood reaches from -2 to 38, so at
// scale 1 a clip beyond 38 would not be filled.
class cCanvasClipTest : public canvasTest::cCanvasCaseTest {
protected:
    void SetUp() override {
        beginCanvas();
        canvas->setColor(Color4<float>(0, 1, 0, 1));
    }
    // Truncation gives the pixel that holds the coordinate: at scale 2, 15 becomes 30 on Direct2D,
    // and 30.5 on GDI+ is cut to 30 as well.
    int pixel(double v) const { return static_cast<int>(device(kind(), scale(), v)); }
    // Paints everything the clip lets through.
    void flood() { canvas->fillRectangle(-2, -2, 40, 40); }
};

TEST_P(cCanvasClipTest, PushedClipsIntersectAndPopRestores) {
    canvas->pushClip(4, 4, 20, 20);
    canvas->pushClip(10, 2, 20, 10);
    int x = -1, y = -1, w = -1, h = -1;
    canvas->getClipBounds(x, y, w, h);
    // The clips span x 4 to 24 and 10 to 30, y 4 to 24 and 2 to 12. Their overlap is x 10 to 24
    // and y 4 to 12, hence 14 x 8.
    EXPECT_EQ(Rectangle<int>(x, y, w, h), Rectangle<int>(10, 4, 14, 8));
    flood();
    canvas->popClip();
    canvas->getClipBounds(x, y, w, h);
    EXPECT_EQ(Rectangle<int>(x, y, w, h), Rectangle<int>(4, 4, 20, 20));
    canvas->setColor(Color4<float>(1, 0, 0, 1));
    // The remaining clip ends at y 24, so this rectangle from 26 to 30 must leave no trace.
    canvas->fillRectangle(0, 26, 30, 4);  // outside the remaining clip
    canvas->popClip();
    canvas->endDraw();

    expectSpans(surface, kind(), scale(), true, pixel(8), {{10, 24}});
    expectSpans(surface, kind(), scale(), false, pixel(15), {{4, 12}});
    EXPECT_EQ(surface.alpha(pixel(5), pixel(28)), 0);
}

TEST_P(cCanvasClipTest, DisjointClipsLeaveNothing) {
    canvas->pushClip(0, 0, 10, 10);
    canvas->pushClip(20, 20, 5, 5);
    int x = -1, y = -1, w = -1, h = -1;
    canvas->getClipBounds(x, y, w, h);
    // An empty overlap is reported as four zeros, not as a negative size or as the -1 values set
    // above.
    EXPECT_EQ(Rectangle<int>(x, y, w, h), Rectangle<int>(0, 0, 0, 0));
    flood();
    canvas->popClip();
    canvas->popClip();
    canvas->endDraw();
    EXPECT_EQ(surface.paintedCount(), 0);
}

TEST_P(cCanvasClipTest, GeometryClipReplacesOnGdiplusAndIntersectsOnDirect2D) {
    const int square = canvas->addRectangleGeometry(20, 4, 10, 10, 0);
    canvas->pushClip(0, 0, 16, 16);
    canvas->pushGeometryClip(square);
    flood();
    canvas->popClip();
    // A geometry clip shares the stack with rectangle clips, so two pushes of different kinds need
    // two pops.
    canvas->popClip();
    canvas->clearGeometries();
    canvas->endDraw();
    // The square spans x 20 to 30 and the first clip ends at 16. Replacing the clip lets the
    // square be painted, while intersecting leaves nothing.
    if (kind() == Kind::GDIPlus) {
        EXPECT_TRUE(surface.painted(pixel(25), pixel(8)));
        EXPECT_FALSE(surface.painted(pixel(8), pixel(8))) << "the first clip no longer applies";
    } else {
        EXPECT_EQ(surface.paintedCount(), 0);
    }
}

TEST_P(cCanvasClipTest, GeometryClipsFollowTheirArea) {
    const int outer = canvas->addRectangleGeometry(4, 4, 24, 24, 0);
    const int hole = canvas->addRectangleGeometry(10, 10, 8, 8, 0);
    // The subtraction changes outer in place. Row 14 then crosses the hole from 10 to 18, which
    // splits 4 to 28 into two spans.
    canvas->subtractGeometry(outer, hole);
    canvas->pushGeometryClip(outer);
    flood();
    canvas->popClip();
    canvas->clearGeometries();
    canvas->endDraw();
    expectSpans(surface, kind(), scale(), true, pixel(14), {{4, 10}, {18, 28}});
}

TEST_P(cCanvasClipTest, PoppingAnEmptyStackFailsWithTheCanvasMessage) {
    try {
        canvas->popClip();
        FAIL() << "popClip on an empty stack must fail";
    } catch (const zemCore::cExceptionBase& error) {
        EXPECT_EQ(error.message.toStdString(),
                  kind() == Kind::D2D ? "Index outside of array bounds" : "Clipping region stack empty.");
    }
    // The failed pop must leave the frame intact, so ending it normally still works.
    canvas->endDraw();
}

TEST_P(cCanvasClipTest, EndingAFrameWithClipsPushedFails) {
    canvas->pushClip(0, 0, 10, 10);
    if (kind() == Kind::GDIPlus) {
        try {
            canvas->endDraw();
            FAIL() << "endDraw with a pushed clip must fail";
        } catch (const zemCore::cExceptionBase& error) {
            EXPECT_EQ(error.message.toStdString(), "Clipping region stack not empty.");
        }
        // On GDI+ the failed endDraw keeps the frame open and the clip pushed, so the caller can
        // pop and end again.
        canvas->popClip();
        EXPECT_NO_THROW(canvas->endDraw());
    } else {
        EXPECT_THROW(canvas->endDraw(), zemCore::cExceptionBase);
        // The frame is over all the same; the next one starts clean.
        canvas->beginDraw(Rectangle<int>(0, 0, 0, 0), surface.context());
        // This lies outside the 10 x 10 clip of the failed frame, so it is painted only if that
        // clip has not survived into the new one.
        canvas->fillRectangle(30, 30, 2, 2);
        EXPECT_NO_THROW(canvas->endDraw());
        EXPECT_TRUE(surface.painted(pixel(30.5), pixel(30.5)));
    }
}

INSTANTIATE_TEST_SUITE_P(Canvases, cCanvasClipTest,
                         canvasTest::everyCanvasCase(), canvasTest::caseName);

TEST(cCanvasClipBoundsTest, TheSharedBodyAndAnEmptyDirect2DStackReport) {
    cTestSurface surface;
    auto canvas = zemGraphics::cD2DGraphics2D::create(Dimension2<int>(64, 64), false);
    auto& windows = static_cast<zemGraphics::cWindowsGraphics2D&>(*canvas);
    windows.beginDraw(Rectangle<int>(0, 0, 0, 0), surface.context());
    // Four different values, none of them zero, show any output that gets written.
    int x = 7, y = 8, w = 9, h = 10;
    canvas->getClipBounds(x, y, w, h);
    EXPECT_EQ(Rectangle<int>(x, y, w, h), Rectangle<int>(7, 8, 9, 10)) << "no clip: outputs left alone";
    windows.endDraw();
}

}  // namespace
