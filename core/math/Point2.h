#pragma once

namespace zemMath {

// A position on a 2D surface (pixels, logical units or canvas units). Used by
// value; its one virtual operation is the destructor, which owns nothing.
template <typename T>
class Point2 {
public:
    Point2() = default;
    Point2(T x, T y) : x(x), y(y) {}
    Point2(const Point2&) = default;
    Point2& operator=(const Point2&) = default;
    virtual ~Point2() = default;

    bool operator==(const Point2&) const = default;

    T x{};
    T y{};
};

}  // namespace zemMath
