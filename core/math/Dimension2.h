#pragma once

namespace zemMath {

// A 2D size. Used by value; its one virtual operation is the destructor,
// which owns nothing.
template <typename T>
class Dimension2 {
public:
    Dimension2() = default;
    Dimension2(T width, T height) : width(width), height(height) {}
    Dimension2(const Dimension2&) = default;
    Dimension2& operator=(const Dimension2&) = default;
    virtual ~Dimension2() = default;

    bool operator==(const Dimension2&) const = default;

    T width{};
    T height{};
};

}  // namespace zemMath
