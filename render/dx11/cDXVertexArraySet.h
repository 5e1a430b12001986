#pragma once

#include "host/gfx/d3d11.h"
#include "render/cContextVertexArraySet.h"
#include "render/dx11/cComRef.h"

namespace zemGraphics {

// A vertex array set in two Direct3D buffers: the interleaved vertices and
// the 32-bit indices. Owned by whoever built it; main thread only. Buffer
// creation failures throw with their HRESULT.
class cDXVertexArraySet : public cContextVertexArraySet {
public:
    // The direct build: every attribute per vertex, the indices as given.
    cDXVertexArraySet(cContext3D& context, int keepSourceData,
                      const zemCore::cArray<zemMath::Vector3<float>>& coordinates,
                      const zemCore::cArray<unsigned>& indices, const sVertexAttributeArrays& attributes);
    // An empty set for a context mesh, which builds it on its first update.
    explicit cDXVertexArraySet(int keepSourceData) : cContextVertexArraySet(keepSourceData) {}
    ~cDXVertexArraySet() override;

    void release(int contextKey) override;
    // Rewrites every attribute of the layout (tangents and colours too).
    void updateAttributes(cContext3D& context, const zemCore::cArray<zemMath::Vector3<float>>& coordinates,
                          const sVertexAttributeArrays& attributes) override;
    // Replaces only the positions; the other attributes of an interleaved
    // layout stay as they are.
    void updateCoordinates(cContext3D& context, const zemCore::cArray<zemMath::Vector3<float>>& coordinates,
                           bool onlyIfChanged) override;
    // Through staging copies on the buffers' own device.
    sVertexArrayContents readBack() override;
    bool isTextured() const override { return layout == LT || layout == LNT || layout == LNTT; }
    // Kinds outside PointList..TriangleStrip keep the topology in force.
    void draw(cContext3D& context, int primitive, bool indexed, unsigned count, unsigned start) override;
    void createVertexBuffer(cContext3D& context, const std::uint8_t* vertices, unsigned vertexCount) override;
    void createIndexBuffer(cContext3D& context, const unsigned* indices, unsigned indexCount) override;
    // onlyIfChanged: the same array as last time uploads nothing; a new
    // count always makes a new buffer.
    void updateIndexBuffer(cContext3D& context, const unsigned* indices, unsigned indexCount,
                           bool onlyIfChanged) override;

    cComRef<host::ID3D11Buffer> vertexBuffer;
    cComRef<host::ID3D11Buffer> indexBuffer;

private:
    // The arrays last uploaded, compared by identity only.
    const void* mCoordinateSource = nullptr;
    const unsigned* mIndexSource = nullptr;
};

}  // namespace zemGraphics
