#pragma once

#include "core/math/Vector3.h"
#include "scene/nodes/cLight.h"

#include <memory>

namespace zemGraphics {

// A light from one direction, the same everywhere: the renderer's headlight
// and the lights of loaded scenes. Main thread only.
class cDirectionalLight : public cLight {
public:
    explicit cDirectionalLight(const zemCore::cString& name);
    explicit cDirectionalLight(const char* utf8Name);
    ~cDirectionalLight() override;

    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    NodeProperties properties(bool detailed) const override;

    // Written directly; the headlight's is fixed to the camera.
    zemMath::Vector3<float> direction{0.0f, 0.0f, 1.0f};
};

}  // namespace zemGraphics
