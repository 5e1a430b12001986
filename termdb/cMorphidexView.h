#pragma once

#include "termdb/RelationshipType.h"

#include "core/text/cString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemMorphidex {

class cMorphidex;
class cStructure;

// A top-level structure of a view and the types its tree follows below it,
// in order; a type that names nothing (None) reaches no children.
struct sMorphidexViewEntry {
    std::shared_ptr<cStructure> structure;
    std::vector<RelationshipType> relationships;
};

// A named arrangement of the database as a tree for the anatomy panel (by
// region, by system, by layer): its top-level entries, optionally a level of
// root structures above them, and the types its filters use. Made by
// cMorphidex::loadView on the start-up thread and read-only afterwards, from
// any thread. Keeps its structures alive.
class cMorphidexView {
public:
    cMorphidexView();
    virtual ~cMorphidexView();

    const cString& getName() const { return mName; }
    std::int32_t getNameId() const { return mNameId; }
    // Whether the tree shows anything below its top rows.
    bool getDisplayChildren() const { return mDisplayChildren; }
    RelationshipType getRootRelationship() const { return mRootRelationship; }
    // The top-level parents of the root type in display order; empty
    // without one.
    const std::vector<std::shared_ptr<cStructure>>& getRoots() const { return mRoots; }
    const std::vector<sMorphidexViewEntry>& getEntries() const { return mEntries; }
    RelationshipType getFilterRelationship() const { return mFilterRelationship; }
    RelationshipType getRequireRelationship() const { return mRequireRelationship; }

private:
    friend class cMorphidex;

    cString mName;
    std::int32_t mNameId = 0;
    bool mDisplayChildren = true;
    RelationshipType mRootRelationship = RelationshipType::None;
    std::vector<std::shared_ptr<cStructure>> mRoots;
    std::vector<sMorphidexViewEntry> mEntries;
    RelationshipType mFilterRelationship = RelationshipType::None;
    RelationshipType mRequireRelationship = RelationshipType::None;
};

// The structures of the database that are parents in the type (listed in
// its document, with or without children) and children in none of the
// type's and the excluded types' relationships, sorted by lessByDisplayName.
// Builds the indexes it needs. Empty for a null database or type None.
std::vector<std::shared_ptr<cStructure>> findTopLevelParents(const std::shared_ptr<cMorphidex>& database,
                                                             RelationshipType type,
                                                             const std::vector<RelationshipType>& excluded);

// Whether a's display name (formatName with no language separator and the
// side separator " - ") sorts before b's in the ordinal order, in the
// interface language of the moment.
bool lessByDisplayName(const std::shared_ptr<cStructure>& a, const std::shared_ptr<cStructure>& b);

}  // namespace zemMorphidex
