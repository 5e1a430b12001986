#include "termdb/RelationshipType.h"

#include <array>

namespace zemMorphidex {
namespace {

using TypeTable = std::array<cRelationshipType, 9>;

// Indexed by value. A function-local static, so that the table exists before
// any static object of another file asks for it. Every text has storage from
// the start: comparing a string without storage gives it some, which would
// be a write that threads reading the table at once must not race on.
const TypeTable& relationshipTypeTable() {
    static const TypeTable table = {{
        {RelationshipType::None, cString(u""), cString(u"")},
        {RelationshipType::PartOf, cString(u"part-of"), cString(u"parts")},
        {RelationshipType::BilateralCounterpart, cString(u"bilateral-counterpart"), cString(u"counterparts")},
        {RelationshipType::Branch, cString(u"branch"), cString(u"branches")},
        {RelationshipType::Regional, cString(u"regional"), cString(u"regions")},
        {RelationshipType::Systemic, cString(u"systemic"), cString(u"systems")},
        {RelationshipType::Tissue, cString(u"tissue"), cString(u"tissues")},
        {RelationshipType::Group, cString(u"group"), cString(u"members")},
        {RelationshipType::Layer, cString(u"layer"), cString(u"members")},
    }};
    return table;
}

}  // namespace

const cRelationshipType* findRelationshipType(RelationshipType type) {
    const auto index = static_cast<std::int32_t>(type);
    const TypeTable& table = relationshipTypeTable();
    if (index < 0 || index >= static_cast<std::int32_t>(table.size()))
        return nullptr;
    return &table[static_cast<std::size_t>(index)];
}

cString relationshipTypeId(RelationshipType type) {
    const cRelationshipType* row = findRelationshipType(type);
    return row ? row->idText : cString();
}

cString relationshipTypeListKey(RelationshipType type) {
    const cRelationshipType* row = findRelationshipType(type);
    return row ? row->listKey : cString();
}

RelationshipType relationshipTypeFromId(const cString& text) {
    for (const cRelationshipType& row : relationshipTypeTable()) {
        if (row.idText == text)
            return row.value;
    }
    return RelationshipType::None;
}

}  // namespace zemMorphidex
