#pragma once

#include "core/math/Color3.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "core/cArray.h"
#include "geometry/cTriangleSimplex.h"
#include "scene/nodes/cNodeContextObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemGraphics {

class cContext3D;

// The attributes handed to a build; none owned, each may be null, and an
// empty array counts as absent. Without their own index arrays attributes
// are taken per vertex; tangents always follow the coordinate index.
struct sVertexAttributeArrays {
    const zemCore::cArray<zemMath::Vector3<float>>* normals = nullptr;
    const zemCore::cArray<zemMath::Vector2<float>>* textureCoordinates = nullptr;
    const zemCore::cArray<zemMath::Vector4<float>>* tangents = nullptr;
    const zemCore::cArray<zemMath::Color3<float>>* colors = nullptr;
    const zemCore::cArray<ulkGeometry::cTriangleSimplex>* normalIndices = nullptr;
    const zemCore::cArray<ulkGeometry::cTriangleSimplex>* textureCoordinateIndices = nullptr;
    const zemCore::cArray<ulkGeometry::cTriangleSimplex>* colorIndices = nullptr;
};

// What the device holds of a set, as last uploaded: the interleaved
// vertices (stride bytes each, in the set's layout) and the indices.
struct sVertexArrayContents {
    std::vector<std::uint8_t> vertices;
    std::vector<unsigned> indices;
};

// The device-ready form of one piece of geometry: one interleaved vertex
// array in one of six layouts and one array of 32-bit indices. The device
// implementation owns the buffers and the draw calls. Owned alone by the
// context mesh, indexed triangle array or shape cache that made it; main
// thread only.
class cContextVertexArraySet : public cNodeContextObject {
public:
    // Vertex layouts: L position, N normal, T texture coordinate, the second
    // T tangent, C colour; 32-bit floats without gaps.
    enum Layout : unsigned { LT = 0, LNT = 1, LNTT = 2, LN = 3, L = 4, LNC = 5 };
    enum Primitive : int { PointList = 0, LineList = 1, LineStrip = 2, TriangleList = 3, TriangleStrip = 4 };

    // 0 drops the CPU copies once uploaded; other values keep them for updates.
    explicit cContextVertexArraySet(int keepSourceData) : keepSourceData(keepSourceData) {}
    ~cContextVertexArraySet() override = default;

    // Rewrites the vertex data from new values (through the source-index
    // arrays after a de-indexing build) and uploads it.
    virtual void updateAttributes(cContext3D& context, const zemCore::cArray<zemMath::Vector3<float>>& coordinates,
                                  const sVertexAttributeArrays& attributes) = 0;
    virtual void updateCoordinates(cContext3D& context, const zemCore::cArray<zemMath::Vector3<float>>& coordinates,
                                   bool onlyIfChanged) = 0;
    virtual std::uint32_t vertexCount() const { return mVertexCount; }
    virtual bool isTextured() const { return false; }
    virtual void draw(cContext3D& context, int primitive, bool indexed, unsigned count, unsigned start) = 0;
    virtual void createVertexBuffer(cContext3D& context, const std::uint8_t* vertices, unsigned vertexCount) = 0;
    virtual void createIndexBuffer(cContext3D& context, const unsigned* indices, unsigned indexCount) = 0;
    virtual void updateIndexBuffer(cContext3D& context, const unsigned* indices, unsigned indexCount, bool force) = 0;
    // Copies the device buffers back, for owners whose source arrays went
    // once the device held them. Empty when the buffers are gone or the
    // device cannot give them (a removed device); never throws, as it runs
    // on release.
    virtual sVertexArrayContents readBack() = 0;

    // Every attribute per vertex, the indices as given. Throws
    // cExceptionBase when an attribute's count is not the vertex count.
    void buildDirect(cContext3D& context, const zemCore::cArray<zemMath::Vector3<float>>& coordinates,
                     const unsigned* indices, unsigned count, const sVertexAttributeArrays& attributes);
    // Merges each distinct (coordinate, normal, texture coordinate) index
    // combination of the triangles' corners into one vertex; deleted
    // triangles give nothing. The direct build when no attribute has an
    // index array of its own.
    void buildDeindexed(cContext3D& context, const zemCore::cArray<zemMath::Vector3<float>>& coordinates,
                        const zemCore::cArray<ulkGeometry::cTriangleSimplex>& triangles,
                        const sVertexAttributeArrays& attributes);

    // Layout and stride for the attributes present.
    void chooseLayout(const sVertexAttributeArrays& attributes);

    unsigned layoutCode() const { return layout; }
    unsigned indexCount() const { return mIndexCount; }

    int keepSourceData;
    std::uint32_t stride = 0;
    unsigned layout = L;
    // The interleaved vertices, stride bytes each, until uploaded.
    std::vector<std::uint8_t> vertexData;
    // Per built vertex, the attribute entry it was made from (de-indexing only).
    zemCore::cArray<unsigned> sourceCoordinateIndices;
    zemCore::cArray<unsigned> sourceNormalIndices;
    zemCore::cArray<unsigned> sourceTexCoordIndices;
    zemCore::cArray<unsigned> sourceColorIndices;

protected:
    std::uint32_t mVertexCount = 0;
    std::uint32_t mIndexCount = 0;
};

}  // namespace zemGraphics
