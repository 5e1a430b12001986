/*
 * Pins down how a table column is built and which image sets it takes. One test reads the fields
 * after each constructor form, one runs six column types against five kinds of set, null included,
 * and one checks the two static casts that narrow a shared set. A refusal is observed twice: in
 * the message of the thrown exception, and in the column's list of sets, which must be unchanged
 * after the failed call.
 */
#include "ui/overlay/table/cTableColumn.h"

#include "canvas/imageset/cImageSet.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zemUI::cImageButtonImageSet;
using zemUI::cImageSet;
using zemUI::cImageToggleButtonImageSet;
using zemUI::cMenuImageSet;
using zemUI::cTableColumn;

TEST(cTableColumnTest, ConstructorsFillTheDefaults) {
    const cTableColumn text(3, "Name");
    EXPECT_EQ(text.type, 3);
    EXPECT_EQ(std::string(text.title.utf8()), "Name");
    EXPECT_EQ(text.width, -1.0f);
    EXPECT_EQ(text.alignment, 1);
    EXPECT_TRUE(text.imageSets.empty());
    EXPECT_FALSE(text.hidesDisabledCells);
    EXPECT_FALSE(text.dragsOnControlTap);

    // Passing a width leaves the alignment at its default of 1; the four-argument form further
    // down sets both.
    const cTableColumn check(1, "", 24.0f);
    EXPECT_EQ(check.width, 24.0f);
    EXPECT_EQ(check.alignment, 1);
    EXPECT_TRUE(check.title.isEmpty());

    // A null title must read as empty, just as "" does above.
    const cTableColumn untitled(4, nullptr);
    EXPECT_TRUE(untitled.title.isEmpty());

    const cTableColumn full(0, zemCore::cString("Go"), 40.0f, 4);
    EXPECT_EQ(full.width, 40.0f);
    EXPECT_EQ(full.alignment, 4);
}

TEST(cTableColumnTest, AcceptsOnlyTheImageSetClassOfItsType) {
    enum SetKind { Plain, Button, Toggle, Menu, Empty };
    // The return type is spelled out because the branches make pointers to different classes, from
    // which a lambda can't deduce one common type.
    const auto makeSet = [](SetKind kind) -> std::shared_ptr<cImageSet> {
        switch (kind) {
            case Plain: return std::make_shared<cImageSet>();
            case Button: return std::make_shared<cImageButtonImageSet>();
            case Toggle: return std::make_shared<cImageToggleButtonImageSet>();
            case Menu: return std::make_shared<cMenuImageSet>();
            case Empty: return nullptr;
        }
        return nullptr;
    };
    const char* const kindNames[] = {"plain", "button", "toggle", "menu", "empty"};
    // accepted[type][kind]
    const bool accepted[][5] = {
        {false, true, false, false, false},  // 0 buttons
        {false, false, true, false, false},  // 1 check boxes
        {false, false, true, false, false},  // 2 three-state toggles
        {true, true, true, true, true},      // 3 text
        {true, true, true, true, true},      // 4 text
        {true, true, true, true, true},      // 5 no drawing kind
    };
    for (int type = 0; type < 6; ++type) {
        // kind counts as an int because a plain enum has no ++. The order of SetKind has to match
        // kindNames and the columns of accepted.
        for (int kind = Plain; kind <= Empty; ++kind) {
            SCOPED_TRACE("type " + std::to_string(type) + ", " + kindNames[kind]);
            cTableColumn column(type, "Column");
            // Starts the column with a set its type takes, so a refused second one has something
            // to leave untouched. Type 1 starts with a toggle set; adding a plain set must throw
            // and leave just that toggle set.
            const auto first = type == 0 ? makeSet(Button) : makeSet(type == 1 || type == 2 ? Toggle : Plain);
            column.addImageSet(first);
            const auto added = makeSet(static_cast<SetKind>(kind));
            if (accepted[type][kind]) {
                column.addImageSet(added);
                // Shared pointers compare by address, so the column must hold the very objects
                // passed, in the order they were added. For the empty kind that means a null entry
                // is kept in the list.
                EXPECT_EQ(column.imageSets, (std::vector<std::shared_ptr<cImageSet>>{first, added}));
            } else {
                try {
                    column.addImageSet(added);
                    // Records the failure without leaving the test, so the list is still compared
                    // below.
                    ADD_FAILURE() << "accepted";
                } catch (const zemCore::cExceptionBase& failure) {
                    EXPECT_STREQ(failure.message.utf8(), "ImageSet type does not match table column type");
                }
                EXPECT_EQ(column.imageSets, std::vector<std::shared_ptr<cImageSet>>{first});
            }
        }
    }
}

TEST(cTableColumnTest, CastsShareTheSetOrGiveNothing) {
    const std::shared_ptr<cImageSet> button = std::make_shared<cImageButtonImageSet>();
    const std::shared_ptr<cImageSet> toggle = std::make_shared<cImageToggleButtonImageSet>();
    EXPECT_EQ(cTableColumn::asButtonImageSet(button).get(), button.get());
    // A set of the wrong class gives null instead of an exception, unlike addImageSet.
    EXPECT_EQ(cTableColumn::asButtonImageSet(toggle), nullptr);
    EXPECT_EQ(cTableColumn::asToggleImageSet(toggle).get(), toggle.get());
    EXPECT_EQ(cTableColumn::asToggleImageSet(button), nullptr);
    EXPECT_EQ(cTableColumn::asToggleImageSet(nullptr), nullptr);
}

}  // namespace
