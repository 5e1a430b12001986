/*
 * Checks the overlay renderer in two ways. The table of cases runs one short drawing lambda each
 * against a canvas that writes its calls down as strings, with origin, opacity and colour set
 * beforehand, and compares the whole list in order. Two further tests use the same recording
 * canvas for default state, queries and text. The last three draw on a real 64 by 64 offscreen
 * canvas and read alpha back, because what a clip cuts away shows in pixels and not in a list of
 * calls.
 */
#include "ui/overlay/cOverlayControlRenderer.h"

#include "ui/testing/RecordingGraphics2D.h"

#include "canvas/cD2DGraphics2D.h"
#include "canvas/cTextRegion.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using zemMath::Rectangle;
using zemUI::cOverlayControlRenderer;
using zemUITest::cRecordingGraphics2D;
using RendererCalls = std::vector<std::string>;

// One row of the table. The expected list is compared as a whole, so an extra, missing or
// reordered canvas call fails the case, and so does a setColor where none is listed.
struct sRendererCase {
    const char* what;
    std::function<void(cOverlayControlRenderer&)> call;
    RendererCalls expected;
};

const zemImaging::cImage& rendererTestImage() {
    // Built once, at the first call, and shared by the image cases. The lambdas pass it by
    // reference, so it has to outlive each of them.
    static const zemImaging::cImage image(zemMath::Dimension2<unsigned>(32, 16), zemImaging::PixelFormat::BGRA, 0,
                                          nullptr);
    return image;
}

// Every case draws with the origin at (10, 20), opacity 0.5 and the colour
// (1, 0, 0, 0.8): shapes get alpha 0.4, images opacity 0.4.
const sRendererCase kRendererCases[] = {
    {"float line: origin added in float, then truncated toward zero",
     [](auto& r) { r.drawLine(2.7f, 1.5f, -20.5f, 3.9f, 4.2f); },
     {"setColor 1 0 0 0.4", "drawLine 2 11 0 13 24"}},
    {"float line without width: truncated first, then one unit wide",
     [](auto& r) { r.drawLine(-0.5f, 1.5f, 3.9f, -20.5f); },
     {"setColor 1 0 0 0.4", "drawLine 1 10 21 13 0"}},
    {"int lines", [](auto& r) { r.drawLine(3, 1, 2, 3, 4); r.drawLine(1, 2, 3, 4); },
     {"setColor 1 0 0 0.4", "drawLine 3 11 22 13 24", "setColor 1 0 0 0.4", "drawLine 1 11 22 13 24"}},
    {"float outline, relative radius: height x radius",
     [](auto& r) { r.drawRoundedRectangle(1.5f, 2.5f, 30.0f, 20.0f, 2.0f, 0.5f, true); },
     {"setColor 1 0 0 0.4", "drawRoundedRectangleF 11.5 22.5 30 20 2 10"}},
    {"float outline, radius 0 and below: an int rectangle, truncated toward zero",
     [](auto& r) {
         // x is -10.5 + 10 = -0.5, which truncates to 0 where rounding down would give -1. Width
         // 30.7, height 20.2 and stroke 2.9 lose their fractions in the same way.
         r.drawRoundedRectangle(-10.5f, 2.5f, 30.7f, 20.2f, 2.9f, 0.0f, false);
         r.drawRoundedRectangle(Rectangle<float>(1.5f, 2.5f, 30, 20), 1.0f, -3.0f, false);
     },
     {"setColor 1 0 0 0.4", "drawRectangle 0 22 30 20 2", "setColor 1 0 0 0.4", "drawRectangle 11 22 30 20 1"}},
    {"int outline: radius truncated to int",
     [](auto& r) {
         // 0.49 of the height 20 is 9.8, passed on as 9. The next call gives its radius directly,
         // so 2.7 becomes 2 without the height entering into it.
         r.drawRoundedRectangle(1, 2, 30, 20, 2, 0.49f, true);
         r.drawRoundedRectangle(Rectangle<int>(1, 2, 30, 20), 2, 2.7f, false);
         r.drawRoundedRectangle(1, 2, 30, 20, 2, 0.0f, false);
     },
     {"setColor 1 0 0 0.4", "drawRoundedRectangleI 11 22 30 20 2 9", "setColor 1 0 0 0.4",
      "drawRoundedRectangleI 11 22 30 20 2 2", "setColor 1 0 0 0.4", "drawRectangle 11 22 30 20 2"}},
    {"float fills",
     [](auto& r) {
         r.fillRoundedRectangle(1.5f, 2.5f, 30.0f, 20.0f, 3.0f, false);
         // A radius of -1 selects the plain int rectangle even though the flag asks for a relative
         // one, so no negative product reaches the canvas.
         r.fillRoundedRectangle(Rectangle<float>(-10.5f, 2.5f, 30.9f, 20.9f), -1.0f, true);
     },
     {"setColor 1 0 0 0.4", "fillRoundedRectangleF 11.5 22.5 30 20 3", "setColor 1 0 0 0.4",
      "fillRectangle 0 22 30 20"}},
    {"int fills",
     [](auto& r) {
         r.fillRoundedRectangle(1, 2, 30, 20, 0.25f, true);
         r.fillRoundedRectangle(Rectangle<int>(1, 2, 30, 20), 0.0f, true);
     },
     {"setColor 1 0 0 0.4", "fillRoundedRectangleI 11 22 30 20 5", "setColor 1 0 0 0.4",
      "fillRectangle 11 22 30 20"}},
    {"four corners: relative radii, not the stroke, times the height",
     [](auto& r) { r.drawRoundedRectangleCorners(1, 2, 30, 20, 2, 0.1f, 0.2f, 0.3f, 0.4f, true); },
     {"setColor 1 0 0 0.4", "drawRoundedRectangleCorners 11 22 30 20 2 2 4 6 8 0"}},
    {"ellipses: the fill one unit narrower and lower",
     [](auto& r) {
         r.drawEllipse(0, 0, 10, 10, 1);
         r.fillEllipse(0, 0, 10, 10);
         // The x of 10.5 keeps its half, so the float form is not truncated, yet it loses the same
         // one unit in width and height as the int form.
         r.fillEllipse(Rectangle<float>(0.5f, 0, 10, 10));
     },
     {"setColor 1 0 0 0.4", "drawEllipse 10 20 10 10 1", "setColor 1 0 0 0.4", "fillEllipse 10 20 9 9",
      "setColor 1 0 0 0.4", "fillEllipse 10.5 20 9 9"}},
    {"images take alpha x opacity and set no colour",
     [](auto& r) {
         r.drawImage(rendererTestImage(), 1, 2);
         // Only the destination moves with the origin, from (1, 2) to (11, 22). The source
         // rectangle is in image pixels and arrives unchanged.
         r.drawImage(rendererTestImage(), Rectangle<int>(1, 2, 5, 6), Rectangle<int>(0, 0, 8, 8));
         r.drawImageAt(rendererTestImage(), 1, 2, 99, 99, 3.0f, 7, 7);
     },
     {"drawImage 32 16 11 22 32 16 0.4", "drawImageSource 32 16 11 22 5 6 0 0 8 8 0.4",
      "drawImagePlaced 32 16 11 22 1 0.4"}},
    {"clips ignore the origin; any radius but 0 is a truncated geometry",
     [](auto& r) {
         r.pushClip(5, 6, 30, 40, 0.0f, true);
         // The relative radius is taken from the clip's height: 0.25 x 40 = 10. A rounded clip
         // needs two canvas calls, one that makes the geometry and one that pushes it by its
         // number.
         r.pushClip(Rectangle<int>(5, 6, 30, 40), 0.25f, true);
         r.pushClip(5, 6, 30, 40, -2.7f, false);
         // The choice is made on the radius as given: 0.9 is not 0, so this still becomes a
         // geometry, although its radius is 0 once truncated.
         r.pushClip(5, 6, 30, 40, 0.9f, false);
         r.popClip();
     },
     {"pushClip 5 6 30 40", "addRectangleGeometry 5 6 30 40 10", "pushGeometryClip 0",
      "addRectangleGeometry 5 6 30 40 -2", "pushGeometryClip 1", "addRectangleGeometry 5 6 30 40 0",
      "pushGeometryClip 2", "popClip"}},
    {"geometries take the origin",
     [](auto& r) {
         const unsigned a = r.createRectGeometry(1, 2, 3, 4);
         // The recording canvas numbers geometries from 0, so a is 0 and the copy is 1. The calls
         // below can therefore be told apart by their operands.
         const unsigned b = r.copyGeometry(a);
         r.setGeometryRect(b, 1, 2, 3, 4);
         r.subtractGeometry(a, b);
         r.intersectGeometry(a, b);
         r.unionGeometry(a, b);
         r.pushGeometryClip(a);
         r.releaseGeometries();
     },
     {"addRectangleGeometry 11 22 3 4 0", "duplicateGeometry 0", "setRectangleGeometry 1 11 22 3 4",
      "subtractGeometry 0 1", "intersectGeometry 0 1", "uniteGeometry 0 1", "pushGeometryClip 0",
      "clearGeometries"}},
    {"clear in the colour", [](auto& r) { r.clear(); }, {"setColor 1 0 0 0.4", "clear"}},
};

class cOverlayControlRendererCallTest : public testing::TestWithParam<sRendererCase> {};

TEST_P(cOverlayControlRendererCallTest, MakesTheCanvasCalls) {
    auto canvas = std::make_shared<cRecordingGraphics2D>();
    std::shared_ptr<cOverlayControlRenderer> renderer = cOverlayControlRenderer::create(canvas);
    renderer->origin = {10, 20};
    renderer->opacity = 0.5f;
    // The alpha of 0.8 is multiplied by the opacity of 0.5, which gives the 0.4 seen in the
    // expected lists.
    renderer->color = {1, 0, 0, 0.8f};
    GetParam().call(*renderer);
    EXPECT_EQ(canvas->calls, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, cOverlayControlRendererCallTest, testing::ValuesIn(kRendererCases),
                         [](const testing::TestParamInfo<sRendererCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the descriptions, with their spaces and colons, cannot
                             // serve. The number is the position in the table, and a case inserted
                             // in the middle renumbers those after it.
                             return "case" + std::to_string(info.index);
                         });

TEST(cOverlayControlRendererTest, StartsEmptyAndForwardsQuestions) {
    auto canvas = std::make_shared<cRecordingGraphics2D>();
    canvas->setScale(2.0f);
    cOverlayControlRenderer renderer(canvas);
    EXPECT_TRUE(renderer.dirtyBounds.isEmpty());
    EXPECT_EQ(renderer.color, zemMath::Color4<float>(1, 1, 1, 1));
    EXPECT_EQ(renderer.opacity, 1.0f);
    EXPECT_EQ(renderer.origin, zemMath::Point2<int>(0, 0));
    EXPECT_EQ(renderer.getScale(), 2.0f);
    EXPECT_EQ(renderer.getGraphics(), canvas);

    renderer.origin = {10, 20};
    // Starting from -1 makes an untouched output visible; with 0 it could be mistaken for an empty
    // clip rectangle.
    int x = -1, y = -1, w = -1, h = -1;
    renderer.getClipRect(x, y, w, h);
    EXPECT_EQ(Rectangle<int>(x, y, w, h), Rectangle<int>(-1, -1, -1, -1)) << "no clip: left as it was";
    canvas->clipBounds = {3, 4, 5, 6};
    renderer.getClipRect(x, y, w, h);
    EXPECT_EQ(Rectangle<int>(x, y, w, h), Rectangle<int>(3, 4, 5, 6)) << "canvas coordinates";
    // The canvas answers in its own coordinates and the renderer takes the origin off again: 15 -
    // 10 = 5 and 25 - 20 = 5. The clip rectangle above gets no such conversion.
    canvas->geometryRectangle = {15, 25, 5, 5};
    EXPECT_EQ(renderer.getGeometryBounds(0), Rectangle<int>(5, 5, 5, 5)) << "local coordinates";
}

TEST(cOverlayControlRendererTest, DrawsTextThroughACopy) {
    auto canvas = std::make_shared<cRecordingGraphics2D>();
    cOverlayControlRenderer renderer(canvas);
    renderer.origin = {10, 20};
    renderer.opacity = 0.5f;
    zemGraphics::cTextRegion region;
    region.setText("ab");
    region.setBounds({1, 2, 30, 10}, true);
    region.setTextColor({0, 0, 1, 0.6f});
    renderer.drawText(region);
    // The region's own colour is used, its alpha scaled by the opacity: 0.6 x 0.5 = 0.3. The
    // position is shifted by the origin, and the checks that follow show that the caller's region
    // kept its bounds, its fixed size and its colour.
    EXPECT_EQ(canvas->take(), RendererCalls{"drawTextRegion ab 11 22 30 10 0 0 0 1 0.3"});
    EXPECT_EQ(region.bounds(), Rectangle<int>(1, 2, 30, 10));
    EXPECT_TRUE(region.fixedSize());
    EXPECT_EQ(region.textColor(), zemMath::Color4<float>(0, 0, 1, 0.6f));

    zemGraphics::cTextRegion unplaced;
    unplaced.setText("ab");
    EXPECT_EQ(renderer.measureText(unplaced), zemMath::Dimension2<float>(40, 20));
    EXPECT_EQ(renderer.getTextSize(unplaced), zemMath::Dimension2<int>(40, 20)) << "measured, then framed";
    EXPECT_EQ(renderer.getTextSize(region), zemMath::Dimension2<int>(30, 10)) << "framed in its bounds";
    // The 99 is there to be replaced. Were the offsets appended, it would still lead the list. Two
    // characters give three offsets, one before each and one after the last.
    std::vector<float> offsets{99};
    EXPECT_EQ(&renderer.getCaretOffsets(offsets, region), &offsets);
    EXPECT_EQ(offsets, (std::vector<float>{0, 10, 20}));
    std::vector<Rectangle<float>> boxes;
    EXPECT_EQ(renderer.getLineRects(boxes, region).size(), 2u);
}

// Pixels of the offscreen canvas after drawing through a renderer over it.
class cRenderedPixels {
public:
    // All the work happens here, so a constructed object already holds the finished picture. The
    // copy comes after endDraw, when the drawing is complete.
    explicit cRenderedPixels(const std::function<void(cOverlayControlRenderer&)>& draw) {
        auto canvas = zemGraphics::cD2DGraphics2D::create({64, 64}, true);
        cOverlayControlRenderer renderer(canvas);
        canvas->beginDraw({0, 0, 64, 64});
        draw(renderer);
        canvas->endDraw();
        canvas->copyOffscreenOutputToImage(mImage);
    }
    // Nothing checks the range, so x and y must lie in 0..63. The result is an int so that a
    // failed comparison prints a number and not a character.
    int alpha(int x, int y) const {
        // Rows are found through rowBytes, which may be larger than 64 x 4. Within a BGRA pixel
        // the alpha is the fourth byte, hence the + 3.
        return mImage.data()[static_cast<std::size_t>(y) * mImage.rowBytes() + static_cast<std::size_t>(x) * 4 + 3];
    }

private:
    zemImaging::cImage mImage{zemImaging::RowOrder::TopDown, {64, 64}, zemImaging::PixelFormat::BGRA, 0};
};

// Covers the canvas only while the origin is (0, 0), since the rectangle is given in local
// coordinates. With full opacity, alpha is then 255 wherever the clip lets the fill through and 0
// elsewhere.
void fillWholeCanvas(cOverlayControlRenderer& renderer) {
    renderer.color = {1, 1, 1, 1};
    renderer.fillRoundedRectangle(0, 0, 64, 64, 0.0f, false);
}

TEST(cOverlayControlRendererTest, ARoundedClipCutsTheCorners) {
    const cRenderedPixels pixels([](cOverlayControlRenderer& renderer) {
        renderer.pushClip(8, 8, 48, 48, 0.25f, true);  // radius 12
        fillWholeCanvas(renderer);
        renderer.popClip();
    });
    // The corner arc is centred at (20, 20). The middle of this pixel is 10.5 away from it on both
    // axes, about 14.8 in all, which is beyond the radius of 12.
    EXPECT_EQ(pixels.alpha(9, 9), 0) << "the corner is cut";
    EXPECT_EQ(pixels.alpha(54, 54), 0);
    EXPECT_EQ(pixels.alpha(32, 9), 255) << "the middle of an edge is not";
    EXPECT_EQ(pixels.alpha(9, 32), 255);
    EXPECT_EQ(pixels.alpha(7, 32), 0) << "outside the clip";
}

TEST(cOverlayControlRendererTest, ANegativeRadiusClipsAsAPlainRectangle) {
    const cRenderedPixels pixels([](cOverlayControlRenderer& renderer) {
        renderer.pushClip(8, 8, 48, 48, -5.0f, false);
        fillWholeCanvas(renderer);
        renderer.popClip();
        renderer.color = {1, 1, 1, 1};
        // Runs an outline with a negative radius on a real canvas as well. It stays within the top
        // left few pixels, clear of those read below.
        renderer.drawRoundedRectangle(0, 0, 4, 4, 1, -2.0f, false);
    });
    EXPECT_EQ(pixels.alpha(8, 8), 255);
    EXPECT_EQ(pixels.alpha(55, 55), 255);
    // The clip spans 8 to 8 + 48 = 56 with the end excluded, so 55 is the last pixel filled.
    EXPECT_EQ(pixels.alpha(56, 56), 0);
}

TEST(cOverlayControlRendererTest, AClipOfADifferenceLeavesTheSubtractedAreaAlone) {
    const cRenderedPixels pixels([](cOverlayControlRenderer& renderer) {
        renderer.origin = {4, 4};
        const unsigned area = renderer.createRectGeometry(4, 4, 48, 48);  // 8..56 on the canvas
        const unsigned hole = renderer.createRectGeometry(20, 20, 16, 16);  // 24..40
        renderer.subtractGeometry(area, hole);
        renderer.pushGeometryClip(area);
        // The geometries took the origin when they were made, so moving it now does not shift the
        // clip. If it did, the hole would lie at 20..36 and the pixel (25, 38) would be filled.
        renderer.origin = {0, 0};
        fillWholeCanvas(renderer);
        renderer.popClip();
        // Comes after the pop, when the clip made from these geometries is no longer in use.
        renderer.releaseGeometries();
    });
    EXPECT_EQ(pixels.alpha(12, 12), 255);
    EXPECT_EQ(pixels.alpha(45, 45), 255);
    EXPECT_EQ(pixels.alpha(30, 30), 0) << "inside the hole";
    EXPECT_EQ(pixels.alpha(25, 38), 0);
    EXPECT_EQ(pixels.alpha(4, 4), 0) << "outside the area";
}

}  // namespace
