#pragma once

#include "core/cArray.h"
#include "core/Vector3.h"
#include "scene/nodes/cNodeContextObject.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {

class cContext3D;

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

    virtual void updateCoordinates(cContext3D& context, const zemCore::cArray<zemMath::Vector3<float>>& coordinates,
                                   bool onlyIfChanged) = 0;
    virtual std::uint32_t vertexCount() const { return mVertexCount; }
    virtual bool isTextured() const { return false; }
    virtual void draw(cContext3D& context, int primitive, bool indexed, unsigned count, unsigned start) = 0;

    unsigned layoutCode() const { return layout; }
    unsigned indexCount() const { return mIndexCount; }

    int keepSourceData;
    std::uint32_t stride = 0;
    unsigned layout = L;

protected:
    std::uint32_t mVertexCount = 0;
    std::uint32_t mIndexCount = 0;
};

}  // namespace zemGraphics
