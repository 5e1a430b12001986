#pragma once

namespace zemMath {

// An opaque colour: components 0 to 1 for float, 0 to 255 for unsigned char.
// Used by value; its one virtual operation is the destructor, which owns nothing.
template <typename T>
class Color3 {
public:
    Color3() = default;
    constexpr Color3(T red, T green, T blue) : red(red), green(green), blue(blue) {}
    Color3(const Color3&) = default;
    Color3& operator=(const Color3&) = default;
    virtual ~Color3() = default;

    bool operator==(const Color3&) const = default;

    T red{};
    T green{};
    T blue{};
};

}  // namespace zemMath
