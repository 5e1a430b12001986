#pragma once

#include "termdb/RelationshipType.h"

#include <cstddef>
#include <utility>
#include <memory>
#include <vector>

namespace zemMorphidex {

class cStructure;

// The parents of each child in the relationships of one type, which the
// structures themselves (holding only their children) cannot answer. Keyed
// by object identity; a child's parents keep the order of the structures
// list the index was built from. Built once, then only read, from any thread.
class cRelationshipIndex {
public:
    // Every (child, parent) pair of the type's relationships, parents in list
    // order. Any type is accepted, None and types without relationships
    // giving an empty index.
    cRelationshipIndex(RelationshipType type, const std::vector<std::shared_ptr<cStructure>>& structures);
    virtual ~cRelationshipIndex();

    RelationshipType getType() const { return mType; }

    bool hasParent(const std::shared_ptr<cStructure>& child) const;
    // Whether the parent (compared as an object) is one of the child's.
    bool hasParent(const std::shared_ptr<cStructure>& child, const cStructure* parent) const;
    std::size_t countParents(const std::shared_ptr<cStructure>& child) const;
    // The n-th parent from 0; null when n is not below the count.
    std::shared_ptr<cStructure> getParent(const std::shared_ptr<cStructure>& child, std::size_t n) const;

private:
    using ParentEntries = std::vector<std::pair<const cStructure*, std::shared_ptr<cStructure>>>;
    std::pair<ParentEntries::const_iterator, ParentEntries::const_iterator> parentsOf(const cStructure* child) const;

    RelationshipType mType;
    // (child, parent) pairs sorted by child, a child's parents in list
    // order: a multimap's order in one block, searched by halving.
    ParentEntries mParents;
};

}  // namespace zemMorphidex
