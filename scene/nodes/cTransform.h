#pragma once

#include "scene/nodes/cCoordinateAxes.h"
#include "scene/nodes/cNode.h"

#include "core/math/TransformT.h"

#include <memory>

namespace zemGraphics {

// Changes the model transform of the nodes that follow it by its
// TransformT (starting as the identity), and carries axes that show its
// frame when enabled. The transform's own setters announce changes through
// its `changed` event. Main thread only.
class cTransform : public cNode, public zemMath::TransformT<float> {
public:
    explicit cTransform(const zemCore::cString& name);
    ~cTransform() override;

    static std::shared_ptr<cTransform> create();
    static std::shared_ptr<cTransform> create(const zemCore::cString& name);

    // Copies the other transform through this one's setters (the order of
    // operations silently first, then scale factor, center, scale
    // orientation, translation and rotation), so listeners hear each change.
    void setTransform(const zemMath::TransformT<float>& transform);

    cCoordinateAxes& axes() { return mAxes; }
    const cCoordinateAxes& axes() const { return mAxes; }

    // Five lines, replacing the base text; the last has no line end.
    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    NodeProperties properties(bool detailed) const override;

private:
    cCoordinateAxes mAxes;
};

}  // namespace zemGraphics
