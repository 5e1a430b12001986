/*
 * Checks the colour panel inside a frame: how it lays out a button for each palette entry, and how
 * a choice made by click or from code becomes a report and a selected button. The fixture sets up
 * the panel, collects its reports and runs the display until idle. The tests then read the
 * buttons' bounds, the reported colours and the indices of the selected buttons. After a palette
 * change the display has to run again before bounds are read.
 */
#include "app/views/cColorSelectionPanel.h"
#include "app/views/testing/ColourPopupTestSupport.h"

#include "ui/overlay/cColorPalette.h"
#include "ui/widgets/cCircularColorButton.h"

#include "core/math/Color4.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

namespace {

using Colour = zemMath::Color3<unsigned char>;

// The panel of the default palette inside the frame, as the highlight
// colour popup sets it: four columns of 45 x 45 buttons 6 apart; every
// colour it reports is kept.
class cColorSelectionPanelTest : public LumivorTest::cColourControlsFixture {
protected:
    void SetUp() override {
        cColourControlsFixture::SetUp();
        panel->setColumnCount(4);
        panel->setSpacing(6);
        panel->setPalette(defaultPalette());
        // Added after the palette is set, so the list starts with what the panel reports from here
        // on.
        panel->colorSelected.addHandler([this](const Colour& colour) { reported.push_back(colour); });
        frame->insertComponent(panel, zemUI::cContainer::kAppend);
        display.runUntilIdle();
    }

    std::shared_ptr<zemUI::cColorPalette> defaultPalette() {
        // The cast needs exactly this shared pointer type in the slot and throws std::bad_any_cast
        // for anything else.
        return std::any_cast<std::shared_ptr<zemUI::cColorPalette>>(
            store().valueSlot(Lumivor::KVRProperty::ColorPalette));
    }

    // Gives the selected indices in rising order, so one comparison checks both which buttons are
    // selected and that no others are.
    std::vector<int> selectedButtons() const {
        std::vector<int> selected;
        for (std::size_t i = 0; i < panel->getButtons().size(); ++i)
            if (panel->getButtons()[i]->isSelected()) selected.push_back(static_cast<int>(i));
        return selected;
    }

    std::shared_ptr<Lumivor::cColorSelectionPanel> panel = std::make_shared<Lumivor::cColorSelectionPanel>(45);
    std::vector<Colour> reported;
};

// Twelve entries in four columns make three rows, with a step of 45 + 6 = 51. Button 7, for
// example, is in column 3 of row 1 and sits at (153, 51).
TEST_F(cColorSelectionPanelTest, TheDefaultPaletteFillsThreeRowsOfFour) {
    const auto& buttons = panel->getButtons();
    ASSERT_EQ(buttons.size(), 12u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        const int column = static_cast<int>(i % 4);
        const int row = static_cast<int>(i / 4);
        const zemMath::Rectangle<int>& bounds = buttons[i]->getBounds();
        EXPECT_EQ(bounds.x, column * 51);
        EXPECT_EQ(bounds.y, row * 51);
        EXPECT_EQ(bounds.width, 45);
        EXPECT_EQ(bounds.height, 45);
    }
    const zemMath::Color4<unsigned char> third = defaultPalette()->getColors()[2];
    EXPECT_EQ(buttons[2]->getColor(), zemMath::Color3<float>(third.red / 255.0f, third.green / 255.0f,
                                                             third.blue / 255.0f));
    EXPECT_TRUE(reported.empty());
}

TEST_F(cColorSelectionPanelTest, APickedColourIsReportedOnceAndSelectsItsButtonAlone) {
    const auto& buttons = panel->getButtons();
    ASSERT_EQ(buttons.size(), 12u);
    buttons[2]->performClick();
    EXPECT_EQ(reported, (std::vector<Colour>{{232, 135, 26}}));
    EXPECT_EQ(selectedButtons(), std::vector<int>{2});
    buttons[2]->performClick();
    EXPECT_EQ(reported.size(), 1u) << "a second click changes nothing";

    // From code: a palette colour is reported and selected, another one is
    // kept unreported with no button selected.
    panel->setSelectedColor({39, 128, 235});
    EXPECT_EQ(reported.back(), Colour(39, 128, 235));
    EXPECT_EQ(selectedButtons(), std::vector<int>{6});
    panel->setSelectedColor({1, 2, 3});
    // The count stays at 2, from the click and the palette colour set from code. The colour
    // outside the palette is still kept as the panel's current one.
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_TRUE(selectedButtons().empty());
    EXPECT_EQ(panel->getSelectedColor(), Colour(1, 2, 3));
}

TEST_F(cColorSelectionPanelTest, ShortPalettesAndRepeatedColours) {
    auto palette = std::make_shared<zemUI::cColorPalette>(zemCore::cString(u"Two"));
    // Two equal entries still get a button each. The colour set below has no alpha, so they are
    // matched by red, green and blue.
    palette->setColors({{10, 20, 30, 255}, {10, 20, 30, 255}});
    panel->setPalette(palette);
    display.runUntilIdle();
    ASSERT_EQ(panel->getButtons().size(), 2u);
    EXPECT_EQ(panel->getButtons()[1]->getBounds().x, 51) << "one column per entry";
    EXPECT_EQ(panel->getButtons()[1]->getBounds().y, 0);
    panel->setSelectedColor({10, 20, 30});
    EXPECT_EQ(selectedButtons(), std::vector<int>{0}) << "the first of the two";
    panel->setPalette(nullptr);
    EXPECT_TRUE(panel->getButtons().empty());
    // This colour is in the default palette and was reported in the test above. Here the palette
    // is gone, so the one report left is that of the repeated colour.
    panel->setSelectedColor({232, 135, 26});
    EXPECT_EQ(reported.size(), 1u) << "without a palette nothing is reported";
}

}  // namespace
