/*
 * Turns canvas calls into lines of text that a test can compare. Each drawing override passes its
 * name and arguments to one variadic helper, which appends a line to a list; a test reads that
 * list, or takes and empties it between steps. Queries are answered from fields the test sets
 * beforehand, or from a fixed ten-unit grid for characters, and mostly leave no line. Geometry
 * calls also hand out running indices.
 */
#pragma once

// A canvas that records the calls that reach it as text, for tests of code
// that draws through a canvas: "fillRectangle 10 20 30 40", "setColor 1 0 0
// 0.5". Floats print with six significant digits. Nothing is drawn and no
// call is forwarded to another form; measuring answers fixed sizes.

#include "canvas/cGraphics2D.h"
#include "canvas/cTextRegion.h"
#include "canvas/image/cImage.h"

#include <sstream>
#include <string>
#include <vector>

namespace zemUITest {

class cRecordingGraphics2D : public zemGraphics::cGraphics2D {
public:
    explicit cRecordingGraphics2D(zemMath::Dimension2<int> size = {64, 64}) : cGraphics2D(size, true) {}

    std::vector<std::string> calls;
    // What measureText answers; textRect places it by the shared body.
    zemMath::Dimension2<int> measured{40, 20};
    // What getClipBounds answers while no clip is pushed.
    zemMath::Rectangle<int> clipBounds{0, 0, 0, 0};
    // What geometryBounds answers.
    zemMath::Rectangle<int> geometryRectangle{0, 0, 0, 0};
    // The index the next geometry will get. Combining geometries leaves it alone and
    // clearGeometries returns it to 0, so an index in the record has to be read together with the
    // clears before it.
    int geometries = 0;

    // The calls recorded since the last take, which empties the record.
    std::vector<std::string> take() {
        std::vector<std::string> taken;
        // The swap leaves the record empty, so a test can take after each step and compare only
        // that step's lines.
        taken.swap(calls);
        return taken;
    }

    void beginDraw(const zemMath::Rectangle<int>& r) override { record("beginDraw", r.x, r.y, r.width, r.height); }
    void endDraw() override { record("endDraw"); }
    void clear() override { record("clear"); }
    void setAntialiasing(bool on) override { record("setAntialiasing", on); }
    bool isAntialiasing() override { return false; }

    using cGraphics2D::drawImage;
    // The three image forms are recorded under different names, so a test can tell which overload
    // ran. An image shows up only as its width and height, so two images of one size give equal
    // lines.
    void drawImage(const zemImaging::cImage& image, const zemGraphics::sImagePlacement& p) override {
        record("drawImagePlaced", image.width(), image.height(), p.x, p.y, p.scale, p.opacity);
    }
    void drawImage(const zemImaging::cImage& image, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                   float opacity) override {
        record("drawImageSource", image.width(), image.height(), dx, dy, dw, dh, sx, sy, sw, sh, opacity);
    }
    void drawImage(const zemImaging::cImage& image, int x, int y, int w, int h, float opacity) override {
        record("drawImage", image.width(), image.height(), x, y, w, h, opacity);
    }

    void drawLine(int lineWidth, int x1, int y1, int x2, int y2) override {
        record("drawLine", lineWidth, x1, y1, x2, y2);
    }
    void drawLine(int x1, int y1, int x2, int y2) override { record("drawLine", x1, y1, x2, y2); }
    void drawRoundedRectangle(float x, float y, float w, float h, float lineWidth, float r1, float r2, float r3,
                              float r4, bool relative) override {
        record("drawRoundedRectangleCorners", x, y, w, h, lineWidth, r1, r2, r3, r4, relative);
    }
    void drawRectangle(int x, int y, int w, int h, int lineWidth) override {
        record("drawRectangle", x, y, w, h, lineWidth);
    }
    void fillRectangle(int x, int y, int w, int h) override { record("fillRectangle", x, y, w, h); }
    void drawRoundedRectangle(float x, float y, float w, float h, float lineWidth, float radius) override {
        record("drawRoundedRectangleF", x, y, w, h, lineWidth, radius);
    }
    void drawRoundedRectangle(int x, int y, int w, int h, int lineWidth, int radius) override {
        record("drawRoundedRectangleI", x, y, w, h, lineWidth, radius);
    }
    void fillRoundedRectangle(float x, float y, float w, float h, float radius) override {
        record("fillRoundedRectangleF", x, y, w, h, radius);
    }
    void fillRoundedRectangle(int x, int y, int w, int h, int radius) override {
        record("fillRoundedRectangleI", x, y, w, h, radius);
    }
    void drawEllipse(float x, float y, float w, float h, float lineWidth) override {
        record("drawEllipse", x, y, w, h, lineWidth);
    }
    void fillEllipse(float x, float y, float w, float h) override { record("fillEllipse", x, y, w, h); }

    void drawTextRegion(const zemGraphics::cTextRegion& region) override {
        const zemMath::Rectangle<int>& b = region.bounds();
        const zemMath::Color4<float>& c = region.textColor();
        // The text goes in bare, without quotes, so a text with spaces adds words to the line.
        record("drawTextRegion", region.text().toStdString(), b.x, b.y, b.width, b.height, region.fixedSize(), c.red,
               c.green, c.blue, c.alpha);
    }
    void drawText(const zemGraphics::cTextRegion& region, const zemMath::Point2<float>& p,
                  const zemMath::Dimension2<float>& s) override {
        record("drawText", region.text().toStdString(), p.x, p.y, s.width, s.height);
    }
    zemMath::Dimension2<int> measureText(const zemGraphics::cTextRegion&) override { return measured; }
    std::vector<float> caretOffsets(const zemGraphics::cTextRegion& region) override {
        std::vector<float> offsets;
        // Runs one past the last character, as a caret can stand after it: a text of length 3
        // gives 0, 10, 20 and 30, an empty one just 0.
        for (int i = 0; i <= region.text().length(); ++i) offsets.push_back(static_cast<float>(i * 10));
        return offsets;
    }
    std::vector<zemMath::Rectangle<float>> characterBounds(const zemGraphics::cTextRegion& region) override {
        std::vector<zemMath::Rectangle<float>> boxes;
        // One box per character on the same grid as caretOffsets, so length 3 gives boxes starting
        // at 0, 10 and 20. The height follows measured, but its width has no part in this.
        for (int i = 0; i < region.text().length(); ++i)
            boxes.emplace_back(static_cast<float>(i * 10), 0.0f, 10.0f, static_cast<float>(measured.height));
        return boxes;
    }

    void setColor(const zemMath::Color4<float>& c) override {
        // Unlike the other overrides this one also calls the base class, so the colour is both
        // handed on and recorded.
        cGraphics2D::setColor(c);
        record("setColor", c.red, c.green, c.blue, c.alpha);
    }
    void getClipBounds(int& x, int& y, int& w, int& h) override {
        // With both sizes 0 the arguments keep what the caller put in them; a rectangle with only
        // one size 0 is still answered. pushClip and popClip do not change the answer.
        if (clipBounds.width == 0 && clipBounds.height == 0) return;
        x = clipBounds.x;
        y = clipBounds.y;
        w = clipBounds.width;
        h = clipBounds.height;
    }
    void pushClip(int x, int y, int w, int h) override { record("pushClip", x, y, w, h); }
    void popClip() override { record("popClip"); }

    // Answers the index before counting up: the first geometry is 0, the next, added or
    // duplicated, is 1.
    int addRectangleGeometry(float x, float y, float w, float h, float radius) override {
        record("addRectangleGeometry", x, y, w, h, radius);
        return geometries++;
    }
    int duplicateGeometry(int index) override {
        record("duplicateGeometry", index);
        return geometries++;
    }
    void setRectangleGeometry(int index, float x, float y, float w, float h) override {
        record("setRectangleGeometry", index, x, y, w, h);
    }
    void clearGeometries() override {
        record("clearGeometries");
        geometries = 0;
    }
    void subtractGeometry(int target, int other) override { record("subtractGeometry", target, other); }
    void intersectGeometry(int target, int other) override { record("intersectGeometry", target, other); }
    void uniteGeometry(int target, int other) override { record("uniteGeometry", target, other); }
    void pushGeometryClip(int index) override { record("pushGeometryClip", index); }
    void fillGeometry(int index) override { record("fillGeometry", index); }
    zemMath::Rectangle<int> geometryBounds(int index) override {
        // Unlike the other queries this one leaves a line, and it gives the same rectangle for
        // every index.
        record("geometryBounds", index);
        return geometryRectangle;
    }
    void copyOffscreenOutputToImage(zemImaging::cImage&) override {}

private:
    // Builds the whole line before appending it. The fold puts one space before each value, so
    // pushClip with 1, 2, 3 and 4 becomes "pushClip 1 2 3 4" and a name alone has no trailing
    // space; a bool prints as 1 or 0.
    template <typename... Values>
    void record(const char* name, const Values&... values) {
        std::ostringstream out;
        out << name;
        ((out << ' ' << values), ...);
        calls.push_back(out.str());
    }
};

}  // namespace zemUITest
