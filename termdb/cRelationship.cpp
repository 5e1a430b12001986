/*
 * Keeps the children of one typed relationship in insertion order; addChild finds repeats by a
 * linear search that compares pointers, not the structures' contents.
 */
#include "termdb/cRelationship.h"

#include <algorithm>

namespace zemMorphidex {

cRelationship::cRelationship(RelationshipType type, std::weak_ptr<cStructure> parent)
    : mType(type), mParent(std::move(parent)) {}

cRelationship::~cRelationship() = default;

void cRelationship::addChild(std::shared_ptr<cStructure> child) {
    if (std::find(mChildren.begin(), mChildren.end(), child) != mChildren.end())
        return;
    mChildren.push_back(std::move(child));
}

}  // namespace zemMorphidex
