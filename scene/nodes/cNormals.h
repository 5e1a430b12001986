#pragma once

#include "scene/nodes/cNode.h"

#include "core/math/Vector3.h"
#include "core/cArray.h"

#include <memory>

namespace zemGraphics {

// The normals of the indexed triangle sets that follow it. Filled directly by
// the mesh reader; the renderer reads the array while it draws. Main thread
// only.
class cNormals : public cNode {
public:
    explicit cNormals(const zemCore::cString& name);
    ~cNormals() override;

    static std::shared_ptr<cNormals> create(const zemCore::cString& name);

    // One line (the count) without a line end, replacing the base text.
    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    // The count follows the base pairs only when detailed.
    NodeProperties properties(bool detailed) const override;

    zemCore::cArray<zemMath::Vector3<float>> normals;
};

}  // namespace zemGraphics
