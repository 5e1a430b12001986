#pragma once

#include "termdb/cRelationship.h"
#include "termdb/cRelationshipFilter.h"
#include "termdb/cStructure.h"

#include <bitset>
#include <stdexcept>
#include <vector>

namespace zemMorphidex::detail {

// The structures one walk has taken, by identifier: a fixed set on the
// caller's stack, so that a walk allocates nothing.
class cVisitedStructures {
public:
    // Throws std::out_of_range "invalid bitset position" at or above the
    // limit, the message the walks have always given.
    bool contains(std::uint16_t identifier) const {
        requireWalkable(identifier);
        return mBits.test(identifier);
    }
    void insert(std::uint16_t identifier) {
        requireWalkable(identifier);
        mBits.set(identifier);
    }

private:
    static void requireWalkable(std::uint16_t identifier) {
        if (identifier >= walkableStructureIdLimit)
            throw std::out_of_range("invalid bitset position");
    }

    std::bitset<walkableStructureIdLimit> mBits;
};

// Offers each child of the structure that the walk admits on this level to
// admit(child, type), which answers false to end the walk; the answer is
// whether the walk ran to its end. The child is marked before admit runs, so
// that a recursive walk that descends from inside admit sees it as taken.
template <typename Admit>
bool walkStructureLevel(const cStructure& structure, const std::vector<RelationshipType>& types,
                        const std::shared_ptr<cRelationshipFilter>& filter, cVisitedStructures& visited,
                        Admit&& admit) {
    const auto& relationships = structure.getRelationships();
    for (const RelationshipType type : types) {
        const auto found = relationships.find(type);
        if (found == relationships.end() || !found->second)
            continue;
        for (const std::shared_ptr<cStructure>& child : found->second->getChildList()) {
            if (visited.contains(child->getIdentifier()))
                continue;
            if (filter && !filter->accept(child, type))
                continue;
            visited.insert(child->getIdentifier());
            if (!admit(child, type))
                return false;
        }
    }
    return true;
}

}  // namespace zemMorphidex::detail
