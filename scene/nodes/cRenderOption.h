#pragma once

#include "scene/nodes/cNode.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {

// In a render option, Keep leaves the value in force.
enum class RenderMode : std::int32_t {
    Keep = 0,
    Polygonal = 1,
    Lines = 2,
    Points = 3,
    LinePoints = 4,
};

enum class DepthFunction : std::int32_t {
    Keep = 0,
    Less = 1,
    Equal = 2,
    LessEqual = 3,
    Greater = 4,
    GreaterEqual = 5,
    NotEqual = 6,
    Always = 7,
    Never = 8,
};

enum class DepthWrite : std::int32_t {
    Keep = 0,
    Write = 1,
    NoWrite = 2,
};

// How the geometry after it is rasterised: polygon mode, depth test, depth
// writing, line width and point size. Plain settings read at draw time; a
// width or size takes effect only above 0. Main thread only.
class cRenderOption : public cNode {
public:
    explicit cRenderOption(const zemCore::cString& name);
    cRenderOption(const cRenderOption& other) = default;
    ~cRenderOption() override;

    // An option without a name that keeps everything in force.
    static std::shared_ptr<cRenderOption> create();

    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    NodeProperties properties(bool detailed) const override;

    void setDepthFunction(DepthFunction function) { depthFunction = function; }

    RenderMode renderMode = RenderMode::Keep;
    DepthFunction depthFunction = DepthFunction::Keep;
    DepthWrite depthWrite = DepthWrite::Keep;
    float LineWidth = 0.0f;
    float PointSize = 0.0f;
};

}  // namespace zemGraphics
