#pragma once

#include "scene/nodes/cNode.h"

#include <memory>

namespace zemGraphics {

// A pyramid with its apex at the origin opening along -z, its rectangular base
// at z = -height; the renderer builds its triangles. Main thread only.
class cPyramid : public cNode {
public:
    explicit cPyramid(const zemCore::cString& name);
    ~cPyramid() override;

    static std::shared_ptr<cPyramid> create(const zemCore::cString& name);

    float height = 1.0f;
    float baseWidth = 1.0f;
    float baseDepth = 1.0f;
};

}  // namespace zemGraphics
