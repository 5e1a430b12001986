#pragma once

#include "scene/nodes/cNode.h"

#include <memory>

namespace zemGraphics {

// A sphere around the origin; the renderer builds its triangles. The radius
// is written directly by the scenes that use it (pins, views). Main thread
// only.
class cSphere : public cNode {
public:
    explicit cSphere(const zemCore::cString& name);
    ~cSphere() override;

    static std::shared_ptr<cSphere> create(const zemCore::cString& name);

    // One line without a line end, replacing the base text.
    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    NodeProperties properties(bool detailed) const override;

    float radius = 0.5f;
};

}  // namespace zemGraphics
