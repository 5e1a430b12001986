/*
 * Turns rectangles and rounded rectangles into integer polygons, combines them through the Clipper
 * library and measures their bounds. Float coordinates are scaled and rounded once, on the way in;
 * Clipper then works on those integers, and bounds converts back to canvas units. A shape made
 * without width or height has no polygons, which combine and bounds both accept.
 */
#include "canvas/detail/cAreaGeometry.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace zemGraphics::detail {

namespace {

constexpr double flatteningTolerance = 0.25;

// Rounds to the nearest 1/1024 of a canvas unit: 0.3 becomes 307, from 307.2.
cAreaGeometry::sPoint fixedPoint(double x, double y) {
    return {static_cast<std::int64_t>(std::llround(x * cAreaGeometry::unit)),
            static_cast<std::int64_t>(std::llround(y * cAreaGeometry::unit))};
}

// A quarter circle about (cx, cy) from angle `from` (radians, y down),
// flattened so that no chord strays more than the tolerance from the arc.
void appendArc(cAreaGeometry::Polygon& polygon, double cx, double cy, double radius, double from) {
    // A chord spanning the angle a strays radius * (1 - cos(a / 2)) from its arc; setting that to
    // the tolerance and solving for a gives the step. Radius 8 gives about 0.501 radians, so the
    // quarter is cut into 4 segments with 5 points. Below a radius of 0.125 the quotient exceeds
    // 2, and without the clamp to -1 acos would return NaN.
    const double step = 2.0 * std::acos(std::max(-1.0, 1.0 - flatteningTolerance / radius));
    const int segments = std::max(1, static_cast<int>(std::ceil((std::numbers::pi / 2.0) / step)));
    for (int i = 0; i <= segments; ++i) {
        const double angle = from + (std::numbers::pi / 2.0) * i / segments;
        polygon.push_back(fixedPoint(cx + radius * std::cos(angle), cy + radius * std::sin(angle)));
    }
}

ClipperLib::Paths toPaths(const std::vector<cAreaGeometry::Polygon>& polygons) {
    ClipperLib::Paths paths;
    paths.reserve(polygons.size());
    for (const auto& polygon : polygons) {
        ClipperLib::Path path;
        path.reserve(polygon.size());
        for (const auto& point : polygon) path.emplace_back(point.x, point.y);
        paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace

cAreaGeometry cAreaGeometry::rectangle(float x, float y, float w, float h) {
    cAreaGeometry area;
    // Negated as a whole, so that a NaN size gives the empty area too.
    if (!(w > 0 && h > 0)) return area;
    area.mPolygons.push_back({fixedPoint(x, y), fixedPoint(x + w, y), fixedPoint(x + w, y + h), fixedPoint(x, y + h)});
    return area;
}

cAreaGeometry cAreaGeometry::roundedRectangle(float x, float y, float w, float h, float r1, float r2, float r3,
                                              float r4) {
    if (!(w > 0 && h > 0)) return {};
    Polygon polygon;
    const double pi = std::numbers::pi;
    // With y down, pi points left and 1.5 * pi up, so each arc begins where the outline enters its
    // corner and the points run clockwise on screen.
    if (r1 > 0) appendArc(polygon, x + r1, y + r1, r1, pi); else polygon.push_back(fixedPoint(x, y));
    if (r2 > 0) appendArc(polygon, x + w - r2, y + r2, r2, 1.5 * pi); else polygon.push_back(fixedPoint(x + w, y));
    if (r3 > 0) appendArc(polygon, x + w - r3, y + h - r3, r3, 0.0); else polygon.push_back(fixedPoint(x + w, y + h));
    if (r4 > 0) appendArc(polygon, x + r4, y + h - r4, r4, 0.5 * pi); else polygon.push_back(fixedPoint(x, y + h));
    // Radii beyond half a side make the outline cross itself; cleaning it
    // through the clipper gives the area that the non-zero rule fills.
    cAreaGeometry area;
    ClipperLib::Paths cleaned;
    ClipperLib::SimplifyPolygons(toPaths({polygon}), cleaned, ClipperLib::pftNonZero);
    for (const auto& path : cleaned) {
        Polygon simple;
        for (const auto& point : path) simple.push_back({point.X, point.Y});
        area.mPolygons.push_back(std::move(simple));
    }
    return area;
}

void cAreaGeometry::combine(const cAreaGeometry& other, Operation operation) {
    ClipperLib::Clipper clipper;
    // Both operands are copied into the clipper before mPolygons is cleared, so other may be this
    // same object. Which one is the subject matters only for the difference, where the clip is
    // taken away from it.
    clipper.AddPaths(toPaths(mPolygons), ClipperLib::ptSubject, true);
    clipper.AddPaths(toPaths(other.mPolygons), ClipperLib::ptClip, true);
    const ClipperLib::ClipType type = operation == Operation::Union          ? ClipperLib::ctUnion
                                      : operation == Operation::Intersection ? ClipperLib::ctIntersection
                                                                             : ClipperLib::ctDifference;
    ClipperLib::Paths solution;
    clipper.Execute(type, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    mPolygons.clear();
    for (const auto& path : solution) {
        Polygon polygon;
        polygon.reserve(path.size());
        for (const auto& point : path) polygon.push_back({point.X, point.Y});
        mPolygons.push_back(std::move(polygon));
    }
}

bool cAreaGeometry::isEmpty() const {
    return std::all_of(mPolygons.begin(), mPolygons.end(), [](const Polygon& p) { return p.size() < 3; });
}

zemMath::Rectangle<float> cAreaGeometry::bounds() const {
    // Without points the extremes below would keep their start values and right - left would
    // overflow.
    if (isEmpty()) return {0, 0, 0, 0};
    std::int64_t left = std::numeric_limits<std::int64_t>::max();
    std::int64_t top = left;
    std::int64_t right = std::numeric_limits<std::int64_t>::min();
    std::int64_t bottom = right;
    for (const auto& polygon : mPolygons) {
        for (const auto& point : polygon) {
            left = std::min(left, point.x);
            top = std::min(top, point.y);
            right = std::max(right, point.x);
            bottom = std::max(bottom, point.y);
        }
    }
    // unit is a double, so the division keeps fractions: x from 512 to 1536 gives left 0.5 and
    // width 1.
    return {static_cast<float>(left / unit), static_cast<float>(top / unit), static_cast<float>((right - left) / unit),
            static_cast<float>((bottom - top) / unit)};
}

}  // namespace zemGraphics::detail
