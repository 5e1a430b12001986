#pragma once

#include "core/math/Dimension2.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {

class cContext3D;
class cNode;
class cRenderer;

// What the transparent passes of the last frame took.
struct sTransparencyStatistics {
    // Fragments captured, each composited once.
    std::uint64_t fragments = 0;
    // Bytes of fragment storage held after the frame.
    std::uint64_t storageBytes = 0;
    // Screen regions the frame was captured and composited in: 1 when its
    // fragments fitted the storage together, more when the storage limit
    // cut it into bands, 0 when nothing was captured.
    unsigned regions = 0;
};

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
    virtual sTransparencyStatistics statistics() const { return {}; }
};

}  // namespace zemGraphics
