#pragma once

#include "core/math/Quaternion.h"
#include "scene/nodes/cCoordinateAxes.h"
#include "scene/nodes/cNode.h"

#include <memory>

namespace zemGraphics {

// Turns the nodes that follow it by a rotation about the origin, and carries
// axes that show its frame when enabled. Main thread only.
class cRotation : public cNode {
public:
    explicit cRotation(const zemCore::cString& name);
    ~cRotation() override;

    static std::shared_ptr<cRotation> create(const zemCore::cString& name);

    cCoordinateAxes& axes() { return mAxes; }
    const cCoordinateAxes& axes() const { return mAxes; }

    zemMath::Quaternion rotation;

private:
    cCoordinateAxes mAxes;
};

}  // namespace zemGraphics
