#pragma once

#include "render/cContextVertexArraySet.h"
#include "scene/nodes/cNodeContextObject.h"

#include <functional>
#include <memory>

namespace zemGraphics {

class cContext3D;
class cIndexedTriangleSet;

// The context object of an indexed triangle set: its vertex array set,
// de-indexed from the node's index arrays on the first update and afterwards
// only rewritten in place (update modes 1 and 2). Holds the node weakly;
// made by the renderer on the node's first draw. Main thread only.
class cContextIndexedTriangleArrays : public cNodeContextObject {
public:
    // Makes an empty device set that keeps (non-zero) or drops its CPU copies.
    using SetFactory = std::function<std::unique_ptr<cContextVertexArraySet>(int keepSourceData)>;

    cContextIndexedTriangleArrays(const std::shared_ptr<cIndexedTriangleSet>& node, SetFactory makeSet);
    // Releases the set for all contexts first.
    ~cContextIndexedTriangleArrays() override;

    // Frees the set's device buffers and keeps the set.
    void release(int contextKey) override;
    // The coordinates and attributes in force where the node is drawn.
    void update(cContext3D& context, const zemCore::cArray<zemMath::Vector3<float>>& coordinates,
                const sVertexAttributeArrays& attributes);

    cContextVertexArraySet* vertexArraySet() const { return mVertexArraySet.get(); }

private:
    std::weak_ptr<cIndexedTriangleSet> mNode;
    std::unique_ptr<cContextVertexArraySet> mVertexArraySet;
    SetFactory mMakeSet;
};

}  // namespace zemGraphics
