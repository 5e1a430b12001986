/*
 * Checks the code that canvases share: short forms of drawing calls that end in a fuller one, and
 * the placing and framing of text regions. A recording canvas overrides the operations, turns
 * those of interest into lines of text and answers measurements with a preset size, so no font or
 * surface takes part. A test calls a shared method and compares the recorded lines, whose order
 * counts, or checks the returned rectangle.
 */
#include "canvas/cGraphics2D.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/cTextRegion.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using zemGraphics::Alignment;
using zemGraphics::cTextRegion;
using zemImaging::cImage;
using zemMath::Color4;
using zemMath::Dimension2;
using zemMath::Point2;
using zemMath::Rectangle;

// Records what reaches the operations a canvas must supply, so that the
// shared bodies can be watched forwarding and placing.
class cRecordingCanvas : public zemGraphics::cGraphics2D {
public:
    cRecordingCanvas() : cGraphics2D(Dimension2<int>(64, 64), false) {}

    std::vector<std::string> calls;
    // The answer to measureText whatever the region holds. Tests set it before drawing to steer
    // insets and text boxes with known numbers.
    Dimension2<int> measured{40, 20};

    void beginDraw(const Rectangle<int>&) override {}
    void endDraw() override {}
    void clear() override {}
    void setAntialiasing(bool) override {}
    bool isAntialiasing() override { return false; }
    void drawImage(const cImage&, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, float opacity) override {
        record("image", dx, dy, dw, dh, sx, sy, sw, sh, opacity);
    }
    using cGraphics2D::drawImage;
    using cGraphics2D::drawLine;
    // An override hides the base's other overloads of the same name. The using declaration above
    // brings them back, or the form with a line width could not be called on this class.
    void drawLine(int x1, int y1, int x2, int y2) override { record("line", x1, y1, x2, y2); }
    using cGraphics2D::drawRoundedRectangle;
    using cGraphics2D::fillRoundedRectangle;
    // Recorded under a name of its own, so a call that ends in the form with four radii cannot
    // pass for one with a single radius.
    void drawRoundedRectangle(float x, float y, float w, float h, float lw, float r1, float r2, float r3, float r4,
                              bool) override {
        record("outline4", x, y, w, h, lw, r1, r2, r3, r4);
    }
    void drawRectangle(int x, int y, int w, int h, int lw) override { record("rectangle", x, y, w, h, lw); }
    void fillRectangle(int x, int y, int w, int h) override { record("fillRectangle", x, y, w, h); }
    void drawRoundedRectangle(float x, float y, float w, float h, float lw, float r) override {
        record("outline", x, y, w, h, lw, r);
    }
    void fillRoundedRectangle(float x, float y, float w, float h, float r) override { record("fill", x, y, w, h, r); }
    void drawEllipse(float, float, float, float, float) override {}
    void fillEllipse(float, float, float, float) override {}
    void drawText(const cTextRegion&, const Point2<float>& p, const Dimension2<float>& s) override {
        record("text", p.x, p.y, s.width, s.height);
    }
    Dimension2<int> measureText(const cTextRegion&) override { return measured; }
    std::vector<float> caretOffsets(const cTextRegion&) override { return {}; }
    std::vector<Rectangle<float>> characterBounds(const cTextRegion&) override { return {}; }
    void pushClip(int, int, int, int) override {}
    void popClip() override {}
    int addRectangleGeometry(float, float, float, float, float) override { return 0; }
    int duplicateGeometry(int) override { return 0; }
    void setRectangleGeometry(int, float, float, float, float) override {}
    void clearGeometries() override {}
    void subtractGeometry(int, int) override {}
    void intersectGeometry(int, int) override {}
    void uniteGeometry(int, int) override {}
    void pushGeometryClip(int) override {}
    void fillGeometry(int) override {}
    Rectangle<int> geometryBounds(int) override { return {}; }
    void copyOffscreenOutputToImage(cImage&) override {}

private:
    // Joins name and values with spaces. Streams print a whole float without decimals, so 1.0f
    // reads "1" and 0.5f reads "0.5", and expected lines look the same for int and float
    // operations.
    template <typename... Values>
    void record(const char* name, Values... values) {
        std::ostringstream out;
        out << name;
        ((out << ' ' << values), ...);
        calls.push_back(out.str());
    }
};

using Calls = std::vector<std::string>;

TEST(cGraphics2DTest, ImageFormsEndInTheSourceRectangleForm) {
    cRecordingCanvas canvas;
    // The 5 by 3 size has to come back as the source rectangle "0 0 5 3" when a caller names none,
    // and as the target size when no size or scale is given.
    const cImage image(Dimension2<unsigned>(5, 3), zemImaging::PixelFormat::BGRA, 0, nullptr);
    canvas.drawImage(image, 1, 2);
    canvas.drawImage(image, 1, 2, 10, 6, 0.5f);
    canvas.drawImage(image, 1, 2, 1.5f, 0.25f);  // 7.5 x 4.5 truncated
    // The placement's scale of 2 turns 5 by 3 into 10 by 6, drawn at 3, 4 with opacity 1.
    canvas.drawImage(image, zemGraphics::sImagePlacement{3, 4, 2.0f, 1.0f});
    EXPECT_EQ(canvas.calls, (Calls{"image 1 2 5 3 0 0 5 3 1", "image 1 2 10 6 0 0 5 3 0.5",
                                   "image 1 2 7 4 0 0 5 3 0.25", "image 3 4 10 6 0 0 5 3 1"}));
}

TEST(cGraphics2DTest, WidthLinesAndIntegerShapesForward) {
    cRecordingCanvas canvas;
    // The width of 5 comes first and is absent from the recorded line: just the four coordinates
    // are passed on.
    canvas.drawLine(5, 1, 2, 3, 4);
    canvas.drawRoundedRectangle(1, 2, 30, 40, 2, 6);
    canvas.fillRoundedRectangle(1, 2, 30, 40, 6);
    EXPECT_EQ(canvas.calls, (Calls{"line 1 2 3 4", "outline 1 2 30 40 2 6", "fill 1 2 30 40 6"}));
    // Starting at 1 shows that getClipBounds writes all four values, even though it reports an
    // empty rectangle.
    int x = 1, y = 1, w = 1, h = 1;
    canvas.getClipBounds(x, y, w, h);
    EXPECT_EQ(Rectangle<int>(x, y, w, h), Rectangle<int>(0, 0, 0, 0));
}

struct sRectCase {
    const char* name;
    int alignment;
    bool framed;
    Rectangle<int> bounds;
    Dimension2<int> text;
    Rectangle<int> expected;
};

// A framed text of 40 by 20 becomes 54 by 30 with insets of 7 and 5 on both sides. Centred in 100
// by 60 it starts at (100 - 54) / 2 = 23 and (60 - 30) / 2 = 15; aligned right and bottom, at 46
// and 30. A text 200 wide is held to the bounds' 120, but a bound of 0 sets no limit, so its
// height grows to 28 + 14 = 42. With zero width, centring gives 100 + (0 - 64) / 2 = 68.
TEST(cGraphics2DTest, TextRectPlacesTheFrameInTheBounds) {
    // Framed text 20 high has insets (round(7.2), round(5.2)) = (7, 5); 28 high (10, 7).
    const sRectCase cases[] = {
        {"unframed, no bounds", Alignment::Right | Alignment::Bottom, false, {5, 6, 0, 0}, {40, 20}, {5, 6, 40, 20}},
        {"centred in roomy bounds", Alignment::HCenter | Alignment::VCenter, true, {0, 0, 100, 60}, {40, 20},
         {23, 15, 54, 30}},
        {"framed, no bounds, top left", Alignment::Left | Alignment::Top, true, {3, 4, 0, 0}, {40, 20}, {3, 4, 54, 30}},
        {"text wider than the bounds", Alignment::Left | Alignment::Top, true, {0, 0, 120, 0}, {200, 28},
         {0, 0, 120, 42}},
        {"vertical centre alone", Alignment::VCenter, true, {10, 0, 100, 60}, {40, 20}, {10, 15, 54, 30}},
        {"right and bottom", Alignment::Right | Alignment::Bottom, true, {0, 0, 100, 60}, {40, 20}, {46, 30, 54, 30}},
        // Too narrow for the insets: centred over the bounds, not thrown far away.
        {"negative free space centred", Alignment::HCenter | Alignment::Top, true, {100, 0, 0, 0}, {50, 20},
         {68, 0, 64, 30}},
    };
    for (const sRectCase& test : cases) {
        SCOPED_TRACE(test.name);
        cRecordingCanvas canvas;
        cTextRegion region(static_cast<Alignment>(test.alignment));
        // The background colour is what gives a region its frame, and with it the insets; without
        // one, the text size is used as it is.
        if (test.framed) region.setBackgroundColor(Color4<float>(0, 0, 0, 1));
        // With false the bounds are room to place the frame in. The later tests pass true, which
        // makes the bounds the frame itself.
        region.setBounds(Rectangle<float>(test.bounds.x, test.bounds.y, test.bounds.width, test.bounds.height), false);
        EXPECT_EQ(canvas.textRect(region, test.text), test.expected);
    }
}

TEST(cGraphics2DTest, TextRectMeasuresWhenGivenNoSize) {
    cRecordingCanvas canvas;
    const cTextRegion region;
    // A size of 0 by 0 asks textRect to measure, so the canvas's preset 40 by 20 appears, without
    // insets because a default region has no background.
    EXPECT_EQ(canvas.textRect(region, Dimension2<int>(0, 0)), Rectangle<int>(0, 0, 40, 20));
}

TEST(cGraphics2DTest, DrawTextRegionFramesTheTextAndDrawsItInside) {
    struct sFrameCase {
        Rectangle<float> frame;
        Dimension2<int> measured;
        Calls expected;
    };
    // 10 high: radius max(round(1.7), 5) = 5, border max(round(0.7), 2) = 2, outline radius 3.
    // 50 high: radius round(8.5) = 9, border round(3.5) = 4, outline radius 5.
    // The text box is the frame less the insets of the measured height.
    const sFrameCase cases[] = {
        {{0, 0, 20, 10}, {6, 6}, {"fill 0 0 20 10 5", "outline 0 0 20 10 2 3", "text 2 2 16 6"}},
        {{0, 0, 32, 50}, {8, 34}, {"fill 0 0 32 50 9", "outline 0 0 32 50 4 5", "text 12 9 8 32"}},
    };
    // Insets follow the measured text, while radius and border follow the frame. Measured 6 high,
    // the insets are 2 and 2, so a 20 by 10 frame leaves 16 by 6 at (2, 2). Measured 34 high, they
    // are 12 and 9, leaving 8 by 32. The outline's radius is the fill's less the border: 5 - 2 = 3
    // and 9 - 4 = 5.
    for (const sFrameCase& test : cases) {
        SCOPED_TRACE(test.frame.height);
        cRecordingCanvas canvas;
        canvas.measured = test.measured;
        cTextRegion region(static_cast<Alignment>(Alignment::Left | Alignment::Top));
        region.setBackgroundColor(Color4<float>(0, 0, 1, 1));
        region.setBorderColor(Color4<float>(1, 1, 1, 1));
        region.setBounds(test.frame, true);
        canvas.drawTextRegion(region);
        // The order is part of the result: the fill comes first because it would cover an outline
        // or text drawn before it.
        EXPECT_EQ(canvas.calls, test.expected);
        // drawTextRegion does not bring back the colour set before it, so a caller that goes on
        // drawing has to set its own again.
        EXPECT_EQ(canvas.getColor(), Color4<float>(1, 1, 1, 1)) << "left at the border colour";
    }
}

TEST(cGraphics2DTest, FixedBoundsAreTheFrameAndInvisibleRegionsDrawNothing) {
    cRecordingCanvas canvas;
    cTextRegion region;
    // Neither background nor border is set, so no fill or outline is recorded and the text
    // receives the full bounds without insets.
    region.setBounds(Rectangle<float>(5, 6, 100, 40), true);
    canvas.drawTextRegion(region);
    EXPECT_EQ(canvas.calls, (Calls{"text 5 6 100 40"}));

    canvas.calls.clear();
    // With a background, a visible region would record a fill, so an empty record shows that
    // invisibility stops the frame as well as the text.
    region.setBackgroundColor(Color4<float>(1, 0, 0, 1));
    region.setVisible(false);
    canvas.drawTextRegion(region);
    EXPECT_TRUE(canvas.calls.empty());
}

}  // namespace
