#pragma once

namespace zemMath {

// A 2D rectangle whose x, y is the top-left corner. Used by value; its one
// virtual operation is the destructor, which owns nothing.
template <typename T>
class Rectangle {
public:
    Rectangle() = default;
    Rectangle(T x, T y, T width, T height) : x(x), y(y), width(width), height(height) {}
    Rectangle(const Rectangle&) = default;
    Rectangle& operator=(const Rectangle&) = default;
    virtual ~Rectangle() = default;

    bool operator==(const Rectangle&) const = default;

    T x{};
    T y{};
    T width{};
    T height{};
};

}  // namespace zemMath
