#pragma once

#include "geometry/cTriangleMesh.h"

#include <memory>
#include <string>

namespace renderBench {

// The organ's cell count for the frame benchmarks: about 1.4 million
// triangles.
constexpr int kOrganCells = 395;

// A stand-in for an anatomical model, since none may ship with the sources:
// the isosurface of a smooth synthetic field (two lobes, a tapered apex and
// a vessel leaving the top, with a gentle ripple), sampled on a grid of
// `cells` cells along each axis of the cube from -1 to 1 and cut into
// tetrahedra. The surface is closed and every triangle faces out
// (counter-clockwise seen from outside); it has no normals. Triangles grow
// with the square of `cells`: about 2,300 for 16 and 1.4 million for 395.
// Deterministic: the same count gives the same mesh, byte for byte.
std::shared_ptr<ulkGeometry::cTriangleMesh> makeOrganMesh(int cells);

// Binary little-endian PLY of the positions and triangles: float x, y, z
// and a face list of 16-bit indices (32-bit when there are more vertices
// than 16 bits count), the smallest form the readers take.
void writeBinaryPly(const ulkGeometry::cTriangleMesh& mesh, const std::string& path);

// The mesh of a PLY file given by its native path (as a command line or the
// environment names it).
std::shared_ptr<ulkGeometry::cTriangleMesh> readPly(const std::string& path);

}  // namespace renderBench
