#pragma once

#include "termdb/RelationshipType.h"

#include <memory>
#include <vector>

namespace zemMorphidex {

class cStructure;

// One typed relationship of a parent structure with its children, owned by
// the parent (which holds it in its relationship map). The parent is held
// weakly so that parent and relationship form no ownership cycle. Built while
// the term database loads and read-only afterwards.
class cRelationship {
public:
    cRelationship(RelationshipType type, std::weak_ptr<cStructure> parent);
    virtual ~cRelationship();

    RelationshipType getType() const { return mType; }
    // Null once the parent is gone.
    std::shared_ptr<cStructure> getParent() const { return mParent.lock(); }
    // In the order the relationship document lists them.
    const std::vector<std::shared_ptr<cStructure>>& getChildList() const { return mChildren; }

    // Appends the child unless this very object is listed already (a
    // document that names a child twice lists it once).
    void addChild(std::shared_ptr<cStructure> child);

private:
    // The loader, which has taken each child once already, appends without
    // searching the list.
    friend class cMorphidex;

    RelationshipType mType;
    std::weak_ptr<cStructure> mParent;
    std::vector<std::shared_ptr<cStructure>> mChildren;
};

}  // namespace zemMorphidex
