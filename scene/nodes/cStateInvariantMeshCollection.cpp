/*
 * Treats a set of meshes as one node: context object queries, releases and the text dump cover the
 * node itself and then reach into the array. The array's entries must not be null, since each one
 * visited is dereferenced without a test.
 */
#include "scene/nodes/cStateInvariantMeshCollection.h"

#include <string>

namespace zemGraphics {

using zemCore::cString;

cStateInvariantMeshCollection::cStateInvariantMeshCollection()
    : cMeshNodeBase(NodeType::StateInvariantMeshCollection, cString()) {}

// The meshes go before the mesh-node part.
cStateInvariantMeshCollection::~cStateInvariantMeshCollection() = default;

std::shared_ptr<cStateInvariantMeshCollection> cStateInvariantMeshCollection::create() {
    return std::make_shared<cStateInvariantMeshCollection>();
}

bool cStateInvariantMeshCollection::hasContextObjects() const {
    // Stops at the first yes, so later meshes may not be asked.
    if (cMeshNodeBase::hasContextObjects()) return true;
    for (std::uint64_t i = 0; i < mMeshes.count(); ++i) {
        const std::shared_ptr<cMeshNodeBase>& mesh = *mMeshes.elementAt(i);
        if (mesh->hasContextObjects()) return true;
    }
    return false;
}

void cStateInvariantMeshCollection::releaseContextObjects(int contextKey) {
    for (std::uint64_t i = 0; i < mMeshes.count(); ++i) {
        // A copy: the release may reach back into the array.
        const std::shared_ptr<cMeshNodeBase> mesh = *mMeshes.elementAt(i);
        // The local copy also keeps the mesh alive until its release returns, even if its array
        // entry is dropped meanwhile.
        mesh->releaseContextObjects(contextKey);
    }
    cMeshNodeBase::releaseContextObjects(contextKey);
}

cString cStateInvariantMeshCollection::describe(const char* indent, const cString& lineEnd) const {
    const char* end = lineEnd.utf8();
    const int count = static_cast<int>(mMeshes.count());
    cString text = cMeshNodeBase::describe(indent, lineEnd);
    // The 10 in the text is a literal and has to change together with DescribedMeshes. Twelve
    // meshes read "mesh count: 12 (showing 10)"; exactly ten read "mesh count: 10".
    text += mMeshes.count() > DescribedMeshes ? cString::format("%s  mesh count: %i (showing 10)%s", indent, count, end)
                                              : cString::format("%s  mesh count: %i%s", indent, count, end);
    const std::string meshIndent = std::string(indent) + "\t";
    for (std::uint64_t i = 0; i < mMeshes.count() && i < DescribedMeshes; ++i) {
        const std::shared_ptr<cMeshNodeBase>& mesh = *mMeshes.elementAt(i);
        // Each mesh's text gets a line end here, the last one included.
        text += mesh->describe(meshIndent.c_str(), lineEnd) + lineEnd;
    }
    return text;
}

}  // namespace zemGraphics
