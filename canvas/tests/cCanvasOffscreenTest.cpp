/*
 * Checks what a canvas keeps from frame to frame and what its offscreen output holds. Counters on
 * the concrete classes show when a target or bitmap is made anew, while comparisons of the two
 * kinds go through makeCanvas. Reading back follows a fixed order: beginDraw, drawing, endDraw,
 * then copyOffscreenOutputToImage, which gives the destination image its new size and format. The
 * misuse test breaks that order, or leaves out a context, and checks the resulting exceptions
 * through messageOf or EXPECT_THROW. The last test covers the process-wide device flush.
 */
#include "canvas/tests/CanvasTestSupport.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "core/cExceptionBase.h"

namespace {

using canvasTest::cTestSurface;
using canvasTest::Kind;
using zemGraphics::cD2DGraphics2D;
using zemGraphics::cGDIPlusGraphics2D;
using zemImaging::cImage;
using zemImaging::PixelFormat;
using zemMath::Color4;
using zemMath::Dimension2;
using zemMath::Rectangle;

// Turns a cExceptionBase into its text for EXPECT_EQ. A call that throws nothing yields a text
// matching none of the expected messages, so the failure explains itself; exceptions of other
// types pass through to the test framework.
std::string messageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const zemCore::cExceptionBase& error) {
        return error.message.toStdString();
    }
    return "(nothing thrown)";
}

// Starts at 1 x 1 in RGB, unlike the outputs copied here, so a changed size or format shows that a
// copy took place, and a width still 1 shows that it did not.
cImage emptyImage() { return cImage(Dimension2<unsigned>(1, 1), PixelFormat::RGB, 0, nullptr); }

TEST(cCanvasOffscreenTest, Direct2DReusesItsTargetWhileContextAndSizeStay) {
    cTestSurface first;
    cTestSurface second;
    cD2DGraphics2D canvas(Dimension2<int>(64, 64), false);
    // The second round repeats context and size, so both frames together count as one target.
    for (int frame = 0; frame < 2; ++frame) {
        canvas.beginDraw(Rectangle<int>(0, 0, 0, 0), first.context());
        canvas.endDraw();
    }
    EXPECT_EQ(canvas.targetsMade(), 1);
    canvas.setSize(Dimension2<int>(32, 32));
    canvas.beginDraw(Rectangle<int>(0, 0, 0, 0), first.context());
    canvas.endDraw();
    EXPECT_EQ(canvas.targetsMade(), 2);
    // The size is the same as in the last frame; the different context alone calls for the third
    // target.
    canvas.beginDraw(Rectangle<int>(0, 0, 0, 0), second.context());
    canvas.endDraw();
    EXPECT_EQ(canvas.targetsMade(), 3);
}

TEST(cCanvasOffscreenTest, GdiplusReusesItsBitmapUntilTheSizeChanges) {
    cGDIPlusGraphics2D canvas(Dimension2<int>(16, 16), true);
    for (int frame = 0; frame < 3; ++frame) {
        canvas.beginDraw(Rectangle<int>(0, 0, 0, 0));
        canvas.endDraw();
    }
    EXPECT_EQ(canvas.bitmapsMade(), 1);
    // The count is expected to rise with the next frame at the new size: three frames at 16 x 16
    // share one bitmap, and the frame at 8 x 8 makes the second.
    canvas.setSize(Dimension2<int>(8, 8));
    canvas.beginDraw(Rectangle<int>(0, 0, 0, 0));
    canvas.endDraw();
    EXPECT_EQ(canvas.bitmapsMade(), 2);
}

TEST(cCanvasOffscreenTest, AnOffscreenDirect2DCanvasLeavesAContextItDrewOnBefore) {
    cTestSurface window;
    cD2DGraphics2D canvas(Dimension2<int>(16, 16), true);
    canvas.beginDraw(Rectangle<int>(0, 0, 0, 0));
    canvas.endDraw();
    // This frame draws nothing, but it gives the canvas a context. The next frame passes none and
    // must return to the canvas's own bitmap instead of drawing on the window again.
    canvas.beginDraw(Rectangle<int>(0, 0, 0, 0), window.context());
    canvas.endDraw();
    canvas.beginDraw(Rectangle<int>(0, 0, 0, 0));
    canvas.setColor(Color4<float>(0, 1, 0, 1));
    canvas.fillRectangle(0, 0, 16, 16);
    canvas.endDraw();
    EXPECT_EQ(window.paintedCount(), 0) << "the frame without a context went to the window";
    cImage image = emptyImage();
    canvas.copyOffscreenOutputToImage(image);
    // Fatal on a mismatch, because the next check reads bytes that exist in the expected form
    // after a successful copy.
    ASSERT_EQ(image.width(), 16u);
    // Byte 1 of a blue-first pixel is green.
    EXPECT_EQ(image.data()[1], 255) << "the own bitmap holds the green";
}

TEST(cCanvasOffscreenTest, CopiesAreBlueFirstPremultipliedOnDirect2DAndStraightOnGdiplus) {
    for (Kind kind : {Kind::D2D, Kind::GDIPlus}) {
        SCOPED_TRACE(canvasTest::kindName(kind));
        auto canvas = canvasTest::makeCanvas(kind, Dimension2<int>(4, 2), true);
        canvas->beginDraw(Rectangle<int>(0, 0, 0, 0));
        canvas->setColor(Color4<float>(1, 0, 0, 0.5f));
        canvas->fillRectangle(0, 0, 4, 2);
        canvas->endDraw();
        cImage image = emptyImage();
        canvas->copyOffscreenOutputToImage(image);
        EXPECT_EQ(image.pixelFormat(), PixelFormat::BGRA);
        EXPECT_EQ(image.dimensions(), Dimension2<int>(4, 2));
        // Skips one row and then one pixel of four bytes, which lands on column 1 of row 1. Going
        // by rowBytes keeps this right if rows are padded.
        const std::uint8_t* pixel = image.data() + image.rowBytes() + 4;
        EXPECT_EQ(pixel[0], 0);
        EXPECT_EQ(pixel[1], 0);
        // Red 255 at alpha 0.5 is stored as about 128 when premultiplied, and stays 255 when
        // straight.
        EXPECT_NEAR(pixel[2], kind == Kind::D2D ? 128 : 255, 1);
        EXPECT_NEAR(pixel[3], 127, 1);
    }
}

TEST(cCanvasOffscreenTest, ClearingToTransparencyDiffersAsTheCanvasesDo) {
    for (Kind kind : {Kind::D2D, Kind::GDIPlus}) {
        SCOPED_TRACE(canvasTest::kindName(kind));
        auto canvas = canvasTest::makeCanvas(kind, Dimension2<int>(2, 2), true);
        canvas->beginDraw(Rectangle<int>(0, 0, 0, 0));
        canvas->setColor(Color4<float>(1, 0, 0, 1));
        // Lays down opaque red first, so the second clear must replace pixels: blending a colour
        // of alpha 0 over them would leave the red standing.
        canvas->clear();
        canvas->setColor(Color4<float>(1, 0, 0, 0));
        canvas->clear();
        canvas->endDraw();
        cImage image = emptyImage();
        canvas->copyOffscreenOutputToImage(image);
        // GDI+ clears to transparent white, Direct2D to all zeros.
        const int colour = kind == Kind::GDIPlus ? 255 : 0;
        EXPECT_EQ(image.data()[0], colour);
        EXPECT_EQ(image.data()[2], colour);
        EXPECT_EQ(image.data()[3], 0);
    }
}

TEST(cCanvasOffscreenTest, GdiplusCopiesOnlyTheUpdateRectangleIntoTheContext) {
    cTestSurface window;
    cGDIPlusGraphics2D canvas(Dimension2<int>(64, 64), true);
    canvas.beginDraw(Rectangle<int>(0, 0, 0, 0), window.context());
    canvas.setColor(Color4<float>(0, 0, 1, 1));
    canvas.fillRectangle(0, 0, 64, 64);
    canvas.endDraw();
    EXPECT_EQ(window.paintedCount(), 0) << "an empty update rectangle copies nothing";

    // The rectangle is x, y, width, height: 10 x 8 gives the 80 pixels, columns 4 to 13 and rows 6
    // to 13. So (13, 13) is the last one inside and (14, 13) the first beyond the right edge,
    // although the fill covers the whole canvas.
    canvas.beginDraw(Rectangle<int>(4, 6, 10, 8), window.context());
    canvas.fillRectangle(0, 0, 64, 64);
    canvas.endDraw();
    EXPECT_EQ(window.paintedCount(), 80);
    EXPECT_TRUE(window.painted(4, 6));
    EXPECT_TRUE(window.painted(13, 13));
    EXPECT_FALSE(window.painted(14, 13));
}

TEST(cCanvasOffscreenTest, MisusesFailWithTheCanvasesMessages) {
    cTestSurface window;
    // Shared by the failing copies below; its width is checked later to show that none of them
    // changed it.
    cImage image = emptyImage();
    EXPECT_EQ(messageOf([&] { cD2DGraphics2D(Dimension2<int>(8, 8), false).beginDraw(Rectangle<int>(0, 0, 0, 0)); }),
              "cD2DGraphics2D::beginDraw: Context must be specified when offscreen buffer not used.");
    EXPECT_EQ(messageOf([&] { cGDIPlusGraphics2D(Dimension2<int>(8, 8), false).beginDraw(Rectangle<int>(0, 0, 0, 0)); }),
              "cGDIPlusGraphics2D::beginDraw: Context must be specified when offscreen buffer not used.");
    // HRESULT 80004003 is E_POINTER. This canvas is set up for offscreen output but has not drawn
    // a frame yet.
    EXPECT_EQ(messageOf([&] { cD2DGraphics2D(Dimension2<int>(8, 8), true).copyOffscreenOutputToImage(image); }),
              "HRESULT = 80004003");
    EXPECT_EQ(messageOf([&] { cGDIPlusGraphics2D(Dimension2<int>(8, 8), false).copyOffscreenOutputToImage(image); }),
              "copyOffscreenOutputToImage can be called only when cGDIPlusGraphics2D is constructed for offscreen "
              "output.");
    // Unguarded in the original: errors here, not reads of a missing bitmap.
    EXPECT_THROW(cGDIPlusGraphics2D(Dimension2<int>(8, 8), true).copyOffscreenOutputToImage(image),
                 zemCore::cExceptionBase);
    for (Kind kind : {Kind::D2D, Kind::GDIPlus}) {
        SCOPED_TRACE(canvasTest::kindName(kind));
        auto canvas = canvasTest::makeCanvas(kind, Dimension2<int>(8, 8), true);
        canvas->beginDraw(Rectangle<int>(0, 0, 0, 0));
        canvas->endDraw();
        // The finished frame was 8 x 8. After a size change the copy is refused until a frame has
        // been drawn at the new size.
        canvas->setSize(Dimension2<int>(16, 16));
        EXPECT_THROW(canvas->copyOffscreenOutputToImage(image), zemCore::cExceptionBase);
        EXPECT_EQ(image.width(), 1u) << "the image is left alone";
    }
    // Without a beginDraw there is nothing to draw on, so even a plain fill must throw.
    cD2DGraphics2D drawing(Dimension2<int>(8, 8), false);
    EXPECT_THROW(drawing.fillRectangle(0, 0, 1, 1), zemCore::cExceptionBase) << "no target before the first frame";
}

TEST(cCanvasOffscreenTest, FlushingTheDeviceWaitsForTheRenderer) {
    EXPECT_NO_THROW(zemGraphics::flushDefaultDeviceContext());
    int flushes = 0;
    // The function is kept outside this test's scope and refers to the local counter, so it has to
    // be removed before the test returns.
    zemGraphics::setDefaultDeviceFlush([&] { ++flushes; });
    zemGraphics::flushDefaultDeviceContext();
    zemGraphics::setDefaultDeviceFlush(nullptr);
    // With the function removed, flushing calls nothing and the count stays at 1.
    zemGraphics::flushDefaultDeviceContext();
    EXPECT_EQ(flushes, 1);
}

}  // namespace
