/*
 * Pins down the ten built-in cursor types and the lookup by name, which reads the process-wide
 * table, so a test that adds types has to take them out again.
 */
#include "ui/input/cMouseCursorType.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using zemCore::cString;
using zemUI::findMouseCursorTypeId;

TEST(cMouseCursorTypeTest, BuiltInTypesHaveTheirIdsAndNames) {
    const std::pair<zemUI::MouseCursor, std::string> builtIn[] = {
        {1, "arrow"},           {2, "hand"},       {3, "open hand"}, {4, "closed hand"}, {5, "arrow north south"},
        {6, "arrow east west"}, {7, "houseglass"}, {8, "ibeam"},     {9, "crosshair"},   {10, "hidden"},
    };
    const zemUI::MouseCursorTypeTable made = zemUI::makeBuiltInMouseCursorTypes();
    EXPECT_EQ(made.size(), std::size(builtIn));
    for (const auto& [id, name] : builtIn) {
        SCOPED_TRACE(name);
        const auto found = made.find(id);
        ASSERT_NE(found, made.end());
        EXPECT_EQ(found->second->id, id);
        EXPECT_EQ(found->second->name.toStdString(), name);
        EXPECT_EQ(found->second->aliasId, 0);
        EXPECT_EQ(findMouseCursorTypeId(cString(name)), id);
    }
    // Holds only while the shared table has nothing but the built-in types; made above is a
    // separate, fresh table.
    EXPECT_EQ(zemUI::mouseCursorTypes().size(), std::size(builtIn));
}

TEST(cMouseCursorTypeTest, FindingANameIsExact) {
    // 0 is the answer for a name not found; case and trailing spaces count.
    EXPECT_EQ(findMouseCursorTypeId(cString(u"Arrow")), 0);
    EXPECT_EQ(findMouseCursorTypeId(cString(u"arrow ")), 0);
    EXPECT_EQ(findMouseCursorTypeId(cString()), 0);
}

TEST(cMouseCursorTypeTest, FirstTypeOfANameWins) {
    auto& table = zemUI::mouseCursorTypes();
    // "hand" now exists under ids 2 and 11, and the lookup has to give 2.
    table.emplace(11, std::make_shared<zemUI::cMouseCursorType>(11, cString(u"hand")));
    table.emplace(12, std::make_shared<zemUI::cMouseCursorType>(12, cString(u"DissectPlus")));
    EXPECT_EQ(findMouseCursorTypeId(cString(u"hand")), 2);
    EXPECT_EQ(findMouseCursorTypeId(cString(u"DissectPlus")), 12);
    table.erase(11);
    table.erase(12);
}
