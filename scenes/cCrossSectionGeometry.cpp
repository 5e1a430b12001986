/*
 * Converts between logical pixels and millimetres of the section, computing every answer afresh
 * from the public fields, so a changed field takes effect at the next call. Positions and drags
 * are mirrored first and then turned by the negated rotation. The line layout describes the same
 * view rectangle in section coordinates, and hit testing reads that layout, so the hit areas
 * follow the handles. Only cRotationStepSum keeps state between calls.
 */
#include "scenes/cCrossSectionGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zemVolumeApp {

using zemMath::Point2;
using zemMath::Vector2;

float cCrossSectionGeometry::mmPerPixel() const {
    // The width alone sets the scale for both axes; the test avoids dividing by zero.
    return viewport.width == 0 ? 1.0f : viewWidthMM / static_cast<float>(viewport.width);
}

float cCrossSectionGeometry::widthShowing(float width, float height) const {
    if (viewport.width == 0 || viewport.height == 0) return 0.0f;
    const float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    // The height is converted to the width that would show it, and the larger demand wins: in an
    // 800 x 400 viewport a 100 x 80 region needs max(100, 160) * 1.05 = 168 mm.
    return std::max(width, height * aspect) * 1.05f;
}

zemMath::Dimension2<unsigned> cCrossSectionGeometry::getDiagonalPixels() const {
    const double w = viewport.width, h = viewport.height;
    const auto n = static_cast<unsigned>(std::ceil(std::sqrt(w * w + h * h) * pixelScale));
    return {n, n};
}

// The shift comes last, so the view centre maps to -centre at any rotation. Mirroring must precede
// the turn because it acts along the view's axes. With 1 mm per pixel, mode 0, no rotation and a
// zero centre, pixel (150, 20) of a 200 x 200 viewport becomes (50, 80).
Point2<float> cCrossSectionGeometry::toPlanePosition(float x, float y) const {
    float u = x - static_cast<float>(viewport.width) * 0.5f;
    float v = y - static_cast<float>(viewport.height) * 0.5f;
    if (axisFlipMode == 1 || axisFlipMode == 3) u = -u;
    if (axisFlipMode == 0 || axisFlipMode == 1) v = -v;
    const float alpha = -rotation, cosA = std::cos(alpha), sinA = std::sin(alpha);
    const float mm = mmPerPixel();
    return {(u * cosA - v * sinA) * mm - centre.x, (v * cosA + u * sinA) * mm - centre.y};
}

Vector2<float> cCrossSectionGeometry::handleHalfExtents(std::int32_t line) const {
    const float mm = mmPerPixel();
    const float thickness = static_cast<float>(handlesEnabled ? thickLineThickness : lineThickness);
    const float along = static_cast<float>(handleLength) * mm * 0.5f, across = thickness * mm * 0.5f;
    return line == 0 ? Vector2<float>(along, across) : Vector2<float>(across, along);
}

float cCrossSectionGeometry::lineHalfThickness() const {
    return static_cast<float>(lineThickness) * mmPerPixel() * 0.5f;
}

sPlaneLineLayout cCrossSectionGeometry::layoutPlaneLine(std::int32_t line) const {
    sPlaneLineLayout layout;
    const float mm = mmPerPixel();
    const float alpha = -rotation, cosA = std::cos(alpha), sinA = std::sin(alpha);
    // The view rectangle: centred at -centre, its axes the view's turned by
    // alpha, in millimetres of the section.
    const Vector2<float> origin(-centre.x, -centre.y);
    // Mirroring maps the rectangle onto itself, so axisFlipMode plays no part here.
    const Vector2<float> axes[2] = {{cosA, sinA}, {-sinA, cosA}};
    const float halves[2] = {static_cast<float>(viewport.width) * 0.5f * mm,
                             static_cast<float>(viewport.height) * 0.5f * mm};
    const Vector2<float> direction = line == 0 ? Vector2<float>(1.0f, 0.0f) : Vector2<float>(0.0f, 1.0f);

    // Clips the line against one pair of edges at a time; t is the position along it in
    // millimetres from the common point.
    float tIn = -std::numeric_limits<float>::infinity(), tOut = std::numeric_limits<float>::infinity();
    for (int k = 0; k < 2; ++k) {
        const float along = direction.x * axes[k].x + direction.y * axes[k].y;
        const float offset = origin.x * axes[k].x + origin.y * axes[k].y;
        // Parallel to this pair of edges, the line is either wholly outside them or not limited by
        // them, and a division by along would be meaningless.
        if (std::abs(along) < 1e-7f) {
            if (std::abs(offset) > halves[k]) return layout;
            continue;
        }
        // A negative along swaps entry and exit, hence the min and max below.
        const float t1 = (offset - halves[k]) / along, t2 = (offset + halves[k]) / along;
        tIn = std::max(tIn, std::min(t1, t2));
        tOut = std::min(tOut, std::max(t1, t2));
    }
    if (!(tIn < tOut)) return layout;

    const Vector2<float> handle = handleHalfExtents(line);
    const float half = line == 0 ? handle.x : handle.y;
    const float gap = 2.0f * static_cast<float>(lineThickness) * mm;
    layout.visible = true;
    layout.handles = {tIn + half, tOut - half};
    // With 1 mm per pixel, a line from -150 to 150 and default sizes, half is 15 and gap 4:
    // handles sit at -135 and 135, segments have half length 58 and centres -62 and 62. When the
    // crossing is near or beyond an edge, the clamp shrinks that side's segment to zero length.
    layout.segmentHalfLengths = {std::max((-layout.handles[0] - half - gap) * 0.5f, 0.0f),
                                 std::max((layout.handles[1] - half - gap) * 0.5f, 0.0f)};
    layout.segmentCentres = {-layout.segmentHalfLengths[0] - gap, gap + layout.segmentHalfLengths[1]};
    return layout;
}

namespace {

// Zero anywhere inside the box; squared, so callers compare with a squared reach and need no root.
float geometrySquaredDistanceToBox(const Point2<float>& p, const Point2<float>& centre,
                                   const Vector2<float>& halfExtents) {
    const float dx = std::max(std::abs(p.x - centre.x) - halfExtents.x, 0.0f);
    const float dy = std::max(std::abs(p.y - centre.y) - halfExtents.y, 0.0f);
    return dx * dx + dy * dy;
}

}  // namespace

sPlaneLineHit cCrossSectionGeometry::hitTestPlaneLines(const Point2<float>& p, bool lineDraggingEnabled) const {
    sPlaneLineHit hit;
    if (!handlesEnabled && !lineDraggingEnabled) return hit;
    const float mm = mmPerPixel();
    const sPlaneLineLayout lines[2] = {layoutPlaneLine(0), layoutPlaneLine(1)};
    if (handlesEnabled) {
        const float reach = static_cast<float>(handleTolerance) * mm;
        for (std::int32_t line = 0; line < 2; ++line) {
            if (!lines[line].visible) continue;
            const Vector2<float> half = handleHalfExtents(line);
            for (const float at : lines[line].handles) {
                const Point2<float> centreOfHandle = line == 0 ? Point2<float>(at, 0.0f) : Point2<float>(0.0f, at);
                if (geometrySquaredDistanceToBox(p, centreOfHandle, half) < reach * reach)
                    return {line, CrossSectionAction::HandleDrag};
            }
        }
    }
    if (lineDraggingEnabled) {
        // Tolerances are pixels scaled to millimetres, so the grip feels the same at any zoom.
        const float tolerance = std::max(static_cast<float>(handleTolerance), minLineTolerance) * mm;
        const float clearance = crossingClearance * mm;
        if (lines[1].visible && std::abs(p.x) < tolerance && std::abs(p.y) > clearance)
            return {1, CrossSectionAction::LineDrag};
        if (lines[0].visible && std::abs(p.y) < tolerance && std::abs(p.x) > clearance)
            return {0, CrossSectionAction::LineDrag};
    }
    return hit;
}

bool cCrossSectionGeometry::isInEdgeZone(float x, float y) const {
    const float w = static_cast<float>(viewport.width), h = static_cast<float>(viewport.height);
    // At 0.45 a 400 pixel wide view has its side zones left of 20 and right of 380.
    return std::abs(x - w * 0.5f) > edgeZone * w || std::abs(y - h * 0.5f) > edgeZone * h;
}

std::array<sFrameBar, 4> cCrossSectionGeometry::frameBars() const {
    const float w = static_cast<float>(viewport.width), h = static_cast<float>(viewport.height);
    const float f = static_cast<float>(frameThickness);
    // The side bars take the full height and the other two stop short of them by the thickness, so
    // the corners are not covered twice.
    return {{{{f * 0.5f, h * 0.5f}, {f * 0.5f, h * 0.5f}},
             {{f * 0.5f, h * 0.5f}, {w - f * 0.5f, h * 0.5f}},
             {{w * 0.5f - f, f * 0.5f}, {w * 0.5f, f * 0.5f}},
             {{w * 0.5f - f, f * 0.5f}, {w * 0.5f, h - f * 0.5f}}}};
}

Vector2<float> cCrossSectionGeometry::dragOffset(float dx, float dy) const {
    const float mm = mmPerPixel();
    Vector2<float> offset(dx * mm, dy * mm);
    if (axisFlipMode == 1 || axisFlipMode == 3) offset.x = -offset.x;
    if (axisFlipMode == 0 || axisFlipMode == 1) offset.y = -offset.y;
    return offset;
}

Vector2<float> cCrossSectionGeometry::panOffset(float dx, float dy) const {
    const Vector2<float> drag = dragOffset(dx, dy);
    const float alpha = -rotation, cosA = std::cos(alpha), sinA = std::sin(alpha);
    // Turned as in toPlanePosition, then negated: at 1 mm per pixel, mode 0 and no rotation, a
    // drag of (10, 5) gives (-10, 5).
    return {-(drag.x * cosA - drag.y * sinA), -(drag.y * cosA + drag.x * sinA)};
}

float cCrossSectionGeometry::orientedRotation(float delta) const {
    // Mirroring one axis reverses the sense of a turn; mirroring both or none keeps it.
    return axisFlipMode == 0 || axisFlipMode == 3 ? -delta : delta;
}

float cCrossSectionGeometry::zoomedViewWidth(float current, float scale) {
    // A scale above 1 narrows the view and so magnifies: 300 mm at 1.2 becomes 250 mm.
    return std::clamp(current / scale, minViewWidth, maxViewWidth);
}

float cCrossSectionGeometry::wheelZoomScale(float amount) { return 1.0f + std::clamp(amount, -1.0f, 1.0f) / 5.0f; }

Point2<float> cCrossSectionGeometry::rotatedCentre(const Point2<float>& c, float angle) {
    const float cosA = std::cos(angle), sinA = std::sin(angle);
    return {c.x * cosA - c.y * sinA, c.x * sinA + c.y * cosA};
}

std::optional<float> cRotationStepSum::add(float delta) {
    mSum += delta;
    // Opposite steps cancel in the sum. Two steps of 0.0003 give nothing and then 0.0006, so no
    // rotation is lost.
    if (std::abs(mSum) <= cCrossSectionGeometry::rotationStep) return std::nullopt;
    const float sum = mSum;
    mSum = 0.0f;
    return sum;
}

}  // namespace zemVolumeApp
