/*
 * Tests the colour menu, which turns a list of colours and names into radio items with swatches
 * and fires colorChosen when the choice changes. Each test builds a small world of menu, colour
 * menu and recorded colours, then acts through setColor() or an item's perform(). Marks are
 * compared as text from describeMenu, and swatches are read pixel by pixel from the item's image.
 */
#include "app/commands/cColorMenu.h"
#include "app/commands/tests/MenuTestSupport.h"

#include "canvas/image/cImage.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/imageset/cImageSet.h"
#include "ui/menus/cMenuItemGroup.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lumivor::cColorMenu;
using LumivorTest::menus::describeMenu;
using zemCore::cString;
using ColourMenuColour = zemMath::Color3<float>;
using ColourMenuEntries = std::vector<std::string>;
using ColourMenuPixel = std::array<int, 4>;

// Gives red, green, blue and alpha whatever the byte order: for BGRA the first and third bytes
// change places. Rows are stepped by rowBytes, which may exceed the visible width; with 64 bytes a
// row, pixel (2, 1) starts at 64 + 8 = 72.
ColourMenuPixel colourMenuSwatchPixel(const zemUI::cMenuItem& item, int x, int y) {
    const auto image = item.getImageSet()->image(0);
    const std::uint8_t* p = image->data() + static_cast<std::size_t>(y) * image->rowBytes() + static_cast<std::size_t>(x) * 4;
    if (image->pixelFormat() == zemImaging::PixelFormat::BGRA) return {p[2], p[1], p[0], p[3]};
    return {p[0], p[1], p[2], p[3]};
}

// Truncates and does not round, so 0.5 gives 127 from 127.5. The swatches are compared for
// equality, so they must be converted the same way. Alpha is fully opaque.
ColourMenuPixel colourMenuEightBits(const ColourMenuColour& colour) {
    return {static_cast<int>(colour.red * 255.0f), static_cast<int>(colour.green * 255.0f),
            static_cast<int>(colour.blue * 255.0f), 255};
}

// The menu of a colour list, with every colour its chosen event fired.
struct sColourMenuWorld {
    // The menu is initialized first because the colour menu is built on it, so the order of the
    // members below matters. The listener holds this, so a world must stay where it was made.
    explicit sColourMenuWorld(std::vector<std::pair<ColourMenuColour, cString>> list)
        : menu(std::make_shared<zemUI::cMenu>(cString(u"&Background Color"))),
          colours(std::make_unique<cColorMenu<ColourMenuColour>>(menu, std::move(list))) {
        colours->colorChosen.addListener(1, [this](ColourMenuColour colour) { chosen.push_back(colour); });
    }
    std::shared_ptr<zemUI::cMenu> menu;
    std::unique_ptr<cColorMenu<ColourMenuColour>> colours;
    std::vector<ColourMenuColour> chosen;
};

const ColourMenuColour colourMenuRed(1.0f, 0.0f, 0.0f);
const ColourMenuColour colourMenuBlue(0.0f, 0.0f, 1.0f);
const ColourMenuColour colourMenuTeal(0.1f, 0.5f, 0.5f);

TEST(cColorMenuTest, TheDefaultColoursAreRadioItemsOfOneGroupWithTheFirstMarkedAndSwatchesInTheirColours) {
    LumivorTest::cScopedPropertyStore store;
    const auto list = Lumivor::makeBackgroundColorChoices();
    sColourMenuWorld world(list);
    EXPECT_EQ(describeMenu(*world.menu), (ColourMenuEntries{"Black [x]", "Dark Gray", "Light Gray", "White", "Blue", "Green"}));
    const auto& items = world.colours->getItems();
    ASSERT_EQ(items.size(), list.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(list[i].second.toStdString());
        EXPECT_EQ(items[i]->getKind(), zemUI::MenuItemKind::Radio);
        // One shared group is what lets marking one item take the mark from another.
        EXPECT_EQ(items[i]->getGroup(), items[0]->getGroup());
        ASSERT_NE(items[i]->getImageSet(), nullptr);
        // Two opposite corners of the coloured field and a point near its middle, all inside the
        // grey frame checked at (1, 1).
        for (const auto& [x, y] : {std::pair{2, 2}, std::pair{7, 8}, std::pair{13, 13}})
            EXPECT_EQ(colourMenuSwatchPixel(*items[i], x, y), colourMenuEightBits(list[i].first)) << x << ", " << y;
        // The frame keeps its grey, so that the white swatch still shows on
        // a white menu.
        EXPECT_EQ(colourMenuSwatchPixel(*items[i], 1, 1), (ColourMenuPixel{128, 128, 128, 255}));
        // Outside the frame the picture is transparent. Only alpha is checked, as the colour of
        // such a pixel is never seen.
        EXPECT_EQ(colourMenuSwatchPixel(*items[i], 0, 0)[3], 0);
    }
    EXPECT_TRUE(world.chosen.empty()) << "building fires nothing";
}

TEST(cColorMenuTest, DefaultEntriesLoseTheirPrefixAndSeparatorsMakeNoItem) {
    sColourMenuWorld world({{colourMenuRed, cString(u"<Default>Red")}, {colourMenuTeal, cString(u"<Separator>")}, {colourMenuBlue, cString(u"Blue")}});
    EXPECT_EQ(describeMenu(*world.menu), (ColourMenuEntries{"Red [x]", "-", "Blue"}));
    const auto& items = world.colours->getItems();
    // Separators are not among the items, so Blue is item 1 although it is entry 2 of the list.
    // Marking by list position would miss it.
    ASSERT_EQ(items.size(), 2u);
    // The default swatch's inner grey frame against the ordinary swatch's colour.
    EXPECT_EQ(colourMenuSwatchPixel(*items[0], 4, 4), (ColourMenuPixel{128, 128, 128, 255}));
    // Further in than the inner frame, the default swatch has its own colour again.
    EXPECT_EQ(colourMenuSwatchPixel(*items[0], 7, 7), colourMenuEightBits(colourMenuRed));
    EXPECT_EQ(colourMenuSwatchPixel(*items[1], 4, 4), colourMenuEightBits(colourMenuBlue));

    // Counting the items past the separator marks the right one.
    world.colours->setColor(colourMenuBlue);
    EXPECT_EQ(describeMenu(*world.menu), (ColourMenuEntries{"Red", "-", "Blue [x]"}));
    EXPECT_EQ(world.chosen, std::vector<ColourMenuColour>{colourMenuBlue});
    // The separator's colour is no entry to choose.
    world.colours->setColor(colourMenuTeal);
    EXPECT_EQ(describeMenu(*world.menu), (ColourMenuEntries{"Red", "-", "Blue [x]"}));
    EXPECT_EQ(world.chosen, std::vector<ColourMenuColour>{colourMenuBlue});
}

TEST(cColorMenuTest, SetColorMarksAListedColourOnceAndIgnoresTheCurrentAndUnlistedColours) {
    const struct {
        const char* name;
        ColourMenuColour colour;
        ColourMenuEntries marks;
        std::vector<ColourMenuColour> chosen;
    } cases[] = {
        {"the current colour", colourMenuRed, {"Red [x]", "Teal", "Blue"}, {}},
        {"another listed colour", colourMenuBlue, {"Red", "Teal", "Blue [x]"}, {colourMenuBlue}},
        {"a colour no entry has", ColourMenuColour(0.3f, 0.3f, 0.3f), {"Red [x]", "Teal", "Blue"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sColourMenuWorld world({{colourMenuRed, cString(u"Red")}, {colourMenuTeal, cString(u"Teal")}, {colourMenuBlue, cString(u"Blue")}});
        world.colours->setColor(c.colour);
        EXPECT_EQ(describeMenu(*world.menu), c.marks);
        EXPECT_EQ(world.chosen, c.chosen);
        // The expected colours are the total after both calls. Blue fires at the first call and is
        // current at the second; the unlisted grey is ignored both times.
        world.colours->setColor(c.colour);
        EXPECT_EQ(world.chosen, c.chosen) << "the same colour again fires nothing";
    }
}

TEST(cColorMenuTest, ChoosingAnItemMarksItAndFiresItsColourOnce) {
    sColourMenuWorld world({{colourMenuRed, cString(u"Red")}, {colourMenuTeal, cString(u"Teal")}, {colourMenuBlue, cString(u"Blue")}});
    ASSERT_TRUE(world.colours->getItems()[1]->perform());
    EXPECT_EQ(describeMenu(*world.menu), (ColourMenuEntries{"Red", "Teal [x]", "Blue"}));
    EXPECT_EQ(world.chosen, std::vector<ColourMenuColour>{colourMenuTeal});
    // perform() still reports success for the marked item, so only the recorded colours show that
    // no second event was fired.
    ASSERT_TRUE(world.colours->getItems()[1]->perform());
    EXPECT_EQ(world.chosen, std::vector<ColourMenuColour>{colourMenuTeal}) << "the marked item chosen again";
}

TEST(cColorMenuTest, TheMenuOutlivesTheColourMenuWithoutCallingIt) {
    sColourMenuWorld world({{colourMenuRed, cString(u"Red")}, {colourMenuBlue, cString(u"Blue")}});
    // Shares ownership of the item, so it can still be chosen after the colour menu has ended. A
    // listener left behind on it would then run against a destroyed object.
    const auto item = world.colours->getItems()[1];
    world.colours.reset();
    EXPECT_TRUE(item->perform());
    EXPECT_TRUE(world.chosen.empty());
}

}  // namespace
