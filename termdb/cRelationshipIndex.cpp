/*
 * Answers questions about a child's parents by turning the parents' child lists round for one
 * type. The constructor flattens the lists into pairs of child and parent sorted by child address.
 * Each query then calls parentsOf, which finds the child's run of pairs by binary search, and
 * reads only that run.
 */
#include "termdb/cRelationshipIndex.h"

#include "termdb/cRelationship.h"
#include "termdb/cStructure.h"

#include <algorithm>
#include <functional>

namespace zemMorphidex {

cRelationshipIndex::cRelationshipIndex(RelationshipType type, const std::vector<std::shared_ptr<cStructure>>& structures)
    : mType(type) {
    for (const std::shared_ptr<cStructure>& parent : structures) {
        const std::shared_ptr<cRelationship> relationship = parent->getRelationship(type);
        if (!relationship)
            continue;
        for (const std::shared_ptr<cStructure>& child : relationship->getChildList())
            mParents.emplace_back(child.get(), parent);
    }
    // Stable, so that each child's parents keep the list's order.
    std::stable_sort(mParents.begin(), mParents.end(),
                     [](const auto& a, const auto& b) { return std::less<const cStructure*>()(a.first, b.first); });
}

// With the sorted pairs (X, P1), (X, P2), (Y, P1), a search for X gives the range from 0 to 2, and
// an unlisted child gives an empty range. The comparison must match the constructor's sort, and
// std::less is used because plain < on unrelated pointers has no guaranteed order.
std::pair<cRelationshipIndex::ParentEntries::const_iterator, cRelationshipIndex::ParentEntries::const_iterator>
cRelationshipIndex::parentsOf(const cStructure* child) const {
    const auto byChild = [](const auto& entry, const cStructure* key) {
        return std::less<const cStructure*>()(entry.first, key);
    };
    const auto first = std::lower_bound(mParents.begin(), mParents.end(), child, byChild);
    auto last = first;
    while (last != mParents.end() && last->first == child) ++last;
    return {first, last};
}

cRelationshipIndex::~cRelationshipIndex() = default;

bool cRelationshipIndex::hasParent(const std::shared_ptr<cStructure>& child) const {
    const auto [first, last] = parentsOf(child.get());
    return first != last;
}

bool cRelationshipIndex::hasParent(const std::shared_ptr<cStructure>& child, const cStructure* parent) const {
    const auto [first, last] = parentsOf(child.get());
    for (auto it = first; it != last; ++it) {
        if (it->second.get() == parent)
            return true;
    }
    return false;
}

std::size_t cRelationshipIndex::countParents(const std::shared_ptr<cStructure>& child) const {
    const auto [first, last] = parentsOf(child.get());
    return static_cast<std::size_t>(last - first);
}

std::shared_ptr<cStructure> cRelationshipIndex::getParent(const std::shared_ptr<cStructure>& child,
                                                          std::size_t n) const {
    const auto [first, last] = parentsOf(child.get());
    // The bound is tested before the iterator moves, since a step past the run could land on
    // another child's parent. With two parents, n = 1 gives the second and n = 2 gives null.
    return n < static_cast<std::size_t>(last - first) ? (first + static_cast<std::ptrdiff_t>(n))->second : nullptr;
}

}  // namespace zemMorphidex
