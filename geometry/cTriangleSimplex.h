#pragma once

#include <cstdint>

namespace ulkGeometry {

// A triangle as three vertex indices, counter-clockwise seen from its front.
// A first index of DeletedMarker marks a triangle that was removed but keeps
// its place, so that the indices of the other triangles stay valid.
struct cTriangleSimplex {
    static constexpr std::uint32_t DeletedMarker = 0xFFFFFFFFu;

    constexpr cTriangleSimplex() = default;
    constexpr cTriangleSimplex(std::uint32_t a, std::uint32_t b, std::uint32_t c) : index{a, b, c} {}

    constexpr bool isDeleted() const { return index[0] == DeletedMarker; }

    bool operator==(const cTriangleSimplex&) const = default;

    std::uint32_t index[3]{};
};

}  // namespace ulkGeometry
