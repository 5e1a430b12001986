#include "canvas/tests/CanvasTestSupport.h"

#include <cmath>

namespace {

using canvasTest::cTestSurface;
using canvasTest::device;
using canvasTest::expectSpans;
using canvasTest::Kind;
using canvasTest::rowAt;
using canvasTest::sSpan;
using zemMath::Color4;
using zemMath::Dimension2;
using zemMath::Rectangle;

// Every shape is drawn alone, antialiasing off, on a 64 x 64 surface, and
// its pixels along a row and a column through it are compared with the spans
// its own coordinates give under the canvas's arithmetic.
class cCanvasShapesTest : public canvasTest::cCanvasCaseTest {
protected:
    template <typename Draw>
    void drawOnly(Draw draw) {
        beginCanvas();
        canvas->setColor(Color4<float>(0, 0, 1, 1));
        draw(*canvas);
        canvas->endDraw();
    }
    bool gdiplus() const { return kind() == Kind::GDIPlus; }
    int row(double y) const { return rowAt(kind(), scale(), y); }
    // Canvas y of the centre of the pixel row.
    double centreY(int pixelRow) const {
        return (pixelRow + 0.5 - (gdiplus() ? 0.5 : 0.0)) / scale();
    }
    void expectRow(double y, const std::vector<sSpan>& spans) { expectSpans(surface, kind(), scale(), true, row(y), spans); }
    void expectColumn(double x, const std::vector<sSpan>& spans) {
        expectSpans(surface, kind(), scale(), false, row(x), spans);
    }
    // The half width of an ellipse at the canvas y of a pixel row.
    double halfWidth(double cy, double rx, double ry, int pixelRow) const {
        const double dy = (centreY(pixelRow) - cy) / ry;
        return dy >= 1.0 ? 0.0 : rx * std::sqrt(1.0 - dy * dy);
    }
};

TEST_P(cCanvasShapesTest, FillRectangleCoversItsArea) {
    drawOnly([](auto& c) { c.fillRectangle(4, 6, 20, 10); });
    expectRow(11, {{4, 24}});
    expectColumn(14, {{6, 16}});
}

TEST_P(cCanvasShapesTest, DrawRectangleKeepsItsOutlineWhereTheCanvasPutsIt) {
    drawOnly([](auto& c) { c.drawRectangle(4, 6, 20, 12, 2); });
    if (gdiplus()) {
        // A pen of 2 centred on (x, y, w - 2, h - 2).
        expectRow(12, {{3, 5}, {21, 23}});
        expectColumn(14, {{5, 7}, {15, 17}});
    } else {
        // A stroke of 2 centred on (x + 1, y + 1) to (x + w - 1, y + h - 1): inside the rectangle.
        expectRow(12, {{4, 6}, {22, 24}});
        expectColumn(14, {{6, 8}, {16, 18}});
    }
}

TEST_P(cCanvasShapesTest, LinesAreCentredOnTheirEndsWithFlatCaps) {
    drawOnly([](auto& c) {
        c.drawLine(2, 4, 10, 24, 10);
        c.drawLine(2, 30, 4, 30, 26);
    });
    expectRow(10, {{4, 24}, {29, 31}});
    expectColumn(14, {{9, 11}});
    expectColumn(30, {{4, 26}});
}

TEST_P(cCanvasShapesTest, TheWidthFormOfDrawLineKeepsItsWidth) {
    drawOnly([](auto& c) { c.drawLine(6, 4, 16, 28, 16); });
    expectColumn(16, {{13, 19}});
}

TEST_P(cCanvasShapesTest, FillEllipseCentresAsTheCanvasRounds) {
    drawOnly([](auto& c) { c.fillEllipse(4, 4, 23, 15); });
    // Direct2D rounds the centre up and the radii down; GDI+ inscribes.
    const double cx = gdiplus() ? 15.5 : 16.0;
    const double cy = gdiplus() ? 11.5 : 12.0;
    const double rx = gdiplus() ? 11.5 : 11.0;
    const double ry = gdiplus() ? 7.5 : 7.0;
    for (double y : {cy, cy - 4, cy + 5}) {
        const int pixelRow = row(y);
        const double half = halfWidth(cy, rx, ry, pixelRow);
        SCOPED_TRACE(pixelRow);
        expectSpans(surface, kind(), scale(), true, pixelRow, {{cx - half, cx + half}});
    }
    EXPECT_FALSE(surface.painted(static_cast<int>(device(kind(), scale(), 4)), static_cast<int>(device(kind(), scale(), 4))));
}

TEST_P(cCanvasShapesTest, DrawEllipseStrokesAroundItsRadii) {
    drawOnly([](auto& c) { c.drawEllipse(4, 4, 23, 15, 2); });
    // Direct2D shrinks the radii by floor(lineWidth / 2) before halving.
    const double cx = gdiplus() ? 15.5 : 16.0;
    const double cy = gdiplus() ? 11.5 : 12.0;
    const double rx = gdiplus() ? 11.5 : 11.0;
    const double ry = gdiplus() ? 7.5 : 7.0;
    const int pixelRow = row(cy);
    const double outer = halfWidth(cy, rx + 1, ry + 1, pixelRow);
    const double inner = halfWidth(cy, rx - 1, ry - 1, pixelRow);
    expectSpans(surface, kind(), scale(), true, pixelRow, {{cx - outer, cx - inner}, {cx + inner, cx + outer}});
}

TEST_P(cCanvasShapesTest, FillRoundedRectangleCutsItsCorners) {
    drawOnly([](auto& c) { c.fillRoundedRectangle(4, 6, 24, 14, 5); });
    // GDI+ fills its rounded path made for a 2-wide pen: shifted half a unit up and left.
    const double shift = gdiplus() ? 0.5 : 0.0;
    expectRow(13, {{4 - shift, 28 - shift}});
    expectColumn(16, {{6 - shift, 20 - shift}});
    const int corner = static_cast<int>(device(kind(), scale(), 4));
    EXPECT_FALSE(surface.painted(corner, static_cast<int>(device(kind(), scale(), 6))));
    EXPECT_TRUE(surface.painted(static_cast<int>(device(kind(), scale(), 6)), static_cast<int>(device(kind(), scale(), 13))));
}

TEST_P(cCanvasShapesTest, FillRoundedRectangleWithoutRadiusFillsItsPolygon) {
    drawOnly([](auto& c) { c.fillRoundedRectangle(4, 6, 20, 10, 0); });
    if (gdiplus()) {
        // With all radii 0 the path is its corner stubs: (x, y) to (x + w, y + h - 1).
        expectRow(10, {{4, 24}});
        expectColumn(14, {{6, 15}});
    } else {
        expectRow(10, {{4, 24}});
        expectColumn(14, {{6, 16}});
    }
}

TEST_P(cCanvasShapesTest, DrawRoundedRectangleKeepsItsOutlineInside) {
    drawOnly([](auto& c) { c.drawRoundedRectangle(4.0f, 6.0f, 24.0f, 14.0f, 2.0f, 5.0f); });
    if (gdiplus()) {
        // A pen aligned inside the path, which lies half a unit up and left.
        expectRow(13, {{3.5, 5.5}, {25.5, 27.5}});
        expectColumn(16, {{5.5, 7.5}, {17.5, 19.5}});
    } else {
        // A stroke centred on the rectangle shrunk by half the line width.
        expectRow(13, {{4, 6}, {26, 28}});
        expectColumn(16, {{6, 8}, {18, 20}});
    }
}

TEST_P(cCanvasShapesTest, FourRadiiRoundOnlyTheirCorners) {
    drawOnly([](auto& c) { c.drawRoundedRectangle(4, 6, 24, 14, 2, 0, 5, 0, 5, false); });
    const int right = static_cast<int>(device(kind(), scale(), 28)) - 1;
    const int top = static_cast<int>(device(kind(), scale(), 6));
    EXPECT_FALSE(surface.painted(right, top)) << "the top-right corner is rounded";
    if (gdiplus()) {
        // The straight edges run between the unshifted stubs of the sharp
        // corners and the arcs in boxes shifted by half a unit.
        auto along = [](double from, double to, double fromValue, double toValue, double at) {
            return fromValue + (toValue - fromValue) * (at - from) / (to - from);
        };
        const double topEdge = along(5, 22.5, 6, 5.5, 16);
        const double bottomEdge = along(28, 8.5, 19, 19.5, 16);
        expectColumn(16, {{topEdge, topEdge + 2}, {bottomEdge - 2, bottomEdge}});
    } else {
        // The stroke is centred on the path; the sharp corner is mitred.
        expectColumn(16, {{5, 7}, {19, 21}});
        EXPECT_TRUE(surface.painted(static_cast<int>(device(kind(), scale(), 4)), top));
    }
}

TEST_P(cCanvasShapesTest, RelativeRadiiAreFractionsOfTheHeightOnGdiplusOnly) {
    drawOnly([](auto& c) { c.drawRoundedRectangle(4, 6, 24, 14, 2, 0, 5.0f / 14.0f, 0, 0, true); });
    const int right = static_cast<int>(device(kind(), scale(), 28)) - 1;
    const int top = static_cast<int>(device(kind(), scale(), 6));
    // GDI+ turns 5/14 of 14 into 5; Direct2D uses 0.36 as it is: a sharp corner.
    EXPECT_EQ(surface.painted(right, top), !gdiplus());
}

TEST_P(cCanvasShapesTest, UpdateRectangleClipsInTargetPixels) {
    canvas = canvasTest::makeCanvas(kind(), Dimension2<int>(64, 64), false);
    canvas->setScale(scale());
    canvas->beginDraw(Rectangle<int>(10, 12, 20, 8), surface.context());
    canvas->setAntialiasing(false);
    canvas->setColor(Color4<float>(1, 0, 0, 1));
    canvas->fillRectangle(0, 0, 64, 64);
    canvas->endDraw();
    // Not scaled: the rectangle is in target pixels already.
    expectSpans(surface, Kind::D2D, 1.0f, true, 15, {{10, 30}});
    expectSpans(surface, Kind::D2D, 1.0f, false, 20, {{12, 20}});
}

TEST_P(cCanvasShapesTest, ZeroSizesAndZeroScaleDrawNothingAndBreakNothing) {
    beginCanvas();
    canvas->setColor(Color4<float>(1, 0, 0, 1));
    canvas->fillEllipse(10, 10, 0, 8);
    canvas->drawEllipse(10, 10, 8, 0, 2);
    canvas->fillRoundedRectangle(10.0f, 10.0f, 0.0f, 0.0f, 0.0f);
    canvas->drawRoundedRectangle(10, 10, 8, 8, 2, 0, 0, 0, 0, false);
    canvas->setScale(0.0f);
    canvas->fillRectangle(0, 0, 64, 64);
    canvas->pushClip(0, 0, 10, 10);
    canvas->popClip();
    canvas->setScale(scale());
    canvas->fillRectangle(20, 20, 4, 4);
    canvas->endDraw();
    EXPECT_FALSE(surface.painted(2, 2)) << "nothing is drawn at scale 0";
    EXPECT_TRUE(surface.painted(static_cast<int>(device(kind(), scale(), 21)), static_cast<int>(device(kind(), scale(), 21))))
        << "the canvas still draws once the scale is usable";

    // A later frame on the same canvas works as well.
    canvas->beginDraw(Rectangle<int>(0, 0, 0, 0), surface.context());
    canvas->setAntialiasing(false);
    canvas->fillRectangle(0, 0, 2, 2);
    EXPECT_NO_THROW(canvas->endDraw());
    EXPECT_TRUE(surface.painted(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Canvases, cCanvasShapesTest,
                         canvasTest::everyCanvasCase(), canvasTest::caseName);

}  // namespace
