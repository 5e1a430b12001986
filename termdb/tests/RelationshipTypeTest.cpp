/*
 * Checks the conversions between a relationship type, its id text and the key of its child list,
 * first for the eight known types and then for values and texts that match none.
 */
#include "termdb/RelationshipType.h"

#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

namespace {

using zemMorphidex::RelationshipType;

TEST(RelationshipTypeTest, TableRowsReadBothWays) {
    struct sTypeRow {
        RelationshipType type;
        const char16_t* id;
        const char16_t* listKey;
    };
    // Group and Layer share the key "members", so a list key cannot lead back to one type; the way
    // back is tested from the id alone.
    const sTypeRow rows[] = {
        {RelationshipType::PartOf, u"part-of", u"parts"},
        {RelationshipType::BilateralCounterpart, u"bilateral-counterpart", u"counterparts"},
        {RelationshipType::Branch, u"branch", u"branches"},
        {RelationshipType::Regional, u"regional", u"regions"},
        {RelationshipType::Systemic, u"systemic", u"systems"},
        {RelationshipType::Tissue, u"tissue", u"tissues"},
        {RelationshipType::Group, u"group", u"members"},
        {RelationshipType::Layer, u"layer", u"members"},
    };
    for (const sTypeRow& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.type));
        EXPECT_EQ(zemMorphidex::relationshipTypeId(row.type), zemCore::cString(row.id));
        EXPECT_EQ(zemMorphidex::relationshipTypeListKey(row.type), zemCore::cString(row.listKey));
        EXPECT_EQ(zemMorphidex::relationshipTypeFromId(zemCore::cString(row.id)), row.type);
    }
}

TEST(RelationshipTypeTest, UnknownValuesAndTextsGiveNoType) {
    // Casting lets in numbers that name no type; both lookups must answer with an empty string.
    for (const int value : {0, -1, 9, 100}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(zemMorphidex::relationshipTypeId(static_cast<RelationshipType>(value)).isEmpty());
        EXPECT_TRUE(zemMorphidex::relationshipTypeListKey(static_cast<RelationshipType>(value)).isEmpty());
    }
    // The match is exact: list keys, a capital letter, a trailing space or a trailing hyphen all
    // give None.
    for (const char16_t* text : {u"", u"parts", u"members", u"Part-of", u"part-of ", u"regional-"}) {
        SCOPED_TRACE(zemCore::cString(text).toStdString());
        EXPECT_EQ(zemMorphidex::relationshipTypeFromId(zemCore::cString(text)), RelationshipType::None);
    }
    EXPECT_EQ(zemMorphidex::relationshipTypeFromId(zemCore::cString()), RelationshipType::None);
}

}  // namespace
