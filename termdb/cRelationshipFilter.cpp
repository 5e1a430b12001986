/*
 * Decides child by child whether a walk admits it, by a parent lookup in an index or by a function
 * that receives that verdict.
 */
#include "termdb/cRelationshipFilter.h"

#include "termdb/cRelationshipIndex.h"

namespace zemMorphidex {

cRelationshipFilter::cRelationshipFilter(std::shared_ptr<cRelationshipIndex> index,
                                         std::shared_ptr<cStructure> structure)
    : mIndex(std::move(index)), mStructure(std::move(structure)) {}

cRelationshipFilter::~cRelationshipFilter() = default;

bool cRelationshipFilter::accept(const std::shared_ptr<cStructure>& child, RelationshipType) const {
    if (!child)
        return false;
    if (!mIndex)
        return true;
    // The match is by address, so mStructure must be the very object the index was built from.
    return mIndex->hasParent(child, mStructure.get());
}

cCustomRelationshipFilter::cCustomRelationshipFilter(std::shared_ptr<cRelationshipIndex> index,
                                                     std::shared_ptr<cStructure> structure, Function function)
    : cRelationshipFilter(std::move(index), std::move(structure)), mFunction(std::move(function)) {}

bool cCustomRelationshipFilter::accept(const std::shared_ptr<cStructure>& child, RelationshipType type) const {
    // The qualified call bypasses virtual dispatch and so cannot recurse. The function runs even
    // when the verdict is false, as for a null child.
    return mFunction(*this, child, type, cRelationshipFilter::accept(child, type));
}

}  // namespace zemMorphidex
