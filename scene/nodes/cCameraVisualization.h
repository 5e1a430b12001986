#pragma once

#include "scene/nodes/cNode.h"

#include <memory>

namespace zemGraphics {

class cCamera;

// Shows a camera's view as a pyramid from its position along its viewing
// direction, length units long. Without a camera nothing is shown. Main
// thread only.
class cCameraVisualization : public cNode {
public:
    explicit cCameraVisualization(const zemCore::cString& name);
    ~cCameraVisualization() override;

    static std::shared_ptr<cCameraVisualization> create(const zemCore::cString& name);

    std::shared_ptr<cCamera> camera;
    float length = 1.0f;
};

}  // namespace zemGraphics
