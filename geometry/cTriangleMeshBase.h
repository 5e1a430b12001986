#pragma once

#include "geometry/cGeometricObject.h"
#include "geometry/cTriangleSimplex.h"

#include "core/math/Color3.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "core/cArray.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zemImaging {
// The in-memory image of the 2D layer, which lies above this library: meshes
// only hold images that the layer's loader made (see MeshImageLoader.h).
class cImage;
}  // namespace zemImaging

namespace ulkGeometry {

// The data of a triangle mesh. Positions and triangles always go together;
// every other attribute is optional, and an empty array means "not present":
//
// - normals, texture coordinates and colours are indexed by vertex index
//   unless their own index triangles are present, one per triangle, whose
//   corners index the attribute array instead;
// - tangents (w: handedness sign) are indexed by vertex index.
//
// The arrays are open to the owner, who fills them (the readers, the model
// code) and advances the two revision counters after changing values
// (vertexRevision) or triangles (triangleRevision), so that the renderer
// knows what to rebuild. The owner serialises use.
class cTriangleMeshBase : public cGeometricObject {
public:
    using Vertices = zemCore::cArray<zemMath::Vector3<float>>;
    using Triangles = zemCore::cArray<cTriangleSimplex>;
    using Normals = zemCore::cArray<zemMath::Vector3<float>>;
    using TextureCoordinates = zemCore::cArray<zemMath::Vector2<float>>;
    using Colors = zemCore::cArray<zemMath::Color3<float>>;
    using Tangents = zemCore::cArray<zemMath::Vector4<float>>;
    using Image = std::shared_ptr<zemImaging::cImage>;

    cTriangleMeshBase() = default;
    cTriangleMeshBase(std::uint32_t identifier, const zemCore::cString& name) : cGeometricObject(identifier, name) {}

    Vertices& vertices() { return mVertices; }
    const Vertices& vertices() const { return mVertices; }
    Triangles& triangles() { return mTriangles; }
    const Triangles& triangles() const { return mTriangles; }
    Normals& normals() { return mNormals; }
    const Normals& normals() const { return mNormals; }
    Triangles& normalIndices() { return mNormalIndices; }
    const Triangles& normalIndices() const { return mNormalIndices; }
    TextureCoordinates& textureCoordinates() { return mTextureCoordinates; }
    const TextureCoordinates& textureCoordinates() const { return mTextureCoordinates; }
    Triangles& textureCoordinateIndices() { return mTextureCoordinateIndices; }
    const Triangles& textureCoordinateIndices() const { return mTextureCoordinateIndices; }
    Colors& colors() { return mColors; }
    const Colors& colors() const { return mColors; }
    Triangles& colorIndices() { return mColorIndices; }
    const Triangles& colorIndices() const { return mColorIndices; }
    Tangents& tangents() { return mTangents; }
    const Tangents& tangents() const { return mTangents; }

    // 0 vertices: nothing is drawn.
    std::uint32_t vertexCount() const { return static_cast<std::uint32_t>(mVertices.count()); }
    // Deleted triangles included: they keep their places.
    std::uint32_t triangleCount() const { return static_cast<std::uint32_t>(mTriangles.count()); }
    std::uint32_t normalCount() const { return static_cast<std::uint32_t>(mNormals.count()); }
    std::uint32_t textureCoordinateCount() const { return static_cast<std::uint32_t>(mTextureCoordinates.count()); }
    std::uint32_t colorCount() const { return static_cast<std::uint32_t>(mColors.count()); }

    // The three vertex indices of triangle i; an index at or beyond the
    // triangle count throws cExceptionBase "Index outside of array bounds".
    const cTriangleSimplex& triangle(std::uint32_t i) const { return mTriangles.at(i); }
    // The cross product of the edges (v1 − v0) × (v2 − v0) of triangle i,
    // unit length on request (a degenerate triangle gives the zero vector
    // either way); the zero vector for a deleted triangle. Bad indices throw
    // "Index outside of array bounds".
    zemMath::Vector3<float> triangleNormal(std::uint32_t i, bool normalize) const;

    // Empty when the mesh has none.
    const Image& textureImage() const { return mTextureImage; }
    void setTextureImage(Image image) { mTextureImage = std::move(image); }
    const Image& normalMapImage() const { return mNormalMapImage; }
    void setNormalMapImage(Image image) { mNormalMapImage = std::move(image); }

    std::uint32_t vertexRevision() const { return mVertexRevision; }
    void advanceVertexRevision() { ++mVertexRevision; }
    std::uint32_t triangleRevision() const { return mTriangleRevision; }
    void advanceTriangleRevision() { ++mTriangleRevision; }

    // The vertex cache order of the triangles (vertexCacheOrder's), made
    // ahead by whoever makes the mesh on a thread of its own, so that the
    // renderer's first build on the drawing thread need not make it. Taken
    // once; none when it was not made, or when the triangle revision or the
    // triangle or vertex count changed since it was.
    void prepareVertexCacheOrder();
    std::optional<std::vector<std::uint32_t>> takeVertexCacheOrder();

protected:
    // Over every vertex, used or not.
    zemMath::cBoundingBox<float> computeBounds() const override;

    Vertices mVertices;
    Triangles mTriangles;
    Normals mNormals;
    Triangles mNormalIndices;
    TextureCoordinates mTextureCoordinates;
    Triangles mTextureCoordinateIndices;
    Colors mColors;
    Triangles mColorIndices;
    Tangents mTangents;
    Image mTextureImage;
    Image mNormalMapImage;
    std::uint32_t mVertexRevision = 0;
    std::uint32_t mTriangleRevision = 0;

private:
    struct sPreparedOrder {
        std::vector<std::uint32_t> order;
        std::uint32_t triangleRevision = 0;
        std::uint64_t triangleCount = 0;
        std::uint64_t vertexCount = 0;
    };
    std::optional<sPreparedOrder> mPreparedOrder;
};

}  // namespace ulkGeometry
