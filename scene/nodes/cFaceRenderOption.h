#pragma once

#include "scene/nodes/cNode.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {

// CW culls back faces, CCW front faces.
enum class FaceCulling : std::int32_t {
    CW = 0,
    CCW = 1,
    None = 2,
};

enum class FaceLighting : std::int32_t {
    Off = 0,
    Front = 1,
    // Both faces lit.
    Both = 2,
};

// Face culling and one- or two-sided lighting for the geometry after it.
// Plain settings read at draw time. Main thread only.
class cFaceRenderOption : public cNode {
public:
    // No culling, front faces lit.
    explicit cFaceRenderOption(const zemCore::cString& name);
    cFaceRenderOption(const cFaceRenderOption& other) = default;
    ~cFaceRenderOption() override;

    // An option without a name: no culling, front faces lit.
    static std::shared_ptr<cFaceRenderOption> create();

    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    NodeProperties properties(bool detailed) const override;

    FaceCulling faceCulling = FaceCulling::None;
    FaceLighting faceLighting = FaceLighting::Front;
};

}  // namespace zemGraphics
