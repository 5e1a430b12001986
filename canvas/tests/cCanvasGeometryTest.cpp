/*
 * Builds geometries by index, combines or replaces them, and checks the result by its bounds and
 * by the number of pixels it fills. Areas are compared in canvas units, or scaled up by the square
 * of the scale, so the same figures hold for all four cases. Indices count up from 0 until
 * clearGeometries, and several tests depend on that numbering. The canvases differ in corner
 * rounding, in how long geometries live and in how they treat a bad index, so those tests branch
 * on kind().
 */
#include "canvas/tests/CanvasTestSupport.h"

#include "core/cExceptionBase.h"

#include <cmath>
#include <numbers>

namespace {

using canvasTest::cTestSurface;
using canvasTest::Kind;
using zemMath::Color4;
using zemMath::Dimension2;
using zemMath::Rectangle;

// The fixture's surface is not wiped between fills, so a test that counts pixels on it may paint
// only one shape.
class cCanvasGeometryTest : public canvasTest::cCanvasCaseTest {
protected:
    void SetUp() override {
        beginCanvas();
        canvas->setColor(Color4<float>(1, 1, 0, 1));
    }
    // Fills the geometry alone and counts its pixels in canvas units squared.
    double filledArea(int index) {
        // This ends the frame as well, so a test can call it once and as its last step. At scale 2
        // a 10 x 10 square fills 400 pixels, and 400 / 4 gives 100 again.
        canvas->fillGeometry(index);
        canvas->clearGeometries();
        canvas->endDraw();
        return surface.paintedCount() / (scale() * scale());
    }
};

struct sBooleanCase {
    const char* name;
    // The geometry at the first index takes the result, and the one at the second is only read.
    void (zemGraphics::cGraphics2D::*operation)(int, int);
    // Each square has area 256 and they share 64: unite gives 256 + 256 - 64 = 448, subtract 256 -
    // 64 = 192.
    double area;  // of (2, 2, 16, 16) and (10, 10, 16, 16), overlapping 8 x 8
    // Subtracting cuts away one corner only, so the bounds of the first square stay as they were.
    Rectangle<int> bounds;
};

TEST_P(cCanvasGeometryTest, BooleansGiveTheExpectedAreasAndLeaveTheOtherAlone) {
    const sBooleanCase cases[] = {
        {"unite", &zemGraphics::cGraphics2D::uniteGeometry, 448, {2, 2, 24, 24}},
        {"intersect", &zemGraphics::cGraphics2D::intersectGeometry, 64, {10, 10, 8, 8}},
        {"subtract", &zemGraphics::cGraphics2D::subtractGeometry, 192, {2, 2, 16, 16}},
    };
    for (const sBooleanCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A new surface and canvas for each case keep pixels from adding up and start the indices
        // at 0. No colour is set on this canvas, so the count relies on its initial colour being
        // opaque enough to count as painted.
        cTestSurface own;
        beginCanvas(Dimension2<int>(64, 64), own);
        const int first = canvas->addRectangleGeometry(2, 2, 16, 16, 0);
        const int second = canvas->addRectangleGeometry(10, 10, 16, 16, 0);
        ((*canvas).*test.operation)(first, second);
        EXPECT_EQ(canvas->geometryBounds(first), test.bounds);
        EXPECT_EQ(canvas->geometryBounds(second), Rectangle<int>(10, 10, 16, 16));
        canvas->fillGeometry(first);
        canvas->clearGeometries();
        canvas->endDraw();
        EXPECT_EQ(own.paintedCount(), test.area * scale() * scale());
    }
}

TEST_P(cCanvasGeometryTest, RoundedGeometriesAreRoundOnDirect2DOnly) {
    const int rounded = canvas->addRectangleGeometry(4, 4, 20, 20, 5);
    const double area = filledArea(rounded);
    if (kind() == Kind::D2D) {
        // A corner of radius r takes (4 - pi) r^2 / 4 off the square.
        EXPECT_NEAR(area, 400 - (4 - std::numbers::pi) * 25, 6);
    } else {
        // GDI+ ignores the radius and fills the full 20 x 20 square.
        EXPECT_EQ(area, 400);
    }
}

TEST_P(cCanvasGeometryTest, DuplicatesAndReplacementsAreIndependent) {
    const int original = canvas->addRectangleGeometry(0, 0, 10, 10, 0);
    const int copy = canvas->duplicateGeometry(original);
    EXPECT_EQ(copy, 1);
    // Changing the original after the copy was made shows that the two share no shape: the copy
    // keeps its 10 x 10 area.
    canvas->setRectangleGeometry(original, 2, 3, 4, 5);
    EXPECT_EQ(canvas->geometryBounds(original), Rectangle<int>(2, 3, 4, 5));
    EXPECT_EQ(canvas->geometryBounds(copy), Rectangle<int>(0, 0, 10, 10));
    EXPECT_EQ(filledArea(copy), 100);
}

TEST_P(cCanvasGeometryTest, IndicesStartAgainAfterClearing) {
    canvas->addRectangleGeometry(0, 0, 10, 10, 0);
    canvas->clearGeometries();
    EXPECT_EQ(canvas->addRectangleGeometry(0, 0, 10, 10, 0), 0);
    EXPECT_EQ(canvas->addRectangleGeometry(0, 0, 10, 10, 0), 1);
    canvas->endDraw();

    // Direct2D keeps geometries over frames; GDI+ clears them at endDraw.
    canvas->beginDraw(Rectangle<int>(0, 0, 0, 0), surface.context());
    // Two geometries were left when the frame ended, so Direct2D continues with index 2 and GDI+
    // starts over at 0.
    EXPECT_EQ(canvas->addRectangleGeometry(0, 0, 1, 1, 0), kind() == Kind::D2D ? 2 : 0);
    canvas->clearGeometries();
    canvas->endDraw();
}

TEST_P(cCanvasGeometryTest, BadIndicesFailOrAreIgnoredAsTheCanvasSays) {
    // Valid indices are now 0 to 2, which makes 3 the first one past the end.
    for (int i = 0; i < 3; ++i) canvas->addRectangleGeometry(0, 0, 4, 4, 0);
    if (kind() == Kind::D2D) {
        for (int bad : {5, -1}) {
            SCOPED_TRACE(bad);
            try {
                canvas->duplicateGeometry(bad);
                FAIL();
            } catch (const zemCore::cExceptionBase& error) {
                EXPECT_EQ(error.message.toStdString(), "Index outside of array bounds");
            }
            EXPECT_THROW(canvas->uniteGeometry(0, bad), zemCore::cExceptionBase);
            EXPECT_THROW(canvas->geometryBounds(bad), zemCore::cExceptionBase);
        }
    } else {
        EXPECT_EQ(canvas->duplicateGeometry(-1), -1);
        EXPECT_EQ(canvas->duplicateGeometry(3), -1);
        // GDI+ skips a union with an unknown index without an error, and the bounds check below
        // shows that geometry 0 was not touched.
        canvas->uniteGeometry(0, 7);
        canvas->fillGeometry(9);
        EXPECT_EQ(canvas->geometryBounds(0), Rectangle<int>(0, 0, 4, 4));
        // Unguarded in the original; an error here, not a read past the list.
        EXPECT_THROW(canvas->geometryBounds(3), zemCore::cExceptionBase);
        EXPECT_THROW(canvas->geometryBounds(-1), zemCore::cExceptionBase);
    }
    EXPECT_EQ(canvas->addRectangleGeometry(0, 0, 1, 1, 0), 3) << "nothing was added by the failed calls";
    canvas->clearGeometries();
    canvas->endDraw();
}

INSTANTIATE_TEST_SUITE_P(Canvases, cCanvasGeometryTest,
                         canvasTest::everyCanvasCase(), canvasTest::caseName);

}  // namespace
