#pragma once

#include "geometry/cTriangleMesh.h"

#include "core/text/cString.h"

namespace zemIO {
class cInputStream;
}  // namespace zemIO

namespace ulkGeometry {

// Reads PLY models: ASCII, binary little-endian and binary big-endian, with
// any element and property types. Taken from the "vertex" element: x, y, z;
// nx, ny, nz; red, green, blue (integers scaled from their type's range to 0
// to 1, floats as they are); s and t, u and v, or texture_u and texture_v.
// From the "face" element: the list vertex_indices (or vertex_index), each
// polygon as a fan. Other elements and properties are read past, and so
// are header lines of no known keyword (free text that some writers put
// there). Attributes are indexed by vertex; a second vertex element is
// refused.
//
// Counts are checked against the bytes that are there before anything is
// reserved, and every index against the declared vertices, so a truncated
// or hostile file throws cExceptionBase naming the stream and the line (of
// ASCII data) or byte offset (of binary data). Any thread.
class cPlyMeshIO {
public:
    // Replaces the mesh's positions, triangles and attributes; the name is
    // the one messages give the stream.
    static void readMesh(cTriangleMesh& mesh, zemIO::cInputStream& stream,
                         const zemCore::cString& name = zemCore::cString("PLY stream"));
};

}  // namespace ulkGeometry
