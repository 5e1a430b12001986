/*
 * Pins down how a text region reacts to its setters, how it copies itself and what it starts with.
 * Most tests attach listeners that record or count events, call setters with new and repeated
 * values, and compare what was fired. The last test also reads the shared default label region.
 */
#include "canvas/cTextRegion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zemCore::cString;
using zemGraphics::cFont;
using zemGraphics::cTextRegion;
using zemMath::Color4;
using zemMath::Rectangle;

// The shared list records the order across events: the specific event comes first, then the
// general one.
TEST(cTextRegionTest, SettersFireTheirEventThenChangedOnlyForRealChanges) {
    cTextRegion region;
    std::vector<std::string> fired;
    region.textChanged.addListener(1, [&](const cString& text) { fired.push_back("text " + text.toStdString()); });
    region.textColorChanged.addListener(1, [&](const Color4<float>&) { fired.push_back("colour"); });
    region.changed.addListener(1, [&] { fired.push_back("changed"); });
    region.setText(cString("a"));
    region.setText(cString("a"));
    // White is already the default colour, so this call fires nothing; the next one differs only
    // in alpha and does fire.
    region.setTextColor(Color4<float>(1, 1, 1, 1));
    region.setTextColor(Color4<float>(1, 1, 1, 0.5f));
    EXPECT_EQ(fired, (std::vector<std::string>{"text a", "changed", "colour", "changed"}));
}

// Fractions are cut off, not rounded: 100.9 is stored as 100. The listener receives the cut values
// too.
TEST(cTextRegionTest, BoundsAreTruncatedAndComparedWithTheStoredIntegers) {
    cTextRegion region;
    int fired = 0;
    region.boundsChanged.addListener(1, [&](const Rectangle<float>& bounds) {
        EXPECT_EQ(bounds, Rectangle<float>(10, 20, 100, 30));
        ++fired;
    });
    region.setBounds(Rectangle<float>(10.7f, 20.2f, 100.9f, 30.5f), false);
    EXPECT_EQ(region.bounds(), Rectangle<int>(10, 20, 100, 30));
    // The same call fires again, because the incoming 10.7 is compared with the stored 10 before
    // it is cut.
    region.setBounds(Rectangle<float>(10.7f, 20.2f, 100.9f, 30.5f), false);
    EXPECT_EQ(fired, 2) << "fractions differ from the stored integers";
    region.setBounds(Rectangle<float>(10, 20, 100, 30), false);
    EXPECT_EQ(fired, 2);
    // The rectangle equals the stored one; the changed flag alone is enough to fire.
    region.setBounds(Rectangle<float>(10, 20, 100, 30), true);
    EXPECT_EQ(fired, 3);
    EXPECT_TRUE(region.fixedSize());
}

TEST(cTextRegionTest, NullOrTheSameFontChangesNothing) {
    cTextRegion region;
    int fired = 0;
    region.fontChanged.addListener(1, [&](std::shared_ptr<cFont>, std::shared_ptr<cFont>) { ++fired; });
    // Null is ignored instead of clearing the font, so a region keeps the font it was built with.
    region.setFont(nullptr);
    region.setFont(region.font());
    EXPECT_EQ(fired, 0);
    ASSERT_NE(region.font(), nullptr);
    auto other = cFont::create();
    region.setFont(other);
    EXPECT_EQ(fired, 1);
}

// Changes to either region must not reach the other, so the font is duplicated, not shared.
TEST(cTextRegionTest, ACopyOwnsItsFontAndHasNoListeners) {
    cTextRegion region(static_cast<zemGraphics::Alignment>(zemGraphics::Right | zemGraphics::Top));
    region.setText(cString("label"));
    region.setWordWrap(true);
    int fired = 0;
    // Joined after the setters above, so only a later change could raise the count.
    region.changed.addListener(1, [&] { ++fired; });
    cTextRegion copy(region);
    EXPECT_EQ(copy.text(), cString("label"));
    EXPECT_TRUE(copy.wordWrap());
    EXPECT_EQ(copy.alignment(), zemGraphics::Right | zemGraphics::Top);
    EXPECT_NE(copy.font(), region.font());
    copy.font()->setSize(40);
    EXPECT_EQ(region.font()->size(), 12);
    // Would raise the count if the copy had taken over the listener.
    copy.setText(cString("other"));
    EXPECT_EQ(fired, 0);
}

TEST(cTextRegionTest, DefaultsAndTheDefaultLabel) {
    const cTextRegion region;
    EXPECT_EQ(region.alignment(), 33);
    EXPECT_TRUE(region.isVisible());
    EXPECT_EQ(region.textColor(), Color4<float>(1, 1, 1, 1));
    EXPECT_EQ(region.trimming(), zemGraphics::TextTrimming::None);
    EXPECT_EQ(region.font()->size(), 12);

    // This region is shared by the whole process, so these values hold only while no other test
    // has changed it.
    const cTextRegion& label = zemGraphics::defaultLabelRegion();
    EXPECT_EQ(label.alignment(), 17);
    EXPECT_EQ(label.font()->family(), cString("Arial"));
    EXPECT_EQ(label.font()->size(), 24);
    EXPECT_TRUE(label.font()->bold());
    EXPECT_EQ(label.textColor(), Color4<float>(1, 1, 1, 1));
    EXPECT_EQ(label.borderColor(), Color4<float>(0, 0, 0, 0));
    // One region: what the application sets through either name reaches both.
    EXPECT_EQ(&zemGraphics::defaultTextRegion(), &label);
}

}  // namespace
