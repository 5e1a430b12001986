#pragma once

#include "scene/nodes/cMeshNodeBase.h"

#include "core/cArray.h"

#include <memory>

namespace zemGraphics {

// Mesh nodes drawn with one shared render state. The meshes are not
// children: the owner fills the array directly, the renderer's handler draws
// them and the hit traversal tests them, and they appear neither among the
// children nor in the lookups. Unnamed. Main thread only.
class cStateInvariantMeshCollection : public cMeshNodeBase {
public:
    // The most meshes the text dump describes.
    static constexpr std::uint64_t DescribedMeshes = 10;

    cStateInvariantMeshCollection();
    ~cStateInvariantMeshCollection() override;

    static std::shared_ptr<cStateInvariantMeshCollection> create();

    // The node's own answer, then each mesh's in order.
    bool hasContextObjects() const override;
    // Each mesh's in order, then the node's own.
    void releaseContextObjects(int contextKey) override;
    // The base text, the mesh count and the first ten meshes' texts, one tab
    // further in.
    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;

    zemCore::cArray<std::shared_ptr<cMeshNodeBase>>& meshes() { return mMeshes; }
    const zemCore::cArray<std::shared_ptr<cMeshNodeBase>>& meshes() const { return mMeshes; }

private:
    zemCore::cArray<std::shared_ptr<cMeshNodeBase>> mMeshes;
};

}  // namespace zemGraphics
