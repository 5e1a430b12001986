#include "geometry/VertexCacheOrder.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <array>

namespace ulkGeometry {

namespace {

// A triangle turned so that its smallest index leads: the same triangle
// with the same winding gives the same key however its corners are listed.
struct sVertexCacheKey {
    std::array<std::uint32_t, 3> corners;
    std::uint32_t position;

    auto operator<=>(const sVertexCacheKey&) const = default;
};

sVertexCacheKey vertexCacheKey(const unsigned* corners, std::uint32_t position) {
    const int first = corners[0] <= corners[1] && corners[0] <= corners[2] ? 0 : corners[1] <= corners[2] ? 1 : 2;
    return {{corners[first], corners[(first + 1) % 3], corners[(first + 2) % 3]}, position};
}

}  // namespace

std::vector<std::uint32_t> vertexCacheOrder(const zemCore::cArray<cTriangleSimplex>& triangles,
                                            std::uint32_t vertexCount) {
    std::vector<std::uint32_t> live;
    std::vector<unsigned> corners;
    live.reserve(static_cast<std::size_t>(triangles.count()));
    corners.reserve(static_cast<std::size_t>(triangles.count()) * 3);
    bool inRange = true;
    for (std::uint64_t t = 0; t < triangles.count(); ++t) {
        const cTriangleSimplex& triangle = triangles.at(t);
        if (triangle.isDeleted()) continue;
        for (const std::uint32_t index : triangle.index) {
            inRange = inRange && index < vertexCount;
            corners.push_back(index);
        }
        live.push_back(static_cast<std::uint32_t>(t));
    }
    if (!inRange || live.size() < 2) return live;

    std::vector<unsigned> ordered(corners.size());
    meshopt_optimizeVertexCache(ordered.data(), corners.data(), corners.size(), vertexCount);

    // The ordering hands back corners, not triangles: pair each placed
    // triangle with a listed one of the same corners. Equal triangles are
    // interchangeable, so pairing them in any order is right.
    std::vector<sVertexCacheKey> listed(live.size());
    std::vector<sVertexCacheKey> placed(live.size());
    for (std::uint32_t i = 0; i < live.size(); ++i) {
        listed[i] = vertexCacheKey(corners.data() + std::size_t{i} * 3, i);
        placed[i] = vertexCacheKey(ordered.data() + std::size_t{i} * 3, i);
    }
    std::sort(listed.begin(), listed.end());
    std::sort(placed.begin(), placed.end());
    std::vector<std::uint32_t> order(live.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (listed[i].corners != placed[i].corners) return live;
        order[placed[i].position] = live[listed[i].position];
    }
    return order;
}

}  // namespace ulkGeometry
