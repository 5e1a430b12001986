#pragma once

namespace zemMath {

// A colour with alpha: components 0 to 1 for float, 0 to 255 for unsigned
// char. Equality compares red, green, blue and alpha exactly, so a component
// that is not a number makes two colours unequal (the 2D canvas relies on this
// to skip redundant colour changes). Used by value; its one virtual operation
// is the destructor, which owns nothing.
template <typename T>
class Color4 {
public:
    Color4() = default;
    constexpr Color4(T red, T green, T blue, T alpha) : red(red), green(green), blue(blue), alpha(alpha) {}
    Color4(const Color4&) = default;
    Color4& operator=(const Color4&) = default;
    virtual ~Color4() = default;

    bool operator==(const Color4&) const = default;

    T red{};
    T green{};
    T blue{};
    T alpha{};
};

}  // namespace zemMath
