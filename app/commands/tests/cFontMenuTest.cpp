/*
 * Checks the two-way link between a font and the menu of its sizes: choosing an item sets the
 * font, and changing the font moves the mark. Each test builds a fresh menu with its cFontMenu,
 * hands it a font and compares the described entries with the list of eleven sizes. While a font
 * is attached, later changes to unlisted sizes are refused, except 0, which is kept and marks
 * nothing.
 */
#include "app/commands/cFontMenu.h"
#include "app/commands/tests/MenuTestSupport.h"

#include "canvas/cFont.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using LumivorTest::menus::describeMenu;
using zemCore::cString;
using FontMenuEntries = std::vector<std::string>;

// The eleven sizes with the given one marked (none for 0).
FontMenuEntries fontMenuSizesMarked(int marked) {
    FontMenuEntries entries;
    for (const int size : {12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48})
        entries.push_back(std::to_string(size) + (size == marked ? " [x]" : ""));
    return entries;
}

// The menu is declared before the cFontMenu because members are initialised in that order and the
// second one takes the first.
struct sFontMenuWorld {
    std::shared_ptr<zemUI::cMenu> menu = std::make_shared<zemUI::cMenu>(cString(u"Label &Size"));
    Lumivor::cFontMenu fonts{menu};
};

std::shared_ptr<zemGraphics::cFont> fontMenuFontOfSize(int size) {
    return std::make_shared<zemGraphics::cFont>(cString(), size, false, false);
}

TEST(cFontMenuTest, StartsWithItsOwnFontOfTwelve) {
    sFontMenuWorld world;
    EXPECT_EQ(describeMenu(*world.menu), fontMenuSizesMarked(12));
    EXPECT_EQ(world.fonts.getFont()->size(), 12);
    for (const auto& child : world.menu->getMenuComponents())
        EXPECT_EQ(dynamic_cast<zemUI::cMenuItem&>(*child).getKind(), zemUI::MenuItemKind::Radio);
}

// A size between 12 and 48 that is not listed survives being attached, but cannot be set
// afterwards.
TEST(cFontMenuTest, AnUnlistedSizeInRangeStaysUnmarkedAndTheFontTakesOnlyListedSizesAfterwards) {
    sFontMenuWorld world;
    const auto font = fontMenuFontOfSize(30);
    world.fonts.setFont(font);
    EXPECT_EQ(font->size(), 30);
    EXPECT_EQ(describeMenu(*world.menu), fontMenuSizesMarked(0));

    // The steps share one font, so each result builds on the one before: 31 is refused and leaves
    // 30, 36 is taken, 0 is taken without a mark, and 13 is refused and leaves 0.
    const struct {
        int asked;
        int kept;
        int marked;
    } steps[] = {{30, 30, 0}, {31, 30, 0}, {36, 36, 36}, {0, 0, 0}, {13, 0, 0}, {48, 48, 48}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.asked);
        font->setSize(step.asked);
        EXPECT_EQ(font->size(), step.kept);
        EXPECT_EQ(describeMenu(*world.menu), fontMenuSizesMarked(step.marked));
    }
}

TEST(cFontMenuTest, ASizeOutOfRangeBecomesTwentyTwo) {
    // 11 and 49 lie just outside the listed range of 12 to 48. Each size gets a new menu so that
    // no earlier font has a say.
    for (const int size : {8, 11, 49, 60}) {
        SCOPED_TRACE(size);
        sFontMenuWorld world;
        const auto font = fontMenuFontOfSize(size);
        world.fonts.setFont(font);
        EXPECT_EQ(font->size(), 22);
        EXPECT_EQ(describeMenu(*world.menu), fontMenuSizesMarked(22));
    }
}

TEST(cFontMenuTest, ChoosingASizeSetsTheFontAndLeavesOnlyItMarked) {
    sFontMenuWorld world;
    const auto font = fontMenuFontOfSize(16);
    world.fonts.setFont(font);
    // The entries run in ascending order, so the last one is 48.
    auto& largest = dynamic_cast<zemUI::cMenuItem&>(*world.menu->getMenuComponents().back());
    ASSERT_TRUE(largest.perform());
    EXPECT_EQ(font->size(), 48);
    EXPECT_EQ(describeMenu(*world.menu), fontMenuSizesMarked(48));
}

TEST(cFontMenuTest, AnEmptyFontChangesNothingAndAFormerFontIsNoLongerFollowed) {
    sFontMenuWorld world;
    const auto first = fontMenuFontOfSize(16);
    world.fonts.setFont(first);
    world.fonts.setFont(nullptr);
    EXPECT_EQ(world.fonts.getFont(), first);

    const auto second = fontMenuFontOfSize(20);
    world.fonts.setFont(second);
    // 17 is not listed and would be refused if the first font were still followed, as 31 is above.
    // The mark stays at the second font's 20.
    first->setSize(17);
    EXPECT_EQ(first->size(), 17) << "no longer held to the listed sizes";
    EXPECT_EQ(describeMenu(*world.menu), fontMenuSizesMarked(20));
    second->setSize(24);
    EXPECT_EQ(describeMenu(*world.menu), fontMenuSizesMarked(24));
}

}  // namespace
