/*
 * Drives the pin editor popup through the pin manager with real clicks and keys on a headless
 * display. Most tests add a user pin, open the editor with show, act on one of its controls and
 * then compare the pin, the popup and the list of reported actions. Input and closing take effect
 * through the message queue, so the display is run until idle before results are read. The fixture
 * also replaces settings shared by the whole process, namely the theme, the peer factory and the
 * timer check, and puts them back in reverse order.
 */
#include "app/views/cPinEditorPopup.h"
#include "app/views/cPinEditorRelatedStructureManager.h"
#include "app/views/cKVRPinManager.h"
#include "app/views/tests/PinManagerTestSupport.h"

#include "platform/win32/installNativePeers.h"
#include "platform/win32/widgets/cNativeTextField.h"
#include "ui/cNativePeerFactory.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cCircularColorButton.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cPanel.h"
#include "ui/widgets/cTextField.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cMonitorDescriptor.h"
#include "scenes/cPinScene.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"
#include "termdb/StructureSide.h"
#include "host/gdi/controls/standardControls.h"
#include "host/gdi/snapshots.h"
#include "host/window/focus.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/input.h"
#include "host/window/windowPos.h"
#include "system/cTimer.h"
#include "core/cApplication.h"
#include "core/math/Inset.h"
#include "core/text/languageFromCode.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using zemVolumeApp::PinEditAction;
using zemVolumeApp::PinSetType;

// A scene of the pin manager that shows none of its sets.
class cEditedPinScene : public zemVolumeApp::cPinScene {
public:
    cEditedPinScene() : cPinScene(false) {}
    // The scene serves only as an object to be held and released, so it has no dataset and ignores
    // the sets offered to it.
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> getDataset() override { return nullptr; }
    void addPinSetGraph(std::shared_ptr<zemVolumeApp::cPinSet>) override {}
    void removePinSetGraph(std::shared_ptr<zemVolumeApp::cPinSet>) override {}
};

// The pin editor over a 1280 x 800 main frame of the headless display, on
// the native peers, shown by the product pin manager at a point of a panel
// that fills the frame; every edit action it reports is kept in order.
class cPinEditorPopupTest : public LumivorTest::cPinManagerFixture {
protected:
    void SetUp() override {
        cPinManagerFixture::SetUp();
        // mTheme is a member of the fixture, so the theme from before is kept and put back before
        // mTheme is destroyed.
        mSavedTheme = zemUI::getCurrentTheme();
        zemUI::setCurrentTheme(&mTheme);
        zemUI::installNativePeers();
        // Main-thread timers as in the program, on the display's clock: a
        // swatch's click selects it on the next turn.
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        // Reads the monitors anew, so that placing windows goes by the headless display and not by
        // an earlier list.
        zemUI::cMonitorDescriptor::refreshMonitors();
        frame = zemUI::cFrame::create(zemCore::cString(u"Lumivor"));
        frame->setBounds({0, 0, 1280, 800});
        view = std::make_shared<zemUI::cPanel>();
        frame->insertComponent(view, 0);
        frame->setDisplayable(true);
        frame->setVisible(true);
        // Handles the messages of showing the frame now, so that they do not mix with those of the
        // test.
        display.runUntilIdle();
    }

    void TearDown() override {
        // A test may end with its editor open. Closing it here lets its last action arrive while
        // actions, pins and the frame still exist.
        if (pins->getPinEditorPopup()) pins->getPinEditorPopup()->setVisible(false);
        display.runUntilIdle();
        // The native window goes first, then the components, and the peer factory only after them,
        // so nothing is left on a peer when the factory is removed.
        frame->setDisplayable(false);
        display.runUntilIdle();
        view.reset();
        frame.reset();
        zemUI::installNativePeerFactory(nullptr);
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        zemUI::setCurrentTheme(mSavedTheme);
        cPinManagerFixture::TearDown();
    }

    // Opens the editor at a fractional point, which becomes the whole pixel 400, 300. Actions are
    // kept as numbers: closing gives 0 and deleting gives 1. The result is what the manager holds
    // afterwards and can be null, so callers assert it.
    std::shared_ptr<Lumivor::cPinEditorPopup> show(const std::shared_ptr<zemVolumeApp::cPin>& pin) {
        pins->showPinEditor(pin, nullptr, {400.7f, 300.2f}, view,
                            [this](PinEditAction action) { actions.push_back(static_cast<int>(action)); });
        display.runUntilIdle();
        return pins->getPinEditorPopup();
    }

    void click(const zemUI::cComponent& component) {
        // The point is 4 pixels inside the component's own area and is turned into screen
        // coordinates, which the display expects. The component needs a native handle by then.
        host::POINT point{4, 4};
        ASSERT_TRUE(host::clientToScreen(component.getNativeHandle(), point));
        display.click(host::VK_LBUTTON, point);
        display.runUntilIdle();
        // What the click left for the next turn (main-thread timers have a
        // floor of a few milliseconds).
        (void)display.advance(std::chrono::milliseconds(20));
    }

    // Sends the character to the window with the focus, so a test clicks the field first.
    void type(char16_t character) {
        display.character(character);
        display.runUntilIdle();
    }

    // Without the folder variable the picture is only taken, which still proves that the window
    // can be drawn. With it, the picture is written as a PNG under the given name.
    static void keep(const zemUI::cComponent& window, const std::string& name) {
        const char* folder = std::getenv("LUMIVOR_SNAPSHOTS");
        if (!folder) {
            EXPECT_TRUE(host::takeSnapshot(window.getNativeHandle()).has_value()) << name;
            return;
        }
        EXPECT_TRUE(host::writeSnapshotPng(window.getNativeHandle(), std::filesystem::path(folder) / (name + ".png")));
    }

    // Declared before the frame and the view, so it is made first and destroyed after them. The
    // monitor is larger than the frame, which leaves the popup room.
    host::cHeadlessDisplay display{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 96}}};
    std::shared_ptr<zemUI::cFrame> frame;
    std::shared_ptr<zemUI::cPanel> view;
    std::vector<int> actions;

private:
    zemUI::cOverlayControlWindowsTheme mTheme;
    zemUI::cOverlayControlTheme* mSavedTheme = nullptr;
};

TEST_F(cPinEditorPopupTest, ReturnAndDeleteCloseTheEditorWithTheirActionsOnce) {
    const auto pin = addUserPin(13, "first");
    const auto first = show(pin);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getPin(), pin);
    EXPECT_EQ(first->getOwner(), frame);
    EXPECT_EQ(first->getAnchor(), view);
    EXPECT_EQ(first->getAnchorRect(), zemMath::Rectangle<int>(400, 300, 1, 1));
    // The click gives the label field the focus, so that the Return key goes to the editor.
    click(*first->getLabelField());
    display.keyDown(host::VK_RETURN, u"\r");
    display.keyUp(host::VK_RETURN);
    display.runUntilIdle();
    EXPECT_EQ(actions, std::vector<int>{0});
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(first->getPin());
    // Closing empties the field, and this must not count as typing: the pin keeps its label
    // "first".
    EXPECT_EQ(first->getLabelField()->getText(), u"");
    EXPECT_EQ(pin->getLabel(), u"first");
    EXPECT_FALSE(pins->getPinEditorPopup());

    const auto second = show(pin);
    ASSERT_TRUE(second);
    // The test still holds the first popup, so its address cannot be used again and the comparison
    // really proves a new object.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getEditAction(), PinEditAction::Deselect);
    click(*second->getDeleteButton());
    // The list keeps the 0 from the first editor. Exactly one 1 is added, with no extra 0 for the
    // closing that follows the delete.
    EXPECT_EQ(actions, (std::vector<int>{0, 1}));
    EXPECT_FALSE(pins->getPinEditorPopup());
}

// The scene holds the pin manager, which holds the editor and the pin's set:
// neither the open editor nor the edit its label field starts keeps the
// scene, which goes with its view.
TEST_F(cPinEditorPopupTest, AnOpenEditorKeepsNotTheSceneOfItsPin) {
    const auto pin = addUserPin(13, "first");
    auto scene = std::make_shared<cEditedPinScene>();
    scene->setPinManager(pins, {});
    // No callback is given here, so the editor must also work without one.
    pins->showPinEditor(pin, scene, {400.7f, 300.2f}, view, nullptr);
    display.runUntilIdle();
    ASSERT_TRUE(pins->getPinEditorPopup());
    // Starts an edit as well, since the open editor and the edit could each hold the scene on
    // their own.
    pins->beginPinEditing(pin, scene);
    const std::weak_ptr<zemVolumeApp::cPinScene> gone = scene;
    // This was the test's only strong pointer. The weak one expires at once unless the manager,
    // the editor or the edit still holds the scene.
    scene.reset();
    EXPECT_TRUE(gone.expired());
    // Ending the edit must also work when its scene no longer exists.
    pins->endPinEditing();
}

TEST_F(cPinEditorPopupTest, SelectingAnotherPinClosesTheEditorAndReports) {
    const auto pin = addUserPin(13, "first");
    const auto other = addUserPin(14, "second");
    // Selected before the editor opens, so that selecting the same pin again below is no change
    // and leaves the editor open.
    pins->selectPin(pin);
    const auto popup = show(pin);
    ASSERT_TRUE(popup);
    pins->selectPin(pin);
    EXPECT_TRUE(popup->isVisible());
    pins->selectPin(other);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(actions, std::vector<int>{0});
    EXPECT_FALSE(pins->getPinEditorPopup());
}

TEST_F(cPinEditorPopupTest, AnEditorTakenOffTheDisplayReportsOnce) {
    const auto pin = addUserPin(13, "first");
    const auto popup = show(pin);
    ASSERT_TRUE(popup);
    // Removes the native window without hiding the popup first. This path must also report the
    // action and make the manager let go of the popup.
    popup->setDisplayable(false);
    display.runUntilIdle();
    EXPECT_EQ(actions, std::vector<int>{0});
    EXPECT_FALSE(pins->getPinEditorPopup());
    // Hiding it afterwards is a second way of closing the same editor and must not report again.
    popup->setVisible(false);
    EXPECT_EQ(actions, std::vector<int>{0});
    EXPECT_TRUE(show(pin));
    EXPECT_NE(pins->getPinEditorPopup(), popup);
}

TEST_F(cPinEditorPopupTest, TypingRenamesThePinAtEveryKey) {
    const auto pin = addUserPin(0, "");
    const auto popup = show(pin);
    ASSERT_TRUE(popup);
    std::vector<std::string> labels;
    // Records the label at each change. Two keys must give "a" and then "ab", not just the final
    // text.
    pin->changed.addListener(1, [&] { labels.push_back(pin->getLabel().utf8()); });
    click(*popup->getLabelField());
    type(u'a');
    type(u'b');
    EXPECT_EQ(labels, (std::vector<std::string>{"a", "ab"}));
    EXPECT_EQ(popup->getLabelField()->getText(), u"ab");
    // The listener refers to the local labels, which is destroyed before pin, so it is taken off
    // the pin first.
    pin->changed.removeListener(1);
}

TEST_F(cPinEditorPopupTest, ChoosingAStructureNamesAndBindsThePin) {
    const auto pin = addUserPin(11, "mine");
    const auto popup = show(pin);
    ASSERT_TRUE(popup);
    // The short list of the Arm: itself, Biceps Brachii, Brachialis.
    ASSERT_EQ(popup->getRelatedStructures()->getFiltered().size(), 3u);
    int fieldWrites = 0;
    // Counts writes to the field, to show that choosing a structure sets its text once and does
    // not loop back through the pin's change.
    popup->getLabelField()->textChanged.addListener(1, [&](const zemCore::cString&) { ++fieldWrites; });
    // The index counts from 0 in the short list, so 2 is its third entry, Brachialis, with
    // identifier 13.
    popup->chooseStructure(2);
    EXPECT_EQ(pin->getStructureId(), 13);
    EXPECT_EQ(pin->getLabel(), u"Brachialis");
    EXPECT_EQ(pin->getStructureTextState(), zemVolumeApp::cPin::StructureText);
    // The structure label names the side, while the pin's own label takes the name without it.
    EXPECT_EQ(popup->getStructureLabel()->getText(), u"Brachialis - Left");
    EXPECT_EQ(fieldWrites, 1);
    // Index 3 is one past the last of the three entries. It is ignored, and the pin stays on 13.
    popup->chooseStructure(3);
    EXPECT_EQ(pin->getStructureId(), 13);
}

TEST_F(cPinEditorPopupTest, NumbersThePinByTheLowestNumberNoOtherPinCarries) {
    struct sCase {
        std::vector<const char*> others;
        const char* own;
        const char* expected;
    } cases[] = {{{"1", "2", "4"}, "x", "3"}, {{}, "1", "1"}};
    for (const auto& c : cases) {
        // Pins of the case before would take numbers too, so the set is emptied first.
        pins->getPinSet(PinSetType::User3D)->removeAllPins();
        for (const char* label : c.others) addUserPin(0, label);
        const auto pin = addUserPin(0, c.own);
        const auto popup = show(pin);
        ASSERT_TRUE(popup);
        click(*popup->getNumberButton());
        EXPECT_EQ(pin->getLabel(), zemCore::cString(c.expected));
        EXPECT_EQ(popup->getLabelField()->getText(), zemCore::cString(c.expected));
        // Closes this editor and handles its messages, so that the next case opens a new one.
        popup->setVisible(false);
        display.runUntilIdle();
    }
}

TEST_F(cPinEditorPopupTest, TheClearButtonOffersToUnbindOnlyAChosenStructure) {
    struct sCase {
        const char* what;
        std::uint16_t structureId;
        bool available;
        bool shown;
    } cases[] = {{"a structure the pin came with", 13, true, false},
                 {"no structure", 0, false, false},
                 {"a structure the user chose", 13, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pin = addUserPin(c.structureId, "pin");
        pin->setStructureAvailable(c.available);
        const auto popup = show(pin);
        ASSERT_TRUE(popup);
        // The button shows only for a pin that has a structure not marked as available. Structure
        // 0 means none, so there is nothing to clear.
        EXPECT_EQ(popup->getClearStructureButton()->isVisible(), c.shown);
        if (c.shown) {
            click(*popup->getClearStructureButton());
            // Clearing drops the identifier and the structure together, then empties the label and
            // hides the button, as nothing is left to unbind.
            EXPECT_EQ(pin->getStructureId(), 0);
            EXPECT_FALSE(pin->getStructure());
            EXPECT_FALSE(popup->getClearStructureButton()->isVisible());
            EXPECT_EQ(popup->getStructureLabel()->getText(), u"");
        }
        popup->setVisible(false);
        display.runUntilIdle();
    }
}

TEST_F(cPinEditorPopupTest, AColourSwatchColoursThePinAndShowsItsColour) {
    const auto pin = addUserPin(13, "pin");
    pin->setColor({0.0f, 0.0f, 1.0f});
    const auto popup = show(pin);
    ASSERT_TRUE(popup);
    const auto& swatches = popup->getColorButtons();
    ASSERT_EQ(swatches.size(), 9u);
    // The pin is blue before the editor opens, so the editor must find the matching swatch, number
    // 2, and mark it.
    EXPECT_TRUE(swatches[2]->isSelected());
    EXPECT_FALSE(swatches[0]->isSelected());
    click(*swatches[1]);
    EXPECT_EQ(pin->getColor().green, 1.0f);
    EXPECT_EQ(pin->getColor().blue, 0.0f);
    // Choosing green must also take the mark off blue, or two swatches would look chosen.
    EXPECT_FALSE(swatches[2]->isSelected());
}

// The suggestion list's rows by language, and its right edge 12 pixels
// short of the popup's.
void expectSuggestionOptions(const Lumivor::cPinEditorPopup& popup, int linesPerRow, int rowHeight) {
    // The options are kept as std::any. A missing key or a value of another type throws here,
    // which fails the test.
    const auto& field = *popup.getLabelField();
    const auto& options = field.getCompletionOptions();
    EXPECT_EQ(std::any_cast<int>(options.at(zemUI::cTextField::kOptionLinesPerRow)), linesPerRow);
    EXPECT_EQ(std::any_cast<int>(options.at(zemUI::cTextField::kOptionMinimumRowHeight)), rowHeight);
    const auto inset = std::any_cast<zemMath::Inset<int>>(options.at(zemUI::cTextField::kOptionPopupInset));
    // For example, a field at x 12 and 200 wide in a popup 300 wide gives 12 + 200 - 300 + 12 =
    // -76. The list then reaches 76 pixels past the field's right edge of 212, to 288, which is 12
    // short of 300.
    EXPECT_EQ(inset.right, field.getBounds().x + field.getBounds().width - popup.getBounds().width + 12);
    EXPECT_EQ(inset.left, 0);
}

// Written to LUMIVOR_SNAPSHOTS when set: the editor at its own size, the
// frame under it, and in Japanese the suggestion list opened by typing.
TEST_F(cPinEditorPopupTest, SnapshotsOfTheEditorForAPinOnAStructure) {
    const auto english = show(addUserPin(13, "Brachialis"));
    ASSERT_TRUE(english);
    EXPECT_EQ(english->getLabelField()->getText(), u"Brachialis");
    EXPECT_EQ(english->getStructureLabel()->getText(), u"Brachialis - Left");
    // English rows have one line, so 24 pixels suffice. The Japanese editor below has two lines
    // per row and asks for 36.
    expectSuggestionOptions(*english, 1, 24);
    keep(*english, "pin-editor-en");
    english->setVisible(false);
    display.runUntilIdle();

    // The language changes only after the English editor is closed, and the new editor then takes
    // its row options from it.
    setCurrentCode(u"ja");
    const std::int32_t japanese = zemCore::languageFromCode(zemCore::cString(u"ja"));
    // The structures get Japanese names before the editor opens, so that its labels and
    // suggestions have them to show.
    structure(11)->setName(zemCore::cString(u"上腕"), japanese);
    structure(13)->setName(zemCore::cString(u"上腕筋"), japanese);
    structure(14)->setName(zemCore::cString(u"上腕二頭筋"), japanese);
    // As the database's loading in Japanese sets them.
    zemMorphidex::setSideWords(japanese, zemCore::cString(u"左"), zemCore::cString(u"右"));
    const auto popup = show(addUserPin(11, "上腕"));
    ASSERT_TRUE(popup);
    click(*popup->getLabelField());
    // One typed character is enough to open the suggestion list, which is checked and drawn next.
    type(u'x');
    // The cast to a reference throws if the peer is of another type, so the test cannot go on with
    // a wrong peer.
    const auto& peer = dynamic_cast<zemUI::cNativeTextField&>(*popup->getLabelField()->getPeer());
    ASSERT_TRUE(peer.getCompletionPopup());
    EXPECT_TRUE(peer.getCompletionPopup()->isDisplayable());
    expectSuggestionOptions(*popup, 2, 36);
    keep(*popup, "pin-editor-ja");
    // The suggestion list is a window of its own and does not appear in the editor's picture, so
    // it gets a separate one.
    keep(*peer.getCompletionPopup(), "pin-editor-ja-suggestions");
}

}  // namespace
