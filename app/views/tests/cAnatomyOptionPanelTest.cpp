/*
 * Tests the option panel in a real frame window: its buttons, the switch between datasets, the
 * search mode, the highlight colour on the colours button, and its clean departure from the
 * property store. SetUp installs an application whose states apply at once, fills a dataset
 * manager and publishes both the manager and the current dataset in the store, where the panel
 * finds them. Tests then set further properties, make panels with addPanel, act through clicks and
 * keys, and run the display until idle before they look at the result. TearDown takes the panels
 * away before the things they listen to.
 */
#include "app/views/cAnatomyOptionPanel.h"

#include "app/views/cHighlightColorPopup.h"
#include "app/views/testing/ColourPopupTestSupport.h"

#include "app/core/testing/cQuietApplicationInterface.h"

#include "volume/cApplicationInterface.h"
#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"
#include "volume/cStateInterface.h"
#include "volume/testing/DatasetFixtureSupport.h"

#include "ui/layout/cCustomLayoutManager.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cImageToggleButton.h"
#include "ui/widgets/cSearchField.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"

#include "core/math/Color4.h"

#include "host/gdi/snapshots.h"
#include "host/window/focus.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Colour4 = zemMath::Color4<unsigned char>;

// The Windows virtual key code of Escape, sent through the display as a key press rather than as a
// character.
constexpr int kEscape = 0x1B;

// The state a dataset shows first, applied at once.
class cAppliedAtOnceState : public Lumivor::cStateInterface {
public:
    std::int32_t getStateType() const override { return 0; }
    void setDatasetReference(const zemImaging::cDatasetReference&) override {}
    void captureFromApplication() override {}
    // Calls the completion before returning, so a dataset switch that waits for its state can
    // finish without a timer or an animation. An empty completion is allowed, as calling an empty
    // std::function would throw.
    void apply(bool, std::function<void()> completion) override {
        if (completion) completion();
    }
    void setStructureState(const std::shared_ptr<zemMorphidex::cMorphidexStateModel>&) override {}
};

// The quiet application, whose datasets show and remember states.
class cSwitchingApplication : public LumivorTest::cQuietApplicationInterface {
public:
    // Hands out a new state for each request and ignores the dataset, as the states here carry no
    // data.
    std::shared_ptr<Lumivor::cStateInterface> initialStateOf(Lumivor::cLumivorDataset&) override {
        return std::make_shared<cAppliedAtOnceState>();
    }
    std::shared_ptr<Lumivor::cStateInterface> makeState(const json11::Json&) override {
        return std::make_shared<cAppliedAtOnceState>();
    }
};

// Option panels 500 x 48 in the frame, over a dataset manager of four
// datasets of which the first is current.
class cAnatomyOptionPanelTest : public LumivorTest::cColourControlsFixture {
protected:
    // The order matters: the application interface is installed before the dataset manager is
    // made, and the manager is filled and has its current dataset before the store publishes it to
    // panels.
    void SetUp() override {
        cColourControlsFixture::SetUp();
        Lumivor::installApplicationInterface(std::make_shared<cSwitchingApplication>());
        datasets = std::make_shared<Lumivor::cDatasetManager>();
        // The order fixes the indexes used by the tests: 0 is the current dataset, 1 has capitals
        // to show that the prefix match ignores case, 2 is the one switched to, and 3 has a prefix
        // that belongs to no special kind and gets the general title.
        for (const char* identifier : {"net.korvane.qma.torso", "NET.KORVANE.QFE.torso", "net.korvane.qcx.dog",
                                       "org.example.other"}) {
            // Each dataset is described by its name and identifier alone and gets no file
            // producer; the name is "Name of " followed by the identifier, so each button's
            // tooltip can be told apart.
            auto dataset = std::make_shared<Lumivor::cLumivorDataset>(
                zemImagingTest::parseFixtureJson(std::string(R"({"name": "Name of )") + identifier +
                                                 R"(", "identifier": ")" + identifier + R"("})"),
                nullptr);
            // Marked as loaded by hand, since no models are loaded here.
            dataset->setLoadState(Lumivor::DatasetLoadState::Loaded);
            // The current size as the index appends, which keeps the manager's order equal to the
            // list above.
            datasets->insertDataset(dataset, datasets->getDatasets().size());
        }
        datasets->setActiveDataset(datasets->getDatasets().front());
        store().setValue(Lumivor::KVRProperty::ActiveDataset, datasets->getDatasets().front());
        store().setValue(Lumivor::KVRProperty::DatasetManager, datasets);
    }
    void TearDown() override {
        // Panels leave the frame and lose the fixture's references first, so that they can drop
        // their listeners while the store and the manager still exist. The application interface
        // outlives the manager, the reverse of SetUp.
        for (const auto& panel : panels) frame->removeComponent(panel);
        panels.clear();
        store().remove(Lumivor::KVRProperty::DatasetManager);
        store().remove(Lumivor::KVRProperty::ActiveDataset);
        datasets.reset();
        Lumivor::installApplicationInterface(nullptr);
        cColourControlsFixture::TearDown();
    }

    // At y below the frame's top inset: the layout places in the frame's own
    // coordinates.
    std::shared_ptr<Lumivor::cAnatomyOptionPanel> addPanel(bool search, bool collapse, int y = 10) {
        // The panel reads the store as it is constructed, so a test sets PinsEnabled before it
        // calls this.
        auto panel = std::make_shared<Lumivor::cAnatomyOptionPanel>(search, collapse);
        // The layout manager is made for the first panel and shared by later ones; setting a new
        // one for each call would lose the places of the panels already added.
        if (!layout) {
            layout = std::make_shared<zemUI::cCustomLayoutManager>();
            frame->setLayoutManager(layout);
        }
        const zemUI::Inset<int>& insets = frame->getEffectiveInsets();
        // With insets of 8 on the left and 30 at the top, the default y of 10 puts the panel at
        // (18, 40).
        layout->addComponent(panel, {insets.left + 10, insets.top + y, 500, 48}, zemUI::cContainer::kAppend);
        // Lets the pending layout and paint work finish, so that callers can read bounds and take
        // pictures straight away.
        display.runUntilIdle();
        panels.push_back(panel);
        return panel;
    }

    // Goes from the dataset's position in the manager to its identifier, which is the key of the
    // panel's button map. Both lookups use at, so a wrong index or a dataset without a button
    // throws instead of giving an empty pointer.
    std::shared_ptr<zemUI::cImageToggleButton> datasetButton(const Lumivor::cAnatomyOptionPanel& panel,
                                                             std::size_t index) const {
        const auto identifier = datasets->getDatasets().at(index)->getReference().getIdentifier();
        return panel.getDatasetButtons().at(identifier.utf8());
    }

    // Made once the application interface is installed.
    std::shared_ptr<Lumivor::cDatasetManager> datasets;
    std::vector<std::shared_ptr<Lumivor::cAnatomyOptionPanel>> panels;
    std::shared_ptr<zemUI::cCustomLayoutManager> layout;
};

TEST_F(cAnatomyOptionPanelTest, TheStripHasTheHidePinsButtonOnlyWithStructurePins) {
    // Each round makes its own panel, because the strip is checked as built for the value set
    // before construction. The count is the four buttons checked below, plus the one that hides
    // pins when pins is true.
    for (const bool pins : {false, true}) {
        SCOPED_TRACE(pins);
        store().setValue(Lumivor::KVRProperty::PinsEnabled, pins);
        const auto panel = addPanel(false, false);
        const auto strip = panel->getComponents().at(0);
        ASSERT_TRUE(strip);
        EXPECT_EQ(std::dynamic_pointer_cast<zemUI::cContainer>(strip)->getComponents().size(), pins ? 5u : 4u);
        EXPECT_EQ(panel->getHidePinsButton() != nullptr, pins);
        for (const auto& button : {panel->getShowAllButton(), panel->getHideAllButton(), panel->getResetButton(),
                                   panel->getColorsButton()}) {
            EXPECT_GE(button->getBounds().width, 40);
            EXPECT_GE(button->getBounds().height, 40);
            EXPECT_FALSE(button->isBordered());
            EXPECT_EQ(button->getTextLocation(), zemUI::TextLocation::ImageOnly);
        }
        // Component 0 is the strip and component 2 the right-hand container, which exists even
        // when both of its options are off; it is then empty, not absent.
        const auto right = std::dynamic_pointer_cast<zemUI::cContainer>(panel->getComponents().at(2));
        ASSERT_TRUE(right);
        EXPECT_TRUE(right->getComponents().empty()) << "neither search nor collapse";
    }
}

TEST_F(cAnatomyOptionPanelTest, DatasetButtonsTakeTheirKindsAndFollowTheManager) {
    const auto panel = addPanel(false, true);
    ASSERT_EQ(panel->getDatasetButtons().size(), 4u);
    // In the order in which SetUp inserts the datasets, so titles[i] belongs to dataset i.
    const std::array<const char*, 4> titles{"Male", "Female", "Canine", "Dataset"};
    for (std::size_t i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(i);
        const auto button = datasetButton(*panel, i);
        EXPECT_EQ(std::string(button->getText().utf8()), titles[i]) << "the female prefix matches in capitals";
        EXPECT_EQ(button->getToolTipText(), datasets->getDatasets()[i]->getName());
        EXPECT_EQ(button->isSelected(), i == 0);
        EXPECT_TRUE(button->getImageSet()) << "its picture loads";
    }
    // The current dataset's button does nothing; another's makes its
    // dataset current, and the selection follows the manager.
    click(*datasetButton(*panel, 0));
    EXPECT_EQ(datasets->getActiveDataset(), datasets->getDatasets()[0]);
    EXPECT_TRUE(datasetButton(*panel, 0)->isSelected());
    // The new dataset can be checked right after the click because the state of the switching
    // application completes at once.
    click(*datasetButton(*panel, 2));
    EXPECT_EQ(datasets->getActiveDataset(), datasets->getDatasets()[2]);
    EXPECT_FALSE(datasetButton(*panel, 0)->isSelected());
    EXPECT_TRUE(datasetButton(*panel, 2)->isSelected());

    // The reset button follows the new dataset's moved models.
    datasets->getDatasets()[2]->movedModelsChanged.fire(false);
    // The event is fired on dataset 2, made current by the click above, so this fails if the panel
    // still listens to dataset 0 alone.
    EXPECT_FALSE(panel->getResetButton()->isVisible());
    datasets->getDatasets()[2]->movedModelsChanged.fire(true);
    EXPECT_TRUE(panel->getResetButton()->isVisible());

    int collapses = 0;
    panel->collapseRequested.addHandler([&] { ++collapses; });
    // The panel only announces the request; the counter shows that one click fires it exactly
    // once.
    click(*panel->getCollapseButton());
    EXPECT_EQ(collapses, 1);
}

TEST_F(cAnatomyOptionPanelTest, SearchModeAndItsWaysOut) {
    const auto panel = addPanel(true, false);
    const auto field = panel->getSearchField();
    ASSERT_TRUE(field);
    // Goes through the toggle button as a user would, while later steps call setSearchMode
    // directly; the focus is checked only after the display has run until idle.
    panel->getSearchToggle()->performClick();
    display.runUntilIdle();
    EXPECT_EQ(panel->getSearchMode(), Lumivor::AnatomySearchMode::SearchField);
    EXPECT_TRUE(field->isVisible());
    // The field has a native window of its own, so the focus is compared by handle. The Escape key
    // below reaches the field only because it has this focus.
    EXPECT_EQ(host::getFocus(), field->getNativeHandle());

    // Escape in the field empties it and shows the datasets again.
    field->setText(zemCore::cString(u"hea"));
    display.keyDown(kEscape);
    display.keyUp(kEscape);
    display.runUntilIdle();
    EXPECT_EQ(panel->getSearchMode(), Lumivor::AnatomySearchMode::DatasetButtons);
    EXPECT_TRUE(field->getText().isEmpty());
    EXPECT_FALSE(panel->getSearchToggle()->isSelected());
    EXPECT_FALSE(field->isVisible());

    // Hidden with a text, search mode stays and the field has the focus
    // again when shown; hidden with an empty text, it ends.
    panel->setSearchMode(Lumivor::AnatomySearchMode::SearchField);
    field->setText(zemCore::cString(u"hea"));
    // The text is what decides: "hea" keeps the search mode through hiding, while the empty text
    // set further down ends it on the same call.
    panel->setVisible(false);
    display.runUntilIdle();
    EXPECT_EQ(panel->getSearchMode(), Lumivor::AnatomySearchMode::SearchField);
    panel->setVisible(true);
    display.runUntilIdle();
    EXPECT_EQ(host::getFocus(), field->getNativeHandle());
    field->setText(zemCore::cString());
    panel->setVisible(false);
    display.runUntilIdle();
    // Hiding with an empty text has to reset both the mode and the toggle, or the button would
    // stay pressed with no search field to show for it.
    EXPECT_EQ(panel->getSearchMode(), Lumivor::AnatomySearchMode::DatasetButtons);
    EXPECT_FALSE(panel->getSearchToggle()->isSelected());
}

TEST_F(cAnatomyOptionPanelTest, TheColoursButtonTakesTheHighlightColour) {
    store().setValue(Lumivor::KVRProperty::PinsEnabled, true);
    const auto panel = addPanel(true, false);
    // Taken before this test sets a colour and held to the end, as the later check compares the
    // two image sets by identity: a new colour must bring a new set.
    const auto noColour = panel->getColorsButton()->getImageSet();
    ASSERT_TRUE(noColour);
    const Colour4 orange{232, 135, 26, 255};
    store().setValue(Lumivor::KVRProperty::HighlightColor, orange);
    const auto tinted = panel->getColorsButton()->getImageSet();
    ASSERT_TRUE(tinted);
    EXPECT_NE(tinted, noColour);
    // The drop's inside carries the colour; its white outline takes the
    // theme's tint instead.
    const auto image = tinted->image(0);
    ASSERT_TRUE(image);
    // The channel order depends on the picture's format: the orange 232, 135, 26 is stored as the
    // bytes 26, 135, 232 when blue comes first.
    const bool blueFirst = image->pixelFormat() == zemImaging::PixelFormat::BGRA;
    // Opaque pixels fall into two groups, the exact highlight colour and everything else. Both
    // need more than 20, so a picture tinted all over fails just as one that is not tinted at all.
    int coloured = 0;
    int other = 0;
    for (std::uint32_t y = 0; y < image->height(); ++y)
        for (std::uint32_t x = 0; x < image->width(); ++x) {
            std::array<std::uint8_t, 4> pixel{};
            ASSERT_TRUE(image->getPixel(x, y, pixel.data()));
            // Pixels that are not fully opaque, such as smoothed edges, are left out, so they
            // count neither as coloured nor as outline.
            if (pixel[3] != 255) continue;
            const std::uint8_t red = blueFirst ? pixel[2] : pixel[0];
            const std::uint8_t blue = blueFirst ? pixel[0] : pixel[2];
            (red == orange.red && pixel[1] == orange.green && blue == orange.blue ? coloured : other)++;
        }
    EXPECT_GT(coloured, 20);
    EXPECT_GT(other, 20);

    click(*panel->getColorsButton());
    ASSERT_TRUE(panel->getColorPopup());
    EXPECT_TRUE(panel->getColorPopup()->isVisible());
    // Closed again within the test, so that no open popup is left when TearDown removes the panel.
    panel->getColorPopup()->setVisible(false);
    display.runUntilIdle();
}

// Looked at: the panel with four datasets, then in search mode.
// The panel's place in the frame's picture holds its buttons' ink, and the
// search mode draws something else there.
TEST_F(cAnatomyOptionPanelTest, ASnapshotOfThePanelAndItsSearchMode) {
    store().setValue(Lumivor::KVRProperty::PinsEnabled, true);
    store().setValue(Lumivor::KVRProperty::HighlightColor, Colour4{232, 135, 26, 255});
    const auto panel = addPanel(true, false, 10);
    keep(*frame, "option-panel.png");
    // Taken before the mode changes, as the two snapshots are compared pixel by pixel below.
    const auto buttons = host::takeSnapshot(frame->getNativeHandle());
    panel->setSearchMode(Lumivor::AnatomySearchMode::SearchField);
    display.runUntilIdle();
    keep(*frame, "option-panel-search.png");
    const auto search = host::takeSnapshot(frame->getNativeHandle());
    ASSERT_TRUE(buttons && search);
    const zemMath::Rectangle<int>& place = panel->getBounds();
    // The loops below index the raw pixels by the panel's bounds, so the panel has to lie within
    // the picture on the right and at the bottom. Only the first picture is measured; the frame is
    // not resized between the two.
    ASSERT_TRUE(place.x + place.width <= buttons->width && place.y + place.height <= buttons->height);
    // Finds a pixel in rows of width pixels with 4 bytes each and no padding: in a picture 800
    // wide, (2, 1) starts at byte (1 * 800 + 2) * 4 = 3208.
    const auto pixel = [](const host::sSnapshot& shot, int x, int y) {
        return &shot.pixels[(std::size_t(y) * shot.width + x) * 4];
    };
    // Inked pixels differ from the panel's own top left corner, which stands for its background;
    // changed pixels differ between the two pictures at the same place. Only the three colour
    // bytes are compared. Each limit of 200 is small against the 500 x 48 = 24000 pixels of the
    // panel.
    int inked = 0, changed = 0;
    for (int y = place.y; y < place.y + place.height; ++y)
        for (int x = place.x; x < place.x + place.width; ++x) {
            inked += std::memcmp(pixel(*buttons, x, y), pixel(*buttons, place.x, place.y), 3) != 0 ? 1 : 0;
            changed += std::memcmp(pixel(*buttons, x, y), pixel(*search, x, y), 3) != 0 ? 1 : 0;
        }
    EXPECT_GT(inked, 200) << "the buttons";
    EXPECT_GT(changed, 200) << "the search mode";
}

// A panel taken away is not called by a later change of
// KVRProperty::HighlightColor: under AddressSanitizer a listener left behind
// would use the freed panel.
TEST_F(cAnatomyOptionPanelTest, ADestroyedPanelHearsNothingMore) {
    const auto listeners = [&] {
        return store().getEvent(Lumivor::KVRProperty::HighlightColor).hasListeners();
    };
    // Something else may already listen to this property, so the end state is compared with this
    // value and not with false.
    const bool before = listeners();
    // Made directly and not with addPanel, which would leave references in the frame and in
    // panels; here reset drops the last one and destroys the panel.
    auto panel = std::make_shared<Lumivor::cAnatomyOptionPanel>(false, false);
    EXPECT_TRUE(listeners());
    panel.reset();
    EXPECT_EQ(listeners(), before);
    // Fires the event after the panel is gone, so a handler still bound to it would run now.
    store().setValue(Lumivor::KVRProperty::HighlightColor, Colour4{1, 2, 3, 255});
}

}  // namespace
