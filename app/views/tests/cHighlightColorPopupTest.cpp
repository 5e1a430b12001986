/*
 * Drives the highlight colour popup through its swatches, its buttons and its palette menu, and
 * checks it against the property store it works on. The link runs both ways: choosing a colour
 * writes the property and hides the popup, while a change made in the store only moves the
 * selection. The fixture records what is written to the property, so a test can tell a write from
 * a click that changed nothing. Reopening goes through show(), since the display's clock must
 * first pass the pause after a close.
 */
#include "app/views/cColorSelectionPanel.h"
#include "app/views/cHighlightColorPopup.h"
#include "app/views/testing/ColourPopupTestSupport.h"

#include "app/core/testing/cViewsTestDataset.h"

#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"
#include "ui/overlay/cColorPalette.h"
#include "ui/widgets/cCircularColorButton.h"
#include "ui/widgets/cImageButton.h"

#include "termdb/cColorTable.h"

#include "core/math/Color4.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Colour4 = zemMath::Color4<unsigned char>;

// The popup shown against the frame with the default properties; every value
// written to KVRProperty::HighlightColor is kept.
class cHighlightColorPopupTest : public LumivorTest::cColourControlsFixture {
protected:
    void SetUp() override {
        cColourControlsFixture::SetUp();
        // Registered before the popup exists, so a write made while it is created or first shown
        // would be recorded too. The first test's list of exactly one colour therefore also proves
        // that opening writes nothing.
        store().getEvent(Lumivor::KVRProperty::HighlightColor).addHandler([this](Lumivor::KVRProperty, std::any value) {
            written.push_back(std::any_cast<Colour4>(value));
        });
        popup = Lumivor::cHighlightColorPopup::create();
        popup->setAnchor(frame, {600, 300, 10, 10});
        show();

    }
    // The popup is hidden, taken down and released while the base fixture's frame and display are
    // still there; the base TearDown() has to come last.
    void TearDown() override {
        popup->setVisible(false);
        popup->setDisplayable(false);
        display.runUntilIdle();
        popup.reset();
        cColourControlsFixture::TearDown();
    }

    // Past the half second in which a popup just closed refuses to show.
    void show() {
        display.advance(std::chrono::milliseconds(600));
        popup->setDisplayable(true);
        popup->setVisible(true);
        display.runUntilIdle();
    }

    Colour4 highlight() { return std::any_cast<Colour4>(store().valueSlot(Lumivor::KVRProperty::HighlightColor)); }

    // Lists the texts of the palette menu in order, with " *" after a checked one, as in "Warm *".
    // Components that are not menu items fail the cast and are left out.
    std::vector<std::string> menuItems() const {
        std::vector<std::string> items;
        for (const auto& component : popup->getPaletteMenu()->getMenuComponents())
            if (const auto item = std::dynamic_pointer_cast<zemUI::cMenuItem>(component))
                items.push_back(std::string(item->getText().utf8()) + (item->isChecked() ? " *" : ""));
        return items;
    }

    std::shared_ptr<Lumivor::cHighlightColorPopup> popup;
    std::vector<Colour4> written;
};

TEST_F(cHighlightColorPopupTest, ChoosingAColourWritesItOnceAndHides) {
    const auto& swatches = popup->getColorPanel()->getButtons();
    ASSERT_EQ(swatches.size(), 12u);
    EXPECT_TRUE(popup->getDefaultButton()->isSelected()) << "no colour yet: the default one";
    swatches[2]->performClick();
    // The whole list is compared, so a second write, for example on hiding, would fail here.
    EXPECT_EQ(written, (std::vector<Colour4>{{232, 135, 26, 255}}));
    EXPECT_FALSE(popup->isVisible());

    show();
    EXPECT_TRUE(swatches[2]->isSelected());
    popup->getDefaultButton()->performClick();
    // The default button writes the noColor value; it does not remove the property.
    EXPECT_EQ(written.back(), zemMorphidex::cColorTable::noColor);
    EXPECT_FALSE(popup->isVisible());
    show();
    popup->getDefaultButton()->performClick();
    // The two writes are the orange and noColor. The click on the default that is already selected
    // only closes the popup.
    EXPECT_EQ(written.size(), 2u) << "the default again writes nothing";
    EXPECT_FALSE(popup->isVisible());

    // A colour set elsewhere is the one selected at the next showing, and
    // the popup stays open: it was not chosen here.
    store().setValue(Lumivor::KVRProperty::HighlightColor, Colour4{38, 141, 108, 255});
    show();
    EXPECT_TRUE(swatches[10]->isSelected());
    EXPECT_TRUE(popup->isVisible());
    store().setValue(Lumivor::KVRProperty::HighlightColor, Colour4{0, 192, 199, 255});
    EXPECT_TRUE(swatches[0]->isSelected());
    EXPECT_TRUE(popup->isVisible()) << "a change while it is open selects without closing it";
    EXPECT_FALSE(popup->getDefaultButton()->isSelected());
    // This colour is in no swatch and is not noColor either, so neither a swatch nor the default
    // button may stay selected.
    store().setValue(Lumivor::KVRProperty::HighlightColor, Colour4{1, 2, 3, 255});
    for (const auto& swatch : swatches) EXPECT_FALSE(swatch->isSelected());
    EXPECT_FALSE(popup->getDefaultButton()->isSelected());
}

// The colour chosen last, then no colour chosen elsewhere (the anatomy
// panel's popup): a click on the same swatch again writes it and closes.
TEST_F(cHighlightColorPopupTest, TheLastChosenSwatchChosenAgainAfterNoColourElsewhere) {
    const auto& swatches = popup->getColorPanel()->getButtons();
    ASSERT_EQ(swatches.size(), 12u);
    swatches[2]->performClick();
    ASSERT_FALSE(popup->isVisible());
    // Changed while the popup is hidden. The panel has to give up its selection of swatch 2, or
    // the click below could pass for no change and write nothing.
    store().setValue(Lumivor::KVRProperty::HighlightColor, zemMorphidex::cColorTable::noColor);
    show();
    ASSERT_TRUE(popup->getDefaultButton()->isSelected());
    swatches[2]->performClick();
    EXPECT_EQ(highlight(), (Colour4{232, 135, 26, 255}));
    EXPECT_FALSE(popup->isVisible()) << "the popup stays after the swatch was chosen";
}

TEST_F(cHighlightColorPopupTest, ResetClearsTheDatasetsCustomColoursOnly) {
    LumivorTest::cViewsTestDataset data;
    store().setValue(Lumivor::KVRProperty::ActiveDataset, data.dataset);
    const auto colours = data.dataset->getColorTable();
    ASSERT_TRUE(colours);
    colours->setCustomColors({{1, Colour4{5, 6, 7, 255}}});
    int changes = 0;
    // Added after the custom colour was set, so the one change counted below comes from the reset.
    colours->colorsChanged.addHandler([&](auto&&...) { ++changes; });
    store().setValue(Lumivor::KVRProperty::HighlightColor, Colour4{232, 135, 26, 255});
    // Drops the orange written just above, so that only a write by the reset could show up.
    written.clear();
    click(*popup->getResetButton());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(colours->getCustomColors().empty());
    EXPECT_TRUE(written.empty()) << "KVRProperty::HighlightColor is left as it was";
    EXPECT_EQ(highlight(), (Colour4{232, 135, 26, 255}));
    EXPECT_FALSE(popup->isVisible());
    // Takes the dataset out of the store before the local test data goes out of scope.
    store().remove(Lumivor::KVRProperty::ActiveDataset);
}

TEST_F(cHighlightColorPopupTest, TheMoreButtonAndMenuOnlyWithTwoPalettes) {
    EXPECT_FALSE(popup->getMoreButton()->isVisible()) << "one palette";
    EXPECT_TRUE(menuItems().empty());

    auto warm = std::make_shared<zemUI::cColorPalette>(zemCore::cString(u"Warm"));
    warm->setColors({{250, 80, 20, 255}, {240, 200, 40, 255}});
    const auto defaults = std::any_cast<std::vector<std::shared_ptr<zemUI::cColorPalette>>>(
        store().valueSlot(Lumivor::KVRProperty::ColorPalettes));
    store().setValue(Lumivor::KVRProperty::ColorPalettes,
                     std::vector<std::shared_ptr<zemUI::cColorPalette>>{defaults.front(), warm});
    EXPECT_TRUE(popup->getMoreButton()->isVisible());
    // The default palette is also in the new list, so it stays the current one and keeps its mark.
    EXPECT_EQ(menuItems(), (std::vector<std::string>{"Default Colors *", "Warm"}));

    const auto warmItem =
        std::dynamic_pointer_cast<zemUI::cMenuItem>(popup->getPaletteMenu()->getMenuComponents().at(1));
    ASSERT_TRUE(warmItem);
    // Checking the item is already the choice: the palette changes without a click, and the mark
    // leaves the other item.
    warmItem->setChecked(true);
    EXPECT_EQ(popup->getCurrentPalette(), warm);
    ASSERT_EQ(popup->getColorPanel()->getButtons().size(), 2u);
    // Bytes become fractions of 255, so 250 is about 0.98. The expected value uses the same
    // division, which lets the floats be compared exactly.
    EXPECT_EQ(popup->getColorPanel()->getButtons()[0]->getColor(),
              zemMath::Color3<float>(250 / 255.0f, 80 / 255.0f, 20 / 255.0f));
    EXPECT_EQ(menuItems(), (std::vector<std::string>{"Default Colors", "Warm *"}));
}

// The popup grows and shrinks with its palette's rows: every swatch and the
// side column's two buttons lie inside it, also after a palette of one row
// and again after the twelve default colours.
TEST_F(cHighlightColorPopupTest, EverySwatchAndTheSideButtonsLieInsideThePopup) {
    const auto defaults = std::any_cast<std::vector<std::shared_ptr<zemUI::cColorPalette>>>(
        store().valueSlot(Lumivor::KVRProperty::ColorPalettes));
    auto warm = std::make_shared<zemUI::cColorPalette>(zemCore::cString(u"Warm"));
    warm->setColors({{250, 80, 20, 255}, {240, 200, 40, 255}});
    // The bounds of a component of the popup in the popup's coordinates.
    const auto inPopup = [&](const std::shared_ptr<zemUI::cComponent>& component) {
        zemMath::Rectangle<int> bounds = component->getBounds();
        // Adds the offset of each parent below the popup: a swatch at 51 in a panel at 6 lies at
        // 57. The popup's own position is left out, and a component outside it ends the walk at a
        // null parent.
        for (auto parent = component->getParent(); parent && parent.get() != popup.get(); parent = parent->getParent()) {
            bounds.x += parent->getBounds().x;
            bounds.y += parent->getBounds().y;
        }
        return bounds;
    };
    // The height is only a lower bound, 159 for three rows and 109 for one. The exact demand is
    // that each button keeps 6 pixels from all four edges.
    const auto expectInside = [&](std::size_t swatches, int height) {
        const zemMath::Rectangle<int>& popupBounds = popup->getBounds();
        EXPECT_GE(popupBounds.height, height);
        std::vector<std::shared_ptr<zemUI::cComponent>> buttons{popup->getDefaultButton(), popup->getResetButton()};
        for (const auto& swatch : popup->getColorPanel()->getButtons()) buttons.push_back(swatch);
        // The two extra entries are the default and reset buttons put in first.
        EXPECT_EQ(buttons.size(), swatches + 2);
        for (const auto& button : buttons) {
            const zemMath::Rectangle<int> bounds = inPopup(button);
            EXPECT_GE(bounds.x, 6);
            EXPECT_GE(bounds.y, 6);
            EXPECT_LE(bounds.x + bounds.width, popupBounds.width - 6);
            EXPECT_LE(bounds.y + bounds.height, popupBounds.height - 6) << bounds.y << " of " << popupBounds.height;
        }
    };
    // Three rows of 45 with gaps of 6 inside insets of 6.
    expectInside(12, 6 + 3 * 45 + 2 * 6 + 6);
    // The current palette is changed before the list loses the default one, so the new list
    // contains the palette in use.
    store().setValue(Lumivor::KVRProperty::ColorPalette, warm);
    store().setValue(Lumivor::KVRProperty::ColorPalettes, std::vector<std::shared_ptr<zemUI::cColorPalette>>{warm});
    display.runUntilIdle();
    // One row of swatches: the side column's two buttons and their gap of 7.
    expectInside(2, 6 + 2 * 45 + 7 + 6);
    // The test restores only the list, which no longer holds the warm palette. The popup has to
    // return to the twelve default colours by itself.
    store().setValue(Lumivor::KVRProperty::ColorPalettes, defaults);
    display.runUntilIdle();
    expectInside(12, 6 + 3 * 45 + 2 * 6 + 6);
}

TEST_F(cHighlightColorPopupTest, ASnapshotWithOrangeSelected) {
    // Set through the store and not by a click, which would close the popup before its picture is
    // taken.
    store().setValue(Lumivor::KVRProperty::HighlightColor, Colour4{232, 135, 26, 255});
    display.runUntilIdle();
    EXPECT_TRUE(popup->getColorPanel()->getButtons()[2]->isSelected());
    // The default button's parent is the side column, as wide as one swatch. The least popup width
    // below adds up to 273: 204 for the left inset and four swatches with their gaps, 18 for the
    // gap to the column, 45 for the column and 6 for the right inset.
    EXPECT_EQ(popup->getDefaultButton()->getParent()->getBounds().width, 45);
    // Four swatches, the gap and the side column, inside the insets: the
    // side column is not cut off.
    EXPECT_GE(popup->getBounds().width, 6 + 4 * 45 + 3 * 6 + 18 + 45 + 6);
    keep(*popup, "highlight-colour-popup.png");
}

}  // namespace
