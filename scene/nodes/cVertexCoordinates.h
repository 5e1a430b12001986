#pragma once

#include "scene/nodes/cNode.h"

#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "core/cArray.h"

#include <memory>

namespace zemGraphics {

// The vertex positions of the indexed triangle sets that follow it, with a
// tangent per position (w the handedness) or none. Filled directly by the
// mesh reader; the renderer reads the arrays while it draws. Main thread only.
class cVertexCoordinates : public cNode {
public:
    explicit cVertexCoordinates(const zemCore::cString& name);
    ~cVertexCoordinates() override;

    static std::shared_ptr<cVertexCoordinates> create(const zemCore::cString& name);

    // Two lines (the counts), replacing the base text; the last has no line end.
    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    // The counts follow the base pairs only when detailed.
    NodeProperties properties(bool detailed) const override;

    zemCore::cArray<zemMath::Vector3<float>> coordinates;
    // Empty, or one per coordinate.
    zemCore::cArray<zemMath::Vector4<float>> tangents;
};

}  // namespace zemGraphics
