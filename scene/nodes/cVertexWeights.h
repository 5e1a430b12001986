#pragma once

#include "scene/nodes/cNode.h"

#include "core/cHashMap.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {

// A weight per vertex index, read from a mesh file and carried along in the
// graph; the renderer does not use it. Filled directly by the mesh reader.
// Main thread only.
class cVertexWeights : public cNode {
public:
    static constexpr std::uint32_t BinCount = 4096;

    explicit cVertexWeights(const zemCore::cString& name);
    ~cVertexWeights() override;

    static std::shared_ptr<cVertexWeights> create(const zemCore::cString& name);

    // The entry count, with the line end, replacing the base text.
    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    // The entry count follows the base pairs only when detailed.
    NodeProperties properties(bool detailed) const override;

    // Vertex index to weight.
    ulkUtilities::cHashMap<unsigned int, float> values{BinCount};
};

}  // namespace zemGraphics
