#pragma once

#include "geometry/cTriangleMeshBase.h"

#include <cstdint>

namespace ulkGeometry {

// The triangle mesh that models, pins and prosections are made of, shared by
// the scene nodes that draw it and the partitioned sets that search it.
// Neither operation below advances a revision counter: that stays the
// owner's call, made once after all its changes.
class cTriangleMesh : public cTriangleMeshBase {
public:
    cTriangleMesh() = default;
    // Reserves room without adding anything.
    cTriangleMesh(std::uint32_t vertexCapacity, std::uint32_t triangleCapacity);

    // Gives every vertex the unit sum of the unit normals of the triangles
    // that use it (the zero vector for an unused vertex or one whose normals
    // cancel), and drops the normal index triangles: the normals are then
    // indexed by vertex. Deleted and degenerate triangles add nothing. A
    // vertex index beyond the vertices throws "Index outside of array bounds".
    void computeVertexNormals();

    // Turns separately indexed attributes into one index per vertex: every
    // distinct combination of (vertex, normal, texture coordinate, colour)
    // indices met at a triangle corner becomes one vertex, numbered in the
    // order of first use, with its attribute values copied; then the index
    // triangles are dropped. Tangents follow their vertex. Deleted triangles
    // keep their place and marker; vertices that no triangle uses are gone
    // afterwards. Nothing changes when no attribute has index triangles.
    // Index triangles whose count is not the triangle count, and indices
    // beyond their array, throw cExceptionBase naming the attribute, before
    // anything has changed.
    void unifyVertexIndices();
};

}  // namespace ulkGeometry
