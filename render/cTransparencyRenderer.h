#pragma once

#include "core/Dimension2.h"

#include <memory>

namespace zemGraphics {

class cNode;
class cRenderer;

// Order-independent transparency: draws a pass into its own targets
// (calling the renderer's renderPass itself) and composites the captured
// layers at the end of the frame. Owned by the renderer while it is on.
class cTransparencyRenderer {
public:
    virtual ~cTransparencyRenderer() = default;

    virtual void setSize(const zemMath::Dimension2<int>& size) = 0;
    virtual void render(cRenderer& renderer, const std::shared_ptr<cNode>& root, int pass) = 0;
    virtual void resolve(cRenderer& renderer) = 0;
};

}  // namespace zemGraphics
