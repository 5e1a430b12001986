#pragma once

#include "scene/nodes/cNode.h"

#include "core/math/Vector3.h"
#include "core/cArray.h"

#include <memory>

namespace zemGraphics {

// The vertex colours (red, green, blue) of the indexed triangle sets that
// follow it. Filled directly by the mesh reader; the renderer reads the array
// while it draws. Its dumps are those of any node. Main thread only.
class cVertexColors : public cNode {
public:
    explicit cVertexColors(const zemCore::cString& name);
    ~cVertexColors() override;

    static std::shared_ptr<cVertexColors> create(const zemCore::cString& name);

    zemCore::cArray<zemMath::Vector3<float>> colors;
};

}  // namespace zemGraphics
