/*
 * Pins down the lookup rules of themes and palettes. A theme maps integer ids to colours and
 * metrics, with a fixed answer for ids it lacks, and the free functions read through one shared
 * current theme pointer, which may be null. A palette keeps a list of entries that is replaced as
 * a whole.
 */
#include "ui/overlay/cColorPalette.h"
#include "ui/overlay/cOverlayControlTheme.h"

#include <gtest/gtest.h>

namespace {

using zemMath::Color4;
using zemUI::cOverlayControlTheme;

// The answer for an id without a colour, both from a theme and when no theme is current.
const Color4<float> kThemeTestMagenta(1, 0, 1, 1);

TEST(cOverlayControlThemeTest, MissingIdsReadMagentaAndZero) {
    cOverlayControlTheme theme;
    for (int id : {0, 40, 57, -1, 1000}) {
        EXPECT_EQ(theme.getColor(id), kThemeTestMagenta) << id;
        EXPECT_EQ(theme.getMetric(id), 0) << id;
    }
    theme.setColor(5, {0.1f, 0.2f, 0.3f, 0.4f});
    theme.setColor(5, {0.5f, 0.6f, 0.7f, 0.8f});
    EXPECT_EQ(theme.getColor(5), Color4<float>(0.5f, 0.6f, 0.7f, 0.8f)) << "the second value wins";
    theme.setMetric(20, 16);
    theme.setMetric(20, 0);
    // A stored 0 and an absent metric both read as 0, so hasMetric() is what tells them apart.
    EXPECT_TRUE(theme.hasMetric(20));
    theme.removeMetric(20);
    // Removing an id that is already gone is allowed and changes nothing.
    theme.removeMetric(20);
    EXPECT_FALSE(theme.hasMetric(20));
    EXPECT_EQ(theme.getMetric(20), 0);
}

TEST(cOverlayControlThemeTest, AddMissingEntriesKeepsTheIdsAlreadyThere) {
    // The completion popup's case: the caller's own theme keeps what it set.
    cOverlayControlTheme own;
    own.setColor(5, {0, 0, 1, 1});
    own.setMetric(13, 9);
    cOverlayControlTheme defaults;
    defaults.setColor(5, {1, 1, 1, 1});
    defaults.setColor(10, {0.5f, 0.5f, 0.5f, 1});
    defaults.setMetric(13, 5);
    defaults.setMetric(0, 2);
    // Works id by id: 5 and 13 exist in both themes and keep the caller's values, while 10 and 0
    // are taken over from the defaults.
    own.addMissingEntries(defaults);
    EXPECT_EQ(own.getColor(5), Color4<float>(0, 0, 1, 1));
    EXPECT_EQ(own.getColor(10), Color4<float>(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(own.getMetric(13), 9);
    EXPECT_EQ(own.getMetric(0), 2);

    cOverlayControlTheme copy(own);
    copy.setColor(10, {0, 0, 0, 1});
    EXPECT_EQ(own.getColor(10), Color4<float>(0.5f, 0.5f, 0.5f, 1)) << "a copy is independent";
}

TEST(cOverlayControlThemeTest, TheCurrentThemeAnswersUntilThereIsNone) {
    cOverlayControlTheme* before = zemUI::getCurrentTheme();
    zemUI::setCurrentTheme(nullptr);
    EXPECT_EQ(zemUI::getCurrentThemeColor(0), kThemeTestMagenta);
    EXPECT_EQ(zemUI::getCurrentThemeMetric(4), 0);
    cOverlayControlTheme theme;
    theme.setColor(0, {0, 0, 0, 1});
    theme.setMetric(4, 12);
    zemUI::setCurrentTheme(&theme);
    EXPECT_EQ(zemUI::getCurrentThemeColor(0), Color4<float>(0, 0, 0, 1));
    EXPECT_EQ(zemUI::getCurrentThemeColor(1), kThemeTestMagenta);
    EXPECT_EQ(zemUI::getCurrentThemeMetric(4), 12);
    // The current theme is held as a plain pointer, so it must leave the local theme before that
    // is destroyed at the end of the test.
    zemUI::setCurrentTheme(before);
}

TEST(cColorPaletteTest, KeepsColoursWithUnnamedEntriesAndComparesAllFourBytes) {
    zemUI::cColorPalette palette("Pin Colors");
    EXPECT_EQ(palette.getName(), "Pin Colors");
    EXPECT_FALSE(palette.containsColor({0, 0, 0, 0})) << "empty";
    palette.setColors({{255, 0, 0, 255}, {0, 128, 0, 255}});
    ASSERT_EQ(palette.getEntries().size(), 2u);
    // setColors() takes bare colours, so the entries it makes have empty names.
    EXPECT_TRUE(palette.getEntries()[1].name.isEmpty());
    EXPECT_EQ(palette.getEntries()[1].color, (Color4<unsigned char>(0, 128, 0, 255)));
    EXPECT_TRUE(palette.containsColor({0, 128, 0, 255}));
    EXPECT_FALSE(palette.containsColor({0, 128, 0, 254})) << "alpha counts";
    // Setting replaces the list instead of appending to it; appending would give four colours
    // here.
    palette.setColors(palette.getColors());
    EXPECT_EQ(palette.getColors().size(), 2u);
    palette.setColors({});
    EXPECT_TRUE(palette.getColors().empty());
    EXPECT_TRUE(palette.getEntries().empty());
}

}  // namespace
