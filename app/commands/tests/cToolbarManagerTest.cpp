/*
 * Drives the toolbar manager through the fixture and checks that the toolbar, the stored values,
 * the tool manager, the touch template and the scene views stay in step. Most tests have the same
 * path: set the stored values that matter at build time, call make(), add makeUI() where views or
 * templates are needed, then change one side and read the other. The `parts` object counts the
 * popups made and records the views shown, so effects beyond the toolbar can be checked. Tests
 * that build more than one manager, or publish objects of their own, remove them from the store
 * again.
 */
#include "app/commands/tests/ToolbarManagerTestSupport.h"

#include "app/commands/cCameraOptionsMenu.h"
#include "app/commands/cPinOptionsPopup.h"
#include "app/views/cHighlightColorPopup.h"
#include "app/classroom/cClassroomManagerDesktop.h"
#include "app/core/testing/cTestAreas.h"

#include "termdb/cColorTable.h"
#include "scene/manipulation/cSceneManipulator3D.h"
#include "platform/win32/toolbar/cWIN32ToolbarSegmentedButton.h"
#include "ui/menus/cMenuItem.h"
#include "ui/toolbar/cNativeToolbarItem.h"
#include "ui/widgets/cImageToggleButton.h"
#include "canvas/imageset/cImageSet.h"
#include "host/window/menuDisplay.h"
#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Lumivor::CameraOption;
using Lumivor::KVRProperty;
using Lumivor::ToolType;
using LumivorTest::cToolbarManagerFixture;

// The toolbar's items in order: spacers by kind, segmented buttons by title
// and segment count, buttons by title ("options" and "classrooms" for the
// two whose title changes).
std::string describeToolbar(const Lumivor::cToolbarManager& manager) {
    std::string text;
    // The order of the tests matters: the options and classrooms buttons are compared by identity
    // before the general button cast, which would otherwise print their changing titles. Spacers
    // and segmented buttons are picked out by type first.
    for (const auto& item : manager.getToolbar()->getItems()) {
        if (!text.empty()) text += ", ";
        if (const auto spacer = std::dynamic_pointer_cast<zemUI::cToolbarSpacer>(item))
            text += spacer->getKind() == zemUI::cToolbarSpacer::kindFlexible ? "flexible" : "fixed";
        else if (const auto segments = std::dynamic_pointer_cast<zemUI::cToolbarSegmentedButton>(item))
            text += std::string(segments->getIdentifier().utf8()) + "(" +
                    std::to_string(segments->getSegments().size()) + ")";
        else if (item == manager.getToolOptionsButton())
            text += "options";
        else if (item == manager.getClassroomsButton())
            text += "classrooms";
        else if (const auto button = std::dynamic_pointer_cast<zemUI::cToolbarButton>(item))
            text += std::string(button->getTitle().utf8());
    }
    return text;
}

TEST_F(cToolbarManagerFixture, TheItemsFollowThePinToolDebugOptionsAndDeveloperModeAtBuildTime) {
    struct sRow {
        bool pins, debug, developer;
        std::string items;
    };
    std::vector<sRow> rows;
    // The three low bits of the counter give all eight combinations. For example 5 is binary 101:
    // pins and developer on, debug off, which expects Tools(5), then both classrooms and Develop.
    // With 2, debug alone, the row has Tools(4) and classrooms but no Develop.
    for (int flags = 0; flags < 8; ++flags) {
        const bool pins = flags & 1, debug = flags & 2, developer = flags & 4;
        rows.push_back({pins, debug, developer,
                        std::string("flexible, Tools(") + (pins ? "5" : "4") +
                            "), options, fixed, fixed, Anatomy, Cross-Sections, Bookmarks, " +
                            (debug || developer ? "classrooms, " : "") + (developer ? "Develop, " : "") +
                            "flexible, View(3)"});
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.items);
        store().setValue(KVRProperty::PinsEnabled, row.pins);
        store().setValue(KVRProperty::DebugOptions, row.debug);
        store().setValue(KVRProperty::DeveloperToolsShown, row.developer);
        // The counters add up across managers, so they start again from zero for each row.
        parts->favoritesPopupsMade = parts->classroomPopupsMade = 0;
        const auto& toolbar = make();
        EXPECT_EQ(describeToolbar(toolbar), row.items);
        EXPECT_EQ(toolbar.getToolbar()->getDisplayMode(), 3u) << "pictures only";
        EXPECT_EQ(parts->favoritesPopupsMade, 1);
        // The classrooms popup is made only when its button is, so neither flag set means a count
        // of 0.
        EXPECT_EQ(parts->classroomPopupsMade, row.debug || row.developer ? 1 : 0);
        EXPECT_EQ(toolbar.getBookmarksButton()->getToolTipText(), toolbar.getBookmarksButton()->getTitle());
        EXPECT_EQ(pictureOf(*toolbar.getCrossSectionsButton()), "PlanesTemplate");
        EXPECT_NE(toolbar.getCrossSectionsButton()->getPopupWindow(), nullptr) << "the planes popup";
        // Develop exists only in developer rows; the pointer is null in the others.
        if (toolbar.getDevelopButton()) EXPECT_NE(toolbar.getDevelopButton()->getPopupWindow(), nullptr);
        // The view segment has three segments, with indexes 0 to 2, so an index of 3 means the
        // segment was not found.
        EXPECT_EQ(toolbar.getViewSegment()->indexOfSegment(toolbar.getCTSegment()), 3u) << "the CT segment is not placed";
        // Both the store's entry and the fixture's pointer go before the next row, so that no
        // earlier manager listens while the flags change.
        store().remove(KVRProperty::ToolbarManager);
        manager.reset();
    }
}

TEST_F(cToolbarManagerFixture, TheToolSegmentAndTheToolFollowEachOther) {
    const auto& toolbar = make();
    const auto& segments = toolbar.getToolSegment()->getSegments();
    ASSERT_EQ(segments.size(), 5u);
    // In the order of the segments from left to right; the loops below pair the two by index.
    const ToolType tools_[] = {ToolType::Move, ToolType::Rotate, ToolType::Dissect, ToolType::Highlight,
                               ToolType::Pins};
    for (std::size_t index = 0; index < segments.size(); ++index) {
        SCOPED_TRACE(index);
        toolbar.getToolSegment()->selectSegment(segments[index], true);
        EXPECT_EQ(tools->getTool(), tools_[index]);
    }
    for (std::size_t index = 0; index < segments.size(); ++index) {
        SCOPED_TRACE(index);
        // The loop above ends on Pins, index 4. The shift by two visits 2, 3, 4, 0, 1, so each
        // step names a tool other than the current one and the segment has a change to follow.
        tools->setTool(tools_[(index + 2) % segments.size()]);
        ASSERT_EQ(toolbar.getToolSegment()->selectedSegmentCount(), 1u);
        EXPECT_EQ(toolbar.getToolSegment()->getSelectedSegments().front(), segments[(index + 2) % segments.size()]);
    }
    tools->setTool(ToolType::None);
    EXPECT_EQ(toolbar.getToolSegment()->selectedSegmentCount(), 0u) << "a tool without a segment";
}

TEST_F(cToolbarManagerFixture, ClicksOnTheToolSegmentsChooseToolsAndTheCurrentOneStaysChosen) {
    const auto& toolbar = make();
    showToolbar();
    // The clicks go to the native buttons rather than to selectSegment(), so the path from the
    // mouse to the tool manager is covered as well.
    const auto native = std::dynamic_pointer_cast<zemUI::cWIN32ToolbarSegmentedButton>(
        toolbar.getToolSegment()->getNativeItem());
    ASSERT_TRUE(native);
    const auto& segments = toolbar.getToolSegment()->getSegments();
    click(*native->getSegmentButton(segments[1]));
    EXPECT_EQ(tools->getTool(), ToolType::Rotate);
    // A second click on the selected segment must not clear it: a tool is still current, and both
    // the segment's model and its native button have to go on showing it.
    click(*native->getSegmentButton(segments[1]));
    EXPECT_EQ(tools->getTool(), ToolType::Rotate);
    EXPECT_TRUE(toolbar.getToolSegment()->isSegmentSelected(segments[1])) << "the current tool's segment";
    EXPECT_TRUE(native->getSegmentButton(segments[1])->isSelected());
    EXPECT_FALSE(native->getSegmentButton(segments[2])->isSelected());
}

TEST_F(cToolbarManagerFixture, WithoutThePinSegmentThePinToolKeepsTheSelectionAndShowsThePinLook) {
    store().setValue(KVRProperty::PinsEnabled, false);
    const auto& toolbar = make();
    // Pins is the last of the five segments, so leaving it out does not move the others and
    // Dissect is still at index 2.
    const auto dissect = toolbar.getToolSegment()->getSegments().at(2);
    EXPECT_TRUE(toolbar.getToolSegment()->isSegmentSelected(dissect)) << "Dissect at start-up";
    // The tool can still be set from elsewhere although no segment stands for it. The selection
    // then stays on Dissect while the options button follows the tool, unlike ToolType::None,
    // which clears the selection.
    tools->setTool(ToolType::Pins);
    EXPECT_EQ(toolbar.getToolSegment()->getSelectedSegments(), std::vector{dissect});
    EXPECT_EQ(pictureOf(*toolbar.getToolOptionsButton()), "PinToolOptionsToolbar");
    EXPECT_EQ(toolbar.getToolOptionsButton()->getPopupWindow(), toolbar.getPinOptionsPopup());
}

TEST_F(cToolbarManagerFixture, TheOptionsButtonTakesTheLookAndPopupOfEachTool) {
    const auto& toolbar = make();
    const auto& button = *toolbar.getToolOptionsButton();
    // Rotate has no popup window because its options come as a menu, yet its button is enabled.
    // Move and Dissect have neither, which gives the empty picture, the empty title and a disabled
    // button. Popups are compared by pointer, so the button must hold the manager's own popup and
    // not another of the same kind.
    const struct {
        ToolType tool;
        const char* picture;
        bool bordered;
        const char* title;
        std::shared_ptr<zemUI::cPopupWindow> popup;
        bool enabled;
    } rows[] = {
        {ToolType::Rotate, "CameraToolsOptionsToolbar", false, "Rotation Options", nullptr, true},
        {ToolType::Highlight, "HighlightDefaultColorToolbar", true, "Highlight Color", toolbar.getHighlightColorPopup(),
         true},
        {ToolType::Pins, "PinToolOptionsToolbar", false, "Pin Controls", toolbar.getPinOptionsPopup(), true},
        {ToolType::Move, "EmptyToolsOptionsToolbar", false, "", nullptr, false},
        {ToolType::Dissect, "EmptyToolsOptionsToolbar", false, "", nullptr, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.picture);
        tools->setTool(row.tool);
        EXPECT_EQ(pictureOf(button), row.picture);
        EXPECT_EQ(button.showsFocusRect(), row.bordered);
        EXPECT_EQ(std::string(button.getTitle().utf8()), row.title);
        EXPECT_EQ(std::string(button.getToolTipText().utf8()), row.title);
        EXPECT_EQ(button.getPopupWindow(), row.popup);
        EXPECT_EQ(button.isEnabled(), row.enabled);
    }
}

TEST_F(cToolbarManagerFixture, TheHighlightColourRecoloursTheToolbarPictureAndNoColourShowsTheDefault) {
    const auto& toolbar = make();
    tools->setTool(ToolType::Highlight);
    const auto& button = *toolbar.getToolOptionsButton();
    EXPECT_EQ(pictureOf(button), "HighlightDefaultColorToolbar") << "the defaults' no-colour value";

    // The button is already showing the Highlight look, so this checks that a change of the stored
    // colour alone is enough to swap the picture.
    store().setValue(KVRProperty::HighlightColor, zemMath::Color4<unsigned char>(255, 128, 0, 255));
    ASSERT_EQ(pictureOf(button), "HighlightColorToolbar");
    EXPECT_TRUE(button.showsFocusRect());
    // The unchanged picture is loaded by the same name to compare with, pixel for pixel, the one
    // the button shows.
    const auto source = zemUI::cImageSet::loadImage(zemCore::cString(u"HighlightColorToolbar"));
    const auto shown = button.getImageSet()->image(0);
    ASSERT_TRUE(source && shown);
    ASSERT_EQ(source->dimensions(), shown->dimensions());
    // Green is the middle byte in both RGBA and BGRA, so it is 128 either way, while 255 and 0 may
    // stand at either end. The colour has three different parts so that it can't be mistaken for a
    // grey or a white.
    const auto isOrange = [](const std::uint8_t* pixel) {
        return pixel[1] == 128 && ((pixel[0] == 255 && pixel[2] == 0) || (pixel[0] == 0 && pixel[2] == 255));
    };
    int coloured = 0, white = 0;
    for (std::uint32_t y = 0; y < static_cast<std::uint32_t>(source->dimensions().height); ++y)
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(source->dimensions().width); ++x) {
            std::uint8_t before[4], after[4];
            ASSERT_TRUE(source->getPixel(x, y, before) && shown->getPixel(x, y, after));
            // The colour of a fully transparent pixel is never seen, so it is not compared.
            if (before[3] == 0) continue;
            const bool wasWhite = before[0] == 255 && before[1] == 255 && before[2] == 255;
            // Works in both directions: a pixel that was not white must have become orange, and a
            // white one must not have. The alpha stays as it was, which keeps the picture's soft
            // edges.
            EXPECT_EQ(isOrange(after), !wasWhite) << x << ", " << y;
            EXPECT_EQ(after[3], before[3]) << x << ", " << y;
            ++(wasWhite ? white : coloured);
        }
    // Without these counts the loop would pass on a picture that is wholly transparent or has just
    // one of the two kinds of pixel.
    EXPECT_GT(coloured, 20);
    EXPECT_GT(white, 20) << "the picture's white parts take the theme's tint instead";

    store().setValue(KVRProperty::HighlightColor, zemMorphidex::cColorTable::noColor);
    EXPECT_EQ(pictureOf(button), "HighlightDefaultColorToolbar");
    // The tool changes before the colour does, so the new colour arrives while another look is
    // showing and must leave it alone.
    tools->setTool(ToolType::Rotate);
    store().setValue(KVRProperty::HighlightColor, zemMath::Color4<unsigned char>(255, 0, 0, 255));
    EXPECT_EQ(pictureOf(button), "CameraToolsOptionsToolbar") << "the colour changes only the Highlight look";
}

TEST_F(cToolbarManagerFixture, TheOKeyOpensWhatTheOptionsButtonOffers) {
    const auto& toolbar = make();
    showToolbar();
    // Fires the key as the tool manager does for one nobody took. The action is passed by
    // reference, so a listener that handles the key changes it, and the returned value tells
    // whether one did.
    const auto press = [this] {
        zemUI::KeyEventAction action = zemUI::KeyNotConsumed;
        tools->unhandledKey.fire(146, action);
        return action;
    };
    for (const ToolType tool : {ToolType::Move, ToolType::Dissect}) {
        tools->setTool(tool);
        EXPECT_EQ(press(), zemUI::KeyNotConsumed) << static_cast<int>(tool);
    }

    tools->setTool(ToolType::Rotate);
    std::optional<host::sPopupMenuView> menu;
    host::RECT menuRect{}, buttonRect{};
    // The menu has to be read while it is open, so the callback copies what the checks need into
    // locals. If no menu window is found, `menu` stays empty and the check for a value below
    // reports it.
    display.whileMenuShows([&] {
        const host::HWND popup = host::findWindow(nullptr, u"#32768", std::nullopt);
        if (!popup) return;
        menu = host::popupMenuView(popup);
        (void)host::getWindowRect(popup, menuRect);
    });
    EXPECT_EQ(press(), zemUI::KeyConsumed);
    ASSERT_TRUE(menu.has_value()) << "the camera options menu";
    EXPECT_EQ(menu->items.size(), 11u);
    const auto component = toolbar.getToolOptionsButton()->getNativeItem()->getComponent();
    ASSERT_TRUE(host::getWindowRect(component->getNativeHandle(), buttonRect));
    EXPECT_EQ(menuRect.top, buttonRect.bottom) << "under the button";
    // The menu's left edge lies at the middle of the button. The halving drops a remainder, as
    // (101 + 134) / 2 gives 117, so one pixel of difference is allowed.
    EXPECT_NEAR(menuRect.left, (buttonRect.left + buttonRect.right) / 2, 1);

    tools->setTool(ToolType::Highlight);
    // The native component is a container, and its last child is the button on screen. Its tool
    // tip is read there to show that the change of tool reached the native side as well.
    const auto& shownButton = dynamic_cast<const zemUI::cContainer&>(*component).getComponents().back();
    EXPECT_EQ(std::string(shownButton->getToolTipText().utf8()), "Highlight Color") << "the tool tip follows the tool";
    EXPECT_EQ(press(), zemUI::KeyConsumed);
    // The popup's visibility is checked only after the display has run, and the popup is hidden
    // again before the next tool is chosen.
    display.runUntilIdle();
    EXPECT_TRUE(toolbar.getHighlightColorPopup()->isVisible());
    toolbar.getHighlightColorPopup()->setVisible(false);
    display.runUntilIdle();

    tools->setTool(ToolType::Move);
    zemUI::KeyEventAction other = zemUI::KeyNotConsumed;
    tools->unhandledKey.fire(150, other);
    EXPECT_EQ(other, zemUI::KeyNotConsumed) << "another key passes";
}

TEST_F(cToolbarManagerFixture, TheViewSegmentEditsTheTouchTemplateAndKeepsOnePaneShown) {
    const auto& toolbar = make();
    makeUI();
    const auto touch = touchTemplate();
    ASSERT_TRUE(touch);
    std::vector<Lumivor::TouchViewType> heard;
    // The listener holds a reference to the local `heard`, so it is removed under the same id at
    // the end, before the vector goes out of scope.
    touch->flagsChanged.addListener(1, [&](Lumivor::TouchViewType flags) { heard.push_back(flags); });
    auto& segment = *toolbar.getViewSegment();
    const auto& panes = segment.getSegments();
    ASSERT_EQ(panes.size(), 3u);
    // 14 is 8 + 4 + 2, one bit for each pane. The steps below show which: clearing the first pane
    // leaves 6, so it is 8; clearing the third leaves 4, so that is 2 and the middle one is 4.
    for (const auto& pane : panes) EXPECT_TRUE(segment.isSegmentSelected(pane)) << "flags 14 at first";

    segment.selectSegment(panes[0], false);
    segment.selectSegment(panes[2], false);
    EXPECT_EQ(touch->getFlags(), Lumivor::k3DTouchView) << "the other pane's bit alone";
    // Clearing the middle pane would leave no bit at all. The segment is selected again, and
    // `heard` ends at 6 and 4, so the template was not told of a change.
    segment.selectSegment(panes[1], false);
    EXPECT_TRUE(segment.isSegmentSelected(panes[1])) << "the last pane stays";
    EXPECT_EQ(heard, (std::vector<Lumivor::TouchViewType>{6, 4}));

    heard.clear();
    // Now the other direction, from the template to the segment. 10 is 8 + 2, so the middle pane
    // goes off and the third comes back on. More than one entry in `heard` would mean that
    // updating the segments had written to the template in turn.
    touch->setFlags(Lumivor::kTouchCrossSectionViews | Lumivor::kTouchLessonView);
    EXPECT_EQ(heard, (std::vector<Lumivor::TouchViewType>{10})) << "the segment does not set the type back";
    EXPECT_TRUE(segment.isSegmentSelected(panes[0]));
    EXPECT_FALSE(segment.isSegmentSelected(panes[1]));
    EXPECT_TRUE(segment.isSegmentSelected(panes[2]));
    touch->flagsChanged.removeListener(1);
}

TEST_F(cToolbarManagerFixture, AGoneManagerLeavesTheTemplateTheToolManagerAndItsItems) {
    make();
    makeUI();
    const auto touch = touchTemplate();
    // These pointers keep the toolbar's items alive past the manager, so that their listeners can
    // still be called after it is gone.
    const auto toolbar = manager->getToolbar();
    const auto segment = manager->getViewSegment();
    const auto button = manager->getToolOptionsButton();
    store().remove(KVRProperty::ToolbarManager);
    manager.reset();
    // Each of these calls once led into the manager: the template's flags, the tool, the view
    // segment, the options button, the key and the view template. None may reach the destroyed
    // object, and the unconsumed key shows that its listener no longer answers.
    touch->setFlags(Lumivor::k3DTouchView);
    tools->setTool(ToolType::Rotate);
    segment->selectSegment(segment->getSegments().front(), false);
    button->actionPerformed.fire();
    zemUI::KeyEventAction action = zemUI::KeyNotConsumed;
    tools->unhandledKey.fire(146, action);
    EXPECT_EQ(action, zemUI::KeyNotConsumed);
    ui->setViewTemplateIndex(0);
}

TEST_F(cToolbarManagerFixture, TheClassroomsButtonShowsOnceTheListHoldsAServer) {
    store().setValue(KVRProperty::DebugOptions, true);
    const auto classrooms = std::make_shared<Lumivor::cClassroomManagerDesktop>();
    // Published before make(), so that the new toolbar finds the classroom manager while it is
    // built.
    store().setValue(KVRProperty::ClassroomManager, std::static_pointer_cast<Lumivor::cClassroomManager>(classrooms));
    const auto& toolbar = make();
    const auto& button = *toolbar.getClassroomsButton();
    EXPECT_EQ(std::string(button.getTitle().utf8()), "");
    EXPECT_EQ(pictureOf(button), "EmptyToolsOptionsToolbar");
    EXPECT_FALSE(button.isEnabled());
    EXPECT_NE(button.getPopupWindow(), nullptr) << "the installed maker's popup";

    // One server is enough to turn the blank, disabled button into a named one; the button is not
    // rebuilt, as the same reference is read before and after.
    classrooms->parseServerList(zemCore::cString(u"{\"servers\": [{\"name\": \"Anatomy 1\"}]}"), {});
    EXPECT_EQ(std::string(button.getTitle().utf8()), "Classrooms");
    EXPECT_EQ(std::string(button.getToolTipText().utf8()), "Classrooms");
    // A globe of its own, not the Develop button's gear.
    EXPECT_EQ(pictureOf(button), "ClassroomsTemplate");
    EXPECT_TRUE(button.isEnabled());
    // The toolbar manager goes first, while the classroom manager it follows is still in the
    // store.
    store().remove(KVRProperty::ToolbarManager);
    manager.reset();
    store().remove(KVRProperty::ClassroomManager);
}

TEST_F(cToolbarManagerFixture, ACameraOptionTurnsTheViewItNames) {
    make();
    auto& manager_ = *manager;
    makeUI();
    // Picks the scene view for one of the two areas, so the checks below can name the turned view
    // and the other one by a single flag.
    const auto view = [this](bool prosection) {
        const auto area = prosection ? ui->getProsectionArea() : ui->getDissectionArea();
        return prosection ? parts->getProsectionSceneView(*area) : parts->getModelSceneView(*area);
    };
    // The view number is not always the option's own: 0 and 2 are swapped, as are 1 and 3, while 4
    // and 5 keep theirs. So option 1 shows view 3, in whichever area the flag names.
    const struct {
        int option;
        bool prosection;
        const char* shown;
    } presets[] = {
        {0, false, "dissectionView 2"}, {1, false, "dissectionView 3"}, {2, false, "dissectionView 0"},
        {3, false, "dissectionView 1"}, {4, false, "dissectionView 4"}, {5, false, "dissectionView 5"},
        {1, true, "prosectionView 3"},  {4, true, "prosectionView 4"},  {5, true, "prosectionView 5"},
    };
    for (const auto& row : presets) {
        SCOPED_TRACE(row.shown);
        parts->shownViews.clear();
        manager_.onCameraOption(static_cast<CameraOption>(row.option), row.prosection);
        EXPECT_EQ(parts->shownViews, std::vector<std::string>{row.shown});
    }

    for (const bool prosection : {false, true}) {
        SCOPED_TRACE(prosection);
        // Both orientations are taken before the call, so that the turned view can be seen to
        // change and the other to stay.
        const auto turned = view(prosection)->camera()->orientation();
        const auto other = view(!prosection)->camera()->orientation();
        manager_.onCameraOption(CameraOption::Rotate180, prosection);
        EXPECT_TRUE(view(prosection)->camera()->orientation() != turned) << "a half turn";
        EXPECT_FALSE(view(!prosection)->camera()->orientation() != other);
    }

    using Mode = zemGraphics::ManipulatorRotationMode;
    // The rows build on each other, as nothing resets the modes in between. The first makes the
    // dissection view Vertical and it stays so to the end; the second and third take the
    // prosection view to Horizontal and back to Free. Option 10 then leaves both as they are.
    const struct {
        CameraOption option;
        bool prosection;
        Mode dissection, prosectionMode;
    } modes[] = {
        {CameraOption::VerticalRotation, false, Mode::Vertical, Mode::Free},
        {CameraOption::HorizontalRotation, true, Mode::Vertical, Mode::Horizontal},
        {CameraOption::FreeRotation, true, Mode::Vertical, Mode::Free},
        {static_cast<CameraOption>(10), false, Mode::Vertical, Mode::Free},
    };
    for (const auto& row : modes) {
        SCOPED_TRACE(static_cast<int>(row.option));
        parts->shownViews.clear();
        manager_.onCameraOption(row.option, row.prosection);
        EXPECT_EQ(view(false)->getRotationMode(), row.dissection);
        EXPECT_EQ(view(true)->getRotationMode(), row.prosectionMode);
        // A change of rotation mode must not also move the camera to one of the preset views.
        EXPECT_TRUE(parts->shownViews.empty());
    }
}

TEST_F(cToolbarManagerFixture, TheCameraMenuReachesTheViewsThroughTheToolbar) {
    const auto& toolbar = make();
    makeUI();
    const auto& menu = *toolbar.getCameraOptionsMenu()->getMenu();
    // The items are performed directly, without opening the menu, which tests the link from the
    // menu to the manager and on to the views. The item at index 4 gives the same view as option 4
    // above.
    std::dynamic_pointer_cast<zemUI::cMenuItem>(menu.getMenuComponents().at(4))->perform();
    EXPECT_EQ(parts->shownViews, std::vector<std::string>{"dissectionView 4"});
    std::dynamic_pointer_cast<zemUI::cMenuItem>(menu.getMenuComponents().back())->perform();
    const auto dissection = parts->getModelSceneView(*ui->getDissectionArea());
    const auto prosection = parts->getProsectionSceneView(*ui->getProsectionArea());
    EXPECT_EQ(dissection->getRotationMode(), zemGraphics::ManipulatorRotationMode::Vertical);
    EXPECT_EQ(prosection->getRotationMode(), zemGraphics::ManipulatorRotationMode::Vertical) << "both views";
}

TEST_F(cToolbarManagerFixture, TheAnatomyButtonShowsTheUIManagersAnatomyView) {
    const auto& toolbar = make();
    // The toolbar is made before the UI manager here, so the button has to pick up its popup when
    // the manager arrives.
    EXPECT_EQ(toolbar.getAnatomyButton()->getPopupWindow(), nullptr) << "no UI manager yet";
    makeUI();
    const auto popup = toolbar.getAnatomyButton()->getPopupWindow();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->indexOf(parts->anatomyComponent), 0);
    EXPECT_EQ(popup->getInsets().top, 6);

    // Setting the same manager again still counts as a change and gives the button a new popup.
    // The anatomy component can have only one parent, so it must move over; `popup` keeps the
    // earlier window alive to show that it no longer holds it.
    store().setValue(KVRProperty::UIManager, ui);
    const auto again = toolbar.getAnatomyButton()->getPopupWindow();
    EXPECT_EQ(again->indexOf(parts->anatomyComponent), 0) << "a popup of its own for the manager published again";
    EXPECT_EQ(popup->indexOf(parts->anatomyComponent), -1) << "the view left the earlier popup";
    EXPECT_EQ(parts->anatomyComponent->getParent(), again);
}

}  // namespace
