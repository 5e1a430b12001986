#pragma once

#include "scene/nodes/cNode.h"

#include "core/math/Vector2.h"
#include "core/cArray.h"

#include <memory>

namespace zemGraphics {

// The texture coordinates of the indexed triangle sets that follow it.
// Filled directly by the mesh reader; the renderer reads the array while it
// draws. Main thread only.
class cTextureCoordinates : public cNode {
public:
    explicit cTextureCoordinates(const zemCore::cString& name);
    ~cTextureCoordinates() override;

    static std::shared_ptr<cTextureCoordinates> create(const zemCore::cString& name);

    // One line (the count) without a line end, replacing the base text.
    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    // The count follows the base pairs only when detailed.
    NodeProperties properties(bool detailed) const override;

    zemCore::cArray<zemMath::Vector2<float>> textureCoordinates;
};

}  // namespace zemGraphics
