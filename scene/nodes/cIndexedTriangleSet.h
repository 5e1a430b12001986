#pragma once

#include "scene/nodes/cNode.h"

#include "geometry/cTriangleSimplex.h"

#include "core/cArray.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {

// Triangles over the attribute arrays of the vertex attribute nodes met
// before it: per triangle, the indices of its three corners into each array.
// An empty index array makes the renderer index that attribute by the vertex
// index. Filled directly by the mesh reader. Main thread only.
class cIndexedTriangleSet : public cNode {
public:
    explicit cIndexedTriangleSet(const zemCore::cString& name);
    ~cIndexedTriangleSet() override;

    static std::shared_ptr<cIndexedTriangleSet> create(const zemCore::cString& name);

    // The triangle counts of the coordinate, normal and texture coordinate
    // indices, replacing the base text; the last line has no line end.
    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    // The same counts follow the base pairs only when detailed.
    NodeProperties properties(bool detailed) const override;

    zemCore::cArray<ulkGeometry::cTriangleSimplex> coordIndex;
    zemCore::cArray<ulkGeometry::cTriangleSimplex> normalIndex;
    zemCore::cArray<ulkGeometry::cTriangleSimplex> textureCoordIndex;
    zemCore::cArray<ulkGeometry::cTriangleSimplex> colorIndex;
    // 1 or 2: the GPU copy rewrites its vertex attributes from the arrays in
    // force at every draw; any other value builds it once and keeps it.
    std::int32_t updateMode = 3;
};

}  // namespace zemGraphics
