#pragma once

#include "core/math/Dimension2.h"
#include "core/math/Rectangle.h"

namespace zemMath {

// Edge widths around an area (a border, a margin, a padding). Used by value;
// its one virtual operation is the destructor, which owns nothing.
template <typename T>
class Inset {
public:
    Inset() = default;
    Inset(T left, T top, T right, T bottom) : left(left), top(top), right(right), bottom(bottom) {}
    Inset(const Inset&) = default;
    Inset& operator=(const Inset&) = default;
    virtual ~Inset() = default;

    bool operator==(const Inset&) const = default;

    // What is left of an area of the given size inside the edges, in the
    // area's own coordinates, as the windowing code lays out content. For a
    // signed type, edges wider than the area give a negative width or height.
    Rectangle<T> contentRectangle(const Dimension2<T>& area) const {
        return Rectangle<T>(left, top, area.width - left - right, area.height - top - bottom);
    }

    T left{};
    T top{};
    T right{};
    T bottom{};
};

}  // namespace zemMath
