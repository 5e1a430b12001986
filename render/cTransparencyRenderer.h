#pragma once

#include "core/math/Dimension2.h"

#include <memory>

namespace zemGraphics {

class cContext3D;
class cNode;
class cRenderer;

// Order-independent transparency: draws a pass into its own targets
// (calling the renderer's renderPass itself) and composites the captured
// layers at the end of the frame. Owned by the renderer while it is on;
// driven once per frame with setSize, render for each pass, then resolve.
// Main thread only.
class cTransparencyRenderer {
public:
    virtual ~cTransparencyRenderer() = default;

    // The surface drawn into; one of another API's kind is not kept.
    virtual void setContext(const std::shared_ptr<cContext3D>& context) = 0;
    virtual bool isEnabled() const = 0;
    // Off: every pass is drawn straight through the renderer.
    virtual void setEnabled(bool enabled) = 0;
    virtual void setSize(const zemMath::Dimension2<int>& size) = 0;
    virtual void render(cRenderer& renderer, const std::shared_ptr<cNode>& root, int pass) = 0;
    virtual void resolve(cRenderer& renderer) = 0;
};

}  // namespace zemGraphics
