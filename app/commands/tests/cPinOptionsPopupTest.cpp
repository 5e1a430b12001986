/*
 * Checks the pin options popup from both sides: simulated mouse clicks must change the pin
 * manager, and changes on the manager must show in the popup. The fixture opens a frame on a
 * headless display, show() anchors a new popup to it, and click() sends a press through the
 * display to the control's own window. Windows and timers move on when the tests run the display
 * until idle or advance its clock, so expectations come after one of these. The pin manager, undo
 * manager and store come from the base fixture.
 */
#include "app/commands/cPinOptionsPopup.h"
#include "app/views/cColorSelectionPanel.h"
#include "app/views/tests/PinManagerTestSupport.h"

#include "platform/win32/installNativePeers.h"
#include "ui/cNativePeerFactory.h"
#include "ui/overlay/cColorPalette.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/widgets/cCircularColorButton.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cImageToggleButton.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cMonitorDescriptor.h"
#include "scenes/pins/cPin.h"
#include "host/gdi/snapshots.h"
#include "host/window/focus.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/input.h"
#include "host/window/windowPos.h"
#include "system/cTimer.h"
#include "core/cApplication.h"
#include "core/math/Color3.h"
#include "core/math/Color4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using zemVolumeApp::PinNameMethod;
using Colour3 = zemMath::Color3<unsigned char>;

// The popup over a 1280 x 800 frame of the headless display, on the native
// peers, over the product pin manager with its recording undo manager.
class cPinOptionsPopupTest : public LumivorTest::cPinManagerFixture {
protected:
    // The current theme is read before it is replaced, so that TearDown can put it back. The
    // native peers are installed before the frame is made displayable.
    void SetUp() override {
        cPinManagerFixture::SetUp();
        mSavedTheme = zemUI::getCurrentTheme();
        zemUI::setCurrentTheme(&mTheme);
        zemUI::installNativePeers();
        // Main-thread timers on the display's clock: a toggle's click
        // selects it on the next turn.
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        // Fixture members are constructed before SetUp runs, so the 1920 x 1080 display already
        // exists when the monitors are read.
        zemUI::cMonitorDescriptor::refreshMonitors();
        frame = zemUI::cFrame::create(zemCore::cString(u"Lumivor"));
        frame->setBounds({0, 0, 1280, 800});
        frame->setDisplayable(true);
        frame->setVisible(true);
        display.runUntilIdle();
    }

    // Undoes SetUp backwards: the popup goes before the frame it is anchored to, both go before
    // the peer factory is removed, and the base fixture comes last. The popup is null if a test
    // never called show().
    void TearDown() override {
        if (popup) {
            popup->setVisible(false);
            popup->setDisplayable(false);
            display.runUntilIdle();
            popup.reset();
        }
        frame->setDisplayable(false);
        display.runUntilIdle();
        frame.reset();
        zemUI::installNativePeerFactory(nullptr);
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        // The theme set in SetUp is a plain pointer to mTheme, which dies with this fixture, so
        // the saved one has to return while mTheme still exists.
        zemUI::setCurrentTheme(mSavedTheme);
        cPinManagerFixture::TearDown();
    }

    // Past the half second in which a popup just closed refuses to show.
    void show() {
        if (popup) {
            popup->setVisible(false);
            popup->setDisplayable(false);
            display.runUntilIdle();
        }
        // A second call in one test replaces the popup instead of showing the old one again, so
        // each call tests how a new popup takes up the manager's current state.
        popup = Lumivor::cPinOptionsPopup::create();
        popup->setAnchor(frame, {600, 100, 10, 10});
        display.advance(std::chrono::milliseconds(600));
        popup->setDisplayable(true);
        popup->setVisible(true);
        display.runUntilIdle();
    }

    // A click at the middle of the component's window, and the turn after.
    void click(const zemUI::cComponent& component) {
        const host::HWND window = component.getNativeHandle();
        // A failed ASSERT leaves only this helper. The calling test goes on, and its next
        // expectations then fail as well.
        ASSERT_NE(window, nullptr);
        host::RECT client;
        ASSERT_TRUE(host::getClientRect(window, client));
        // A client rectangle starts at 0, 0, so half of right and bottom is the middle: 24 x 24
        // gives 12, 12. The point is then turned into screen coordinates for the display's click.
        host::POINT point{client.right / 2, client.bottom / 2};
        ASSERT_TRUE(host::clientToScreen(window, point));
        display.click(host::VK_LBUTTON, point);
        // This handles the press itself. The 20 ms after it let the timer fire that selects a
        // toggle one turn later.
        display.runUntilIdle();
        (void)display.advance(std::chrono::milliseconds(20));
    }

    // Declared ahead of the frame and the popup so that it outlives them, since members are
    // destroyed in reverse order.
    host::cHeadlessDisplay display{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 96}}};
    std::shared_ptr<zemUI::cFrame> frame;
    std::shared_ptr<Lumivor::cPinOptionsPopup> popup;

private:
    zemUI::cOverlayControlWindowsTheme mTheme;
    zemUI::cOverlayControlTheme* mSavedTheme = nullptr;
};

TEST_F(cPinOptionsPopupTest, TheTogglesSetTheNameMethodAndFollowItsChanges) {
    pins->setPinNameMethod(PinNameMethod::Number);
    show();
    EXPECT_TRUE(popup->getNumberToggle()->isSelected()) << "the manager's method at the start";
    EXPECT_FALSE(popup->getAnatomyToggle()->isSelected());

    click(*popup->getAnatomyToggle());
    EXPECT_EQ(pins->getPinNameMethod(), PinNameMethod::StructureName);
    EXPECT_FALSE(popup->getNumberToggle()->isSelected());
    click(*popup->getNumberToggle());
    EXPECT_EQ(pins->getPinNameMethod(), PinNameMethod::Number);
    EXPECT_FALSE(popup->getAnatomyToggle()->isSelected());

    // Set elsewhere, as the pin editor's buttons do.
    pins->setPinNameMethod(PinNameMethod::StructureName);
    EXPECT_TRUE(popup->getAnatomyToggle()->isSelected());
    EXPECT_FALSE(popup->getNumberToggle()->isSelected());

    // Its listeners go with the popup: neither the store nor the manager
    // reaches a popup that is gone.
    popup->setVisible(false);
    popup->setDisplayable(false);
    display.runUntilIdle();
    popup.reset();
    // No expectation follows the last two calls: they notify through the store and the manager,
    // and the test passes if neither touches the destroyed popup.
    store().setValue(Lumivor::KVRProperty::PinManager, std::shared_ptr<zemVolumeApp::cPinManager>(pins));
    pins->setPinNameMethod(PinNameMethod::Number);
}

// A default of 0.5 is 127.5 of 255 and is truncated to 127. With that grey in the palette, opening
// the popup moves the manager's colour to the swatch, 127 / 255 or about 0.498. Without it the
// panel still reports 127, but the manager keeps 0.5.
TEST_F(cPinOptionsPopupTest, TheDefaultColourIsSelectedTruncatedAndTakenOnlyFromThePalette) {
    const auto& palette = pins->getPalette();
    const auto colours = palette->getColors();
    auto withoutGrey = colours;
    std::erase(withoutGrey, zemMath::Color4<unsigned char>(127, 127, 127, 255));
    // std::erase takes out every equal entry, so this confirms that the palette held the grey
    // exactly once.
    ASSERT_EQ(withoutGrey.size(), colours.size() - 1);
    struct sCase {
        const char* palette;
        std::vector<zemMath::Color4<unsigned char>> colours;
        zemMath::Color3<float> defaultAfter;
    };
    const std::vector<sCase> cases{
        {"with grey", colours, {127 / 255.0f, 127 / 255.0f, 127 / 255.0f}},
        {"without grey", withoutGrey, {0.5f, 0.5f, 0.5f}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.palette);
        // Palette and colour are set again before each show(), because the first case leaves the
        // manager at 127 / 255 and not at 0.5.
        palette->setColors(test.colours);
        pins->setPinColor({0.5f, 0.5f, 0.5f});
        show();
        EXPECT_EQ(popup->getColorPanel()->getSelectedColor(), (Colour3{127, 127, 127}));
        EXPECT_EQ(popup->getColorPanel()->getButtons().size(), test.colours.size());
        EXPECT_EQ(pins->getPinColor(), test.defaultAfter);
    }

    // A swatch chosen: the new pins' colour.
    click(*popup->getColorPanel()->getButtons().at(2));
    // The palette of the last case is still in place, so index 2 is counted without the grey.
    EXPECT_EQ(pins->getPinColor(), (zemMath::Color3<float>{0.0f, 0.0f, 1.0f}));
}

TEST_F(cPinOptionsPopupTest, EachCommandIsOneUndoStep) {
    const std::vector<std::shared_ptr<zemVolumeApp::cPin>> placed{addUserPin(11, "first"), addUserPin(4, "second")};
    show();
    const auto labelsShown = [&] {
        return std::all_of(placed.begin(), placed.end(), [](const auto& pin) { return pin->isTextVisible(); });
    };
    // none_of, because a single label left visible must fail the check.
    const auto labelsHidden = [&] {
        return std::none_of(placed.begin(), placed.end(), [](const auto& pin) { return pin->isTextVisible(); });
    };
    const auto cleared = [&] {
        const auto set = pins->getPinSet(zemVolumeApp::PinSetType::User3D);
        return std::all_of(placed.begin(), placed.end(), [&](const auto& pin) { return set->findPin(pin) < 0; });
    };
    struct sCommand {
        const char* name;
        std::shared_ptr<zemUI::cImageButton> button;
        std::function<bool()> done;
    };
    // The order matters: hiding first gives Show Labels something to change, and clearing comes
    // last because it takes the pins out of the set. The name is also the expected button text.
    const std::vector<sCommand> commands{{"Hide Labels", popup->getHideLabelsButton(), labelsHidden},
                                         {"Show Labels", popup->getShowLabelsButton(), labelsShown},
                                         {"Clear Pins", popup->getClearPinsButton(), cleared}};
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        EXPECT_EQ(std::string(command.button->getText().utf8()), command.name);
        // Counted anew for each command. Two pins are affected, yet the history may grow by one
        // entry only.
        const std::size_t before = undo->getHistory().size();
        click(*command.button);
        EXPECT_TRUE(command.done());
        EXPECT_EQ(undo->getHistory().size(), before + 1);
    }
}

TEST_F(cPinOptionsPopupTest, ASnapshotWithNumberedPinsInBlue) {
    pins->setPinNameMethod(PinNameMethod::Number);
    pins->setPinColor({0.0f, 0.0f, 1.0f});
    show();
    EXPECT_TRUE(popup->getColorPanel()->getButtons().at(2)->isSelected());
    // Three swatches a row, inside the popup.
    const auto& swatches = popup->getColorPanel()->getButtons();
    // Index 3 opens the second row: the same x as index 0, but further down.
    EXPECT_EQ(swatches.at(3)->getBounds().x, swatches.at(0)->getBounds().x);
    EXPECT_GT(swatches.at(3)->getBounds().y, swatches.at(0)->getBounds().y);
    const auto corner = swatches.back()->getLocationRelativeTo(popup);
    EXPECT_LE(corner.x + swatches.back()->getBounds().width, popup->getBounds().width);
    EXPECT_LE(corner.y + swatches.back()->getBounds().height, popup->getBounds().height);
    // With the variable unset, taking the snapshot in memory is the whole check. With it set, the
    // image is written to that folder as a PNG.
    const char* folder = std::getenv("LUMIVOR_SNAPSHOTS");
    if (!folder) {
        EXPECT_TRUE(host::takeSnapshot(popup->getNativeHandle()).has_value());
        return;
    }
    EXPECT_TRUE(
        host::writeSnapshotPng(popup->getNativeHandle(), std::filesystem::path(folder) / "pin-options-popup.png"));
}

}  // namespace
