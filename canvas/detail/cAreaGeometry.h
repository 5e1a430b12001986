#pragma once

#include "core/math/Rectangle.h"

#include <cstdint>
#include <vector>

namespace zemGraphics::detail {

// An area as closed polygons in fixed point (canvas units times `unit`), so
// that union, intersection and difference are exact and repeatable. Curves
// are flattened to within 0.25 canvas units when the area is made. Holes run
// against their outline; the polygons never overlap, so the even-odd and
// non-zero rules fill them alike.
class cAreaGeometry {
public:
    static constexpr double unit = 1024.0;

    struct sPoint {
        std::int64_t x;
        std::int64_t y;
    };
    using Polygon = std::vector<sPoint>;

    enum class Operation { Union, Intersection, Difference };

    cAreaGeometry() = default;
    static cAreaGeometry rectangle(float x, float y, float w, float h);
    // r1 top-left, r2 top-right, r3 bottom-right, r4 bottom-left; a radius of
    // 0 or less gives a sharp corner.
    static cAreaGeometry roundedRectangle(float x, float y, float w, float h, float r1, float r2, float r3, float r4);

    // this := this (op) other.
    void combine(const cAreaGeometry& other, Operation operation);

    bool isEmpty() const;
    // In canvas units; (0, 0, 0, 0) for an empty area.
    zemMath::Rectangle<float> bounds() const;
    const std::vector<Polygon>& polygons() const { return mPolygons; }

private:
    std::vector<Polygon> mPolygons;
};

}  // namespace zemGraphics::detail
