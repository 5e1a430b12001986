/*
 * Turns an implicit density field into an indexed triangle mesh by marching tetrahedra, and moves
 * meshes to and from PLY files. makeOrganMesh hands the cell count to cSurfaceBuilder, which
 * samples the field layer by layer along z and cuts each cell between two layers into tetrahedra.
 * Crossed grid edges become shared vertices, looked up by edge, so neighbouring triangles join by
 * index. Layers must be visited in ascending order, because only the latest two are held. The PLY
 * writer emits its bytes one by one and so does not depend on the host's byte order.
 */
#include "render/dx11/testing/OrganMesh.h"

#include "core/math/Vector3.h"
#include "core/cExceptionBase.h"
#include "core/text/cString.h"
#include "geometry/cPlyMeshIO.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/nativePath.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <unordered_map>
#include <utility>
#include <vector>

using ulkGeometry::cTriangleMesh;
using zemMath::Vector3;

namespace renderBench {

namespace {

constexpr float kIsoValue = 0.5f;

// 1 at the centre and 1/e (about 0.37) at a distance of radius. The offsets are from the centre;
// scaling one of them stretches or flattens the blob along that axis.
float blob(float dx, float dy, float dz, float radius) {
    return std::exp(-(dx * dx + dy * dy + dz * dz) / (radius * radius));
}

// Squared distance from p to the segment a..b.
float segmentDistanceSquared(const Vector3<float>& p, const Vector3<float>& a, const Vector3<float>& b) {
    const Vector3<float> ab = b - a;
    const Vector3<float> ap = p - a;
    // Projection of p onto the line, 0 at a and 1 at b. The points must differ, since the squared
    // length is the divisor. Clamping t gives the segment round ends.
    float t = (ap.x * ab.x + ap.y * ab.y + ap.z * ab.z) / (ab.x * ab.x + ab.y * ab.y + ab.z * ab.z);
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const Vector3<float> d = ap - ab * t;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Above kIsoValue inside. Every term has died down to well below the iso
// value at the faces of the cube, so the surface is closed.
float field(float x, float y, float z) {
    float value = blob(x + 0.3f, y - 0.15f, z, 0.42f) + blob(x - 0.32f, y - 0.1f, z + 0.05f, 0.4f) +
                  blob(x * 0.9f, y + 0.4f, z * 1.1f, 0.33f);
    // Already a squared distance, so it is not squared again below. Taken alone, this term reaches
    // 0.5 about 0.092 from the segment (0.11 times the root of ln 2).
    const float vessel = segmentDistanceSquared({x, y, z}, {0.05f, 0.3f, 0.0f}, {0.25f, 0.78f, 0.1f});
    value += std::exp(-vessel / (0.11f * 0.11f));
    value += 0.06f * std::sin(6.0f * x) * std::sin(5.0f * y + 1.0f) * std::sin(7.0f * z + 2.0f);
    return value;
}

Vector3<float> cross(const Vector3<float>& a, const Vector3<float>& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float dot(const Vector3<float>& a, const Vector3<float>& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The corners of a cell as offsets, and its six tetrahedra around the
// diagonal 0-6. Neighbouring cells split their shared face along the same
// diagonal, so the tetrahedra fill space without cracks.
constexpr int kCorner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                               {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Corner order within a tetrahedron carries no winding; addTriangle orients each triangle itself.
constexpr int kTetrahedra[6][4] = {{0, 5, 1, 6}, {0, 1, 2, 6}, {0, 2, 3, 6},
                                   {0, 3, 7, 6}, {0, 7, 4, 6}, {0, 4, 5, 6}};

// Good for one build() per object: the mesh and the edge map are never reset, so a second call
// would append the same triangles to the mesh already handed out.
class cSurfaceBuilder {
public:
    // Two layers of samples at a time: a full grid of a large count would
    // take hundreds of megabytes.
    explicit cSurfaceBuilder(int cells)
        : mCells(cells), mPoints(cells + 1), mStep(2.0f / static_cast<float>(cells)),
          mLayerSize(static_cast<std::size_t>(mPoints) * mPoints), mMesh(std::make_shared<cTriangleMesh>()) {
        for (auto& layer : mLayers) layer.resize(mLayerSize);
    }

    std::shared_ptr<cTriangleMesh> build() {
        sampleLayer(0);
        for (int k = 0; k < mCells; ++k) {
            // Overwrites layer k - 1, which no later cell reads: the cells of slab k touch layers
            // k and k + 1 only.
            sampleLayer(k + 1);
            for (int j = 0; j < mCells; ++j)
                for (int i = 0; i < mCells; ++i) addCell(i, j, k);
        }
        return mMesh;
    }

private:
    // Numbers grid points x fastest, then y, then z; position() and value() undo this. With 16
    // cells (17 points a side), point (1, 2, 3) is (3 * 17 + 2) * 17 + 1 = 902. The casts widen
    // before multiplying, so large grids don't overflow int.
    std::size_t index(int i, int j, int k) const {
        return (static_cast<std::size_t>(k) * mPoints + static_cast<std::size_t>(j)) * mPoints + static_cast<std::size_t>(i);
    }
    float coordinate(int i) const { return -1.0f + static_cast<float>(i) * mStep; }
    Vector3<float> position(std::size_t at) const {
        const auto points = static_cast<std::size_t>(mPoints);
        return {coordinate(static_cast<int>(at % points)), coordinate(static_cast<int>(at / points % points)),
                coordinate(static_cast<int>(at / (points * points)))};
    }
    void sampleLayer(int k) {
        std::vector<float>& layer = mLayers[k % 2];
        for (int j = 0; j < mPoints; ++j)
            for (int i = 0; i < mPoints; ++i)
                layer[static_cast<std::size_t>(j) * mPoints + i] = field(coordinate(i), coordinate(j), coordinate(k));
    }
    // Of a point in one of the two layers held.
    float value(std::size_t at) const { return mLayers[at / mLayerSize % 2][at % mLayerSize]; }
    // A sample equal to the iso value counts as outside, so the two ends of a crossed edge always
    // have different values.
    bool inside(std::size_t at) const { return value(at) > kIsoValue; }

    // One vertex per crossed grid edge, shared by every triangle that meets it.
    std::uint32_t edgeVertex(std::size_t a, std::size_t b) {
        // Both directions of an edge must give the same key, or its triangles would get separate
        // vertices and the surface would come apart.
        if (a > b) std::swap(a, b);
        // The multiplier is the number of points in the grid, larger than any b, so no two edges
        // share a key.
        const std::uint64_t key = static_cast<std::uint64_t>(a) * mLayerSize * mPoints + b;
        const auto found = mEdgeVertices.find(key);
        if (found != mEdgeVertices.end()) return found->second;
        // Linear crossing point from a to b: values 0.8 and 0.4 give 0.3 / 0.4 = 0.75. Call this
        // only for edges with one end inside and one outside; otherwise the divisor can be zero or
        // t leave 0 to 1.
        const float t = (value(a) - kIsoValue) / (value(a) - value(b));
        const Vector3<float> pa = position(a);
        const Vector3<float> pb = position(b);
        const auto vertex = static_cast<std::uint32_t>(mMesh->vertices().count());
        mMesh->vertices().append(pa + (pb - pa) * t);
        mEdgeVertices.emplace(key, vertex);
        return vertex;
    }

    // Faces out: away from a grid point that lies inside.
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::size_t insidePoint) {
        const auto& v = mMesh->vertices();
        const Vector3<float> normal = cross(v.at(b) - v.at(a), v.at(c) - v.at(a));
        const Vector3<float> centre = (v.at(a) + v.at(b) + v.at(c)) * (1.0f / 3.0f);
        // Sorting corners into inside and outside loses their orientation, so the winding is
        // decided here. A normal pointing back towards the inside point is reversed by swapping
        // two corners.
        if (dot(normal, centre - position(insidePoint)) < 0.0f) std::swap(b, c);
        mMesh->triangles().append({a, b, c});
    }

    void addCell(int i, int j, int k) {
        std::array<std::size_t, 8> corner{};
        int insideCount = 0;
        for (int c = 0; c < 8; ++c) {
            corner[c] = index(i + kCorner[c][0], j + kCorner[c][1], k + kCorner[c][2]);
            insideCount += inside(corner[c]) ? 1 : 0;
        }
        // A cell wholly on one side has no crossed edge.
        if (insideCount == 0 || insideCount == 8) return;
        for (const auto& tetrahedron : kTetrahedra) {
            std::array<std::size_t, 4> in{};
            std::array<std::size_t, 4> out{};
            int ins = 0;
            int outs = 0;
            for (int c : tetrahedron) {
                if (inside(corner[c]))
                    in[ins++] = corner[c];
                else
                    out[outs++] = corner[c];
            }
            // One corner differs from the other three: the triangle cuts it off, through the three
            // edges that meet there. With none or all four inside, no branch applies.
            if (ins == 1) {
                addTriangle(edgeVertex(in[0], out[0]), edgeVertex(in[0], out[1]), edgeVertex(in[0], out[2]), in[0]);
            } else if (ins == 3) {
                addTriangle(edgeVertex(out[0], in[0]), edgeVertex(out[0], in[1]), edgeVertex(out[0], in[2]), in[0]);
            } else if (ins == 2) {
                // The four crossed edges in order round the quad.
                const std::uint32_t q0 = edgeVertex(in[0], out[0]);
                // Consecutive edges share a tetrahedron corner, so each side of the quad lies in
                // one face. Exchanging q2 and q3 would make the outline cross itself.
                const std::uint32_t q1 = edgeVertex(in[0], out[1]);
                const std::uint32_t q2 = edgeVertex(in[1], out[1]);
                const std::uint32_t q3 = edgeVertex(in[1], out[0]);
                addTriangle(q0, q1, q2, in[0]);
                addTriangle(q0, q2, q3, in[0]);
            }
        }
    }

    int mCells;
    int mPoints;
    float mStep;
    std::size_t mLayerSize;
    // Layer k lives in slot k % 2. At 395 cells each slot holds 396 * 396 floats, about 627 kB.
    std::array<std::vector<float>, 2> mLayers;
    std::unordered_map<std::uint64_t, std::uint32_t> mEdgeVertices;
    std::shared_ptr<cTriangleMesh> mMesh;
};

// Lowest byte first by shifting, whatever the host's order: 0x00012345 is written as 45 23 01 00.
void put32(std::ofstream& out, std::uint32_t value) {
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                           static_cast<char>((value >> 16) & 0xFF), static_cast<char>((value >> 24) & 0xFF)};
    out.write(bytes, 4);
}

// Keeps only the low 16 bits; the caller makes sure that the value fits.
void put16(std::ofstream& out, std::uint32_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
    out.write(bytes, 2);
}

void putFloat(std::ofstream& out, float value) {
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    put32(out, bits);
}

}  // namespace

std::shared_ptr<cTriangleMesh> makeOrganMesh(int cells) {
    if (cells < 2) throw zemCore::cExceptionBase(zemCore::cString::format("Too few cells for a surface: %d", cells));
    return cSurfaceBuilder(cells).build();
}

void writeBinaryPly(const cTriangleMesh& mesh, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw zemCore::cExceptionBase(zemCore::cString::format("Cannot write %s", path.c_str()));
    const auto& vertices = mesh.vertices();
    const auto& triangles = mesh.triangles();
    // Indices start at 0, so 65,536 vertices still fit: the highest index is 0xFFFF. One more
    // vertex switches the whole file to 32 bits.
    const bool shortIndices = vertices.count() <= 0x10000;
    out << "ply\nformat binary_little_endian 1.0\n"
        << "element vertex " << vertices.count() << "\nproperty float x\nproperty float y\nproperty float z\n"
        << "element face " << triangles.count() << "\nproperty list uchar " << (shortIndices ? "ushort" : "uint")
        << " vertex_indices\nend_header\n";
    for (std::uint64_t v = 0; v < vertices.count(); ++v) {
        putFloat(out, vertices.at(v).x);
        putFloat(out, vertices.at(v).y);
        putFloat(out, vertices.at(v).z);
    }
    for (std::uint64_t t = 0; t < triangles.count(); ++t) {
        // The list length that precedes each face's indices, a single byte as the header declares.
        out.put(3);
        for (std::uint32_t corner : triangles.at(t).index) shortIndices ? put16(out, corner) : put32(out, corner);
    }
    // Flushing here brings out errors of buffered writes, which the destructor would swallow.
    // Earlier failures stay set in the stream, so this one check covers them too.
    if (!out.flush()) throw zemCore::cExceptionBase(zemCore::cString::format("Cannot write %s", path.c_str()));
}

// Exceptions from opening or parsing pass through to the caller; a mesh is returned only when the
// reader comes back normally.
std::shared_ptr<cTriangleMesh> readPly(const std::string& path) {
    auto mesh = std::make_shared<cTriangleMesh>();
    zemIO::cFileInputStream stream(zemIO::cFile(zemIO::locationFromNativePath(path)), 1u << 20);
    ulkGeometry::cPlyMeshIO::readMesh(*mesh, stream, zemCore::cString(path.c_str()));
    return mesh;
}

}  // namespace renderBench
