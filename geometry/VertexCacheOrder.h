#pragma once

#include "geometry/cTriangleSimplex.h"

#include "core/cArray.h"

#include <cstdint>
#include <vector>

namespace ulkGeometry {

// The live triangles of the list (deleted ones left out), as their indices
// in it, in an order that lets the vertex cache of a graphics pipeline
// reuse the vertices of the triangles just drawn; each live triangle comes
// once. A list with an index at or past vertexCount is left in its own
// order, so that whoever builds from it meets the bad index as before.
// Linear in the triangles, plus two sorts.
std::vector<std::uint32_t> vertexCacheOrder(const zemCore::cArray<cTriangleSimplex>& triangles,
                                            std::uint32_t vertexCount);

}  // namespace ulkGeometry
