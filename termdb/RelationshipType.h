#pragma once

#include "core/text/cString.h"

#include <cstdint>

namespace zemMorphidex {

using zemCore::cString;

// The kind of a relationship between a parent structure and its children.
// The values are stored in saved data and compared with the numbers of the
// term documents, so they never change.
enum class RelationshipType : std::int32_t {
    None = 0,
    PartOf = 1,
    BilateralCounterpart = 2,
    Branch = 3,
    Regional = 4,
    Systemic = 5,
    Tissue = 6,
    Group = 7,
    Layer = 8,
};

// One row of the process-wide type table: the text that names the type in
// the term documents, views and colour tables, and the key under which a
// relationship document lists a parent's children.
struct cRelationshipType {
    RelationshipType value;
    cString idText;
    cString listKey;
};

// The table's row of a type; null for a value outside the table. The rows
// exist from first use to the end of the process and never change, so any
// thread may read them.
const cRelationshipType* findRelationshipType(RelationshipType type);

// "part-of", "bilateral-counterpart", "branch", "regional", "systemic",
// "tissue", "group", "layer"; the empty text for None and for a value outside
// the table.
cString relationshipTypeId(RelationshipType type);

// "parts", "counterparts", "branches", "regions", "systems", "tissues", and
// "members" for both group and layer; the empty text for None and for a
// value outside the table.
cString relationshipTypeListKey(RelationshipType type);

// The type whose id text equals the text exactly (case-sensitive); None for
// any other text, the empty one and the list keys among them.
RelationshipType relationshipTypeFromId(const cString& text);

}  // namespace zemMorphidex
