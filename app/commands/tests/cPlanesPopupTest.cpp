/*
 * Runs the planes popup against a real plane manager and undo manager, and checks that its
 * controls, the planes, the skin opacity and the undo history stay in step. The fixture fills the
 * store with the managers and a small coordinator, then creates and shows the popup. Tests act on
 * one side, by clicking controls or by changing a plane or the scene directly, and read the result
 * on the other. Columns are looked up by their plane's axis, so most tests do not depend on the
 * layout.
 */
#include "app/commands/cPlanesPopup.h"
#include "app/views/testing/ColourPopupTestSupport.h"

#include "app/core/cApplicationStateCoordinator.h"
#include "app/core/cApplicationStateServices.h"
#include "app/core/cUIManager.h"
#include "app/core/testing/cRecordingApplicationParts.h"
#include "app/core/testing/cQuietStateCoordinator.h"
#include "app/views/cPlaneManager.h"

#include "state/cStateServices.h"
#include "state/cUndoManager.h"
#include "scenes/c3DScene.h"
#include "scenes/cPlane.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cCheckBox.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cPanel.h"
#include "ui/widgets/cRadioButton.h"
#include "ui/widgets/cSeparator.h"
#include "ui/widgets/cSlider.h"
#include "scene/nodes/cCamera.h"
#include "core/cGroupUndoable.h"
#include "core/math/Color4.h"
#include "core/math/Quaternion.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/Vector3.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using zemVolumeApp::PlaneClipState;
using zemVolumeApp::PlaneDrawState;
using Options = Lumivor::cPlanesPopup::cPlanesPopupOptions;
using Transform = zemMath::RigidBodyTransformT<float>;

// Answers a default world transform and leaves the skin opacity to c3DScene, whose own handling
// the tests rely on.
class cSkinScene : public zemVolumeApp::c3DScene {
public:
    zemMath::TransformT<float> getWorldTransform() override { return {}; }
};

// The views as the popup reaches them: a 3D scene whose skin opacity the
// coordinator reads and sets.
class cSkinCoordinator final : public LumivorTest::cQuietStateCoordinator {
public:
    // The coordinator keeps no opacity of its own. A value set on the scene directly is therefore
    // what the coordinator reports next, and the reverse.
    float getSkinOpacity() override { return scene->getSkinOpacity(); }
    void setSkinOpacity(float opacity) override { scene->setSkinOpacity(opacity); }
    std::shared_ptr<zemVolumeApp::c3DScene> get3DScene() override { return scene; }
    std::shared_ptr<zemVolumeApp::c3DScene> get3DScene() const override { return scene; }

    // Public so that tests can change the opacity on the scene itself, without going through the
    // coordinator.
    std::shared_ptr<cSkinScene> scene = std::make_shared<cSkinScene>();
};

// The recording parts seam, answering the plane manager's planes.
class cPlaneParts : public LumivorTest::cRecordingApplicationParts {
public:
    std::vector<std::shared_ptr<zemVolumeApp::cPlane>> getPlanes(Lumivor::cPlaneManager& planes) override {
        return planes.getPlanes();
    }
    std::shared_ptr<zemVolumeApp::cPlane> getPlane(Lumivor::cPlaneManager& planes, int kind) override {
        return planes.getPlane(kind);
    }
};

// The popup against the frame over the real plane manager
// (KVRProperty::PlaneManager), the application's undo manager recording
// (KVRProperty::UndoManager) and the coordinator above
// (KVRProperty::StateCoordinator) at skin opacity 0.5.
class cPlanesPopupTest : public LumivorTest::cColourControlsFixture {
protected:
    void SetUp() override {
        cColourControlsFixture::SetUp();
        // The parts, the services and the store entries are all in place before the popup is
        // created further down. A new dependency of the popup belongs above that call too.
        Lumivor::installApplicationParts(std::make_shared<cPlaneParts>());
        Lumivor::installStateServices(std::make_shared<Lumivor::cApplicationStateServices>(store()));
        store().setValue(Lumivor::KVRProperty::PlaneManager, planes);
        undo = std::make_shared<Lumivor::cUndoManager>();
        // The tests count history entries, so recording is switched on before the popup can make
        // any edit.
        undo->resumeRecording();
        store().setValue(Lumivor::KVRProperty::UndoManager, undo);
        // Above zero because Flip is enabled only while there is skin to flip. It is set before
        // the popup exists, so the popup hears no event for it and its opacity label still starts
        // at 0%.
        coordinator->scene->setSkinOpacity(0.5f);
        // Stored as a pointer to the base class. Store slots can be read with std::any_cast, as
        // the last test does, and that cast needs the exact type and not a derived one.
        store().setValue(Lumivor::KVRProperty::StateCoordinator,
                         std::static_pointer_cast<Lumivor::cApplicationStateCoordinator>(coordinator));
        popup = Lumivor::cPlanesPopup::create();
        popup->setAnchor(frame, {600, 100, 10, 10});
        display.advance(std::chrono::milliseconds(600));
        popup->setDisplayable(true);
        popup->setVisible(true);
        display.runUntilIdle();
    }
    // The popup is hidden and released first, while the managers and the coordinator it works with
    // are still in the store.
    void TearDown() override {
        popup->setVisible(false);
        popup->setDisplayable(false);
        display.runUntilIdle();
        popup.reset();
        store().remove(Lumivor::KVRProperty::StateCoordinator);
        store().remove(Lumivor::KVRProperty::UndoManager);
        undo.reset();
        // These services were built on store(), so they are uninstalled before the base fixture is
        // torn down.
        Lumivor::installStateServices(nullptr);
        Lumivor::installApplicationParts(nullptr);
        cColourControlsFixture::TearDown();
    }

    // The plane columns, left to right.
    std::vector<std::shared_ptr<Options>> columns() const {
        std::vector<std::shared_ptr<Options>> found;
        // The panel also holds the separators between the columns. The cast gives null for those
        // and they are skipped, while the order of the children is kept.
        for (const auto& child : popup->getPlanesPanel()->getComponents())
            if (auto column = std::dynamic_pointer_cast<Options>(child)) found.push_back(std::move(column));
        return found;
    }
    // Matches the axis of the plane, not the position in the row, and returns null when no column
    // has that axis.
    std::shared_ptr<Options> column(std::int32_t axis) const {
        for (const auto& found : columns())
            if (found->getPlane()->getAxis() == axis) return found;
        return nullptr;
    }

    std::shared_ptr<Lumivor::cPlaneManager> planes = std::make_shared<Lumivor::cPlaneManager>();
    std::shared_ptr<Lumivor::cUndoManager> undo;
    std::shared_ptr<cSkinCoordinator> coordinator = std::make_shared<cSkinCoordinator>();
    std::shared_ptr<Lumivor::cPlanesPopup> popup;
};

TEST_F(cPlanesPopupTest, ColumnsComeTransverseSagittalCoronalWithOneSeparatorBetweenNeighbours) {
    // Each child becomes one string, so a single comparison covers the order of the columns and
    // the number and direction of the separators. A separator of orientation 0 is written as "|".
    std::vector<std::string> kinds;
    for (const auto& child : popup->getPlanesPanel()->getComponents()) {
        if (const auto options = std::dynamic_pointer_cast<Options>(child))
            kinds.push_back(options->getNameLabel()->getText().utf8());
        else if (const auto separator = std::dynamic_pointer_cast<zemUI::cSeparator>(child))
            kinds.push_back(separator->getOrientation() == 0 ? "|" : "-");
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"Transverse", "|", "Sagittal", "|", "Coronal"}));
    const auto shown = columns();
    ASSERT_EQ(shown.size(), 3u);
    // Both are compared with the first column, so all three must be equally wide whatever the
    // length of their names.
    EXPECT_EQ(shown[1]->getBounds().width, shown[0]->getBounds().width);
    EXPECT_EQ(shown[2]->getBounds().width, shown[0]->getBounds().width);
    for (const auto& options : shown) {
        SCOPED_TRACE(options->getNameLabel()->getText().utf8());
        // A hidden plane: only Visible can be changed.
        EXPECT_FALSE(options->getVisibleCheckBox()->isSelected());
        EXPECT_TRUE(options->getVisibleCheckBox()->isEnabled());
        EXPECT_TRUE(options->getAnatomyRadioButton()->isSelected());
        EXPECT_FALSE(options->getAnatomyRadioButton()->isEnabled());
        EXPECT_FALSE(options->getColorRadioButton()->isEnabled());
        EXPECT_FALSE(options->getFlipCheckBox()->isEnabled());
    }
}

// The steps run on one plane and build on each other, so their order cannot be changed freely.
// Each step states the draw state, the clip state and whether Flip can be used after the click.
TEST_F(cPlanesPopupTest, TheControlsSetBothStatesInOneUndoStepEach) {
    const auto options = column(2);
    ASSERT_TRUE(options);
    const auto& plane = options->getPlane();
    struct sStep {
        const char* control;
        // A plain pointer is enough here: the column held by the test keeps its buttons alive.
        zemUI::cToggleButton* button;
        PlaneDrawState draw;
        PlaneClipState clip;
        bool flipEnabled;
    };
    // Showing the plane turns clipping on, and Flip inverts it. Color ends clipping and disables
    // Flip but leaves it selected, which is why Anatomy returns to Inverted and not to Enabled.
    // The second Flip click then deselects it, and hiding the plane ends clipping again.
    const std::vector<sStep> steps{
        {"Visible", options->getVisibleCheckBox().get(), PlaneDrawState::Image, PlaneClipState::Enabled, true},
        {"Flip", options->getFlipCheckBox().get(), PlaneDrawState::Image, PlaneClipState::Inverted, true},
        {"Color", options->getColorRadioButton().get(), PlaneDrawState::Filled, PlaneClipState::Disabled, false},
        // Flip stayed selected while it was disabled.
        {"Anatomy", options->getAnatomyRadioButton().get(), PlaneDrawState::Image, PlaneClipState::Inverted, true},
        {"Flip", options->getFlipCheckBox().get(), PlaneDrawState::Image, PlaneClipState::Enabled, true},
        {"Visible", options->getVisibleCheckBox().get(), PlaneDrawState::Hidden, PlaneClipState::Disabled, false},
    };
    std::size_t entries = undo->getHistory().size();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.control);
        step.button->performClick();
        EXPECT_EQ(plane->getDrawState(), step.draw);
        EXPECT_EQ(plane->getClipState(), step.clip);
        EXPECT_EQ(options->getFlipCheckBox()->isEnabled(), step.flipEnabled);
        // Anatomy counts as selected for a hidden plane too, so the test is against Filled and not
        // for Image.
        EXPECT_EQ(options->getAnatomyRadioButton()->isSelected(), step.draw != PlaneDrawState::Filled);
        EXPECT_EQ(options->getColorRadioButton()->isSelected(), step.draw == PlaneDrawState::Filled);
        // The plane manager's summary: some plane clips.
        EXPECT_EQ(store().getBool(Lumivor::KVRProperty::AnyPlaneFlagged), step.clip != PlaneClipState::Disabled);
        // The expected count rises by exactly one per click, even where a click changes both
        // states, as the first Visible click does from hidden to Image and Enabled.
        ASSERT_EQ(undo->getHistory().size(), ++entries);
        EXPECT_EQ(std::string(undo->getHistory().back()->getUndoLabel().utf8()), "Undo Cross-Section Settings");
    }

    // Hiding the clipping plane was one step: one undo brings both back,
    // and the column follows.
    undo->undo();
    // The last step went from Image and Enabled to Hidden and Disabled, so both earlier values
    // must return from a single undo.
    EXPECT_EQ(plane->getDrawState(), PlaneDrawState::Image);
    EXPECT_EQ(plane->getClipState(), PlaneClipState::Enabled);
    EXPECT_TRUE(options->getVisibleCheckBox()->isSelected());
    EXPECT_TRUE(options->getFlipCheckBox()->isEnabled());
    EXPECT_TRUE(store().getBool(Lumivor::KVRProperty::AnyPlaneFlagged));
}

TEST_F(cPlanesPopupTest, APlaneChangedElsewhereOrTheSkinOpacityMoveTheColumnAlone) {
    const auto options = column(0);
    ASSERT_TRUE(options);
    const auto& plane = options->getPlane();
    // Without skin Flip is disabled, yet it must still show that the plane is inverted. Selected
    // and enabled are therefore checked separately below.
    coordinator->setSkinOpacity(0.0f);
    // As a state applies it: the column follows, no group of its own.
    const std::size_t entries = undo->getHistory().size();
    // These calls go to the plane and not through the column, so each leaves its own history
    // entry: two in all, where a click on a control would leave one.
    plane->setDrawState(PlaneDrawState::Image);
    plane->setClipState(PlaneClipState::Inverted);
    EXPECT_TRUE(options->getVisibleCheckBox()->isSelected());
    EXPECT_TRUE(options->getAnatomyRadioButton()->isSelected());
    EXPECT_TRUE(options->getAnatomyRadioButton()->isEnabled());
    EXPECT_TRUE(options->getFlipCheckBox()->isSelected());
    EXPECT_FALSE(options->getFlipCheckBox()->isEnabled()) << "no skin to flip";
    ASSERT_EQ(undo->getHistory().size(), entries + 2) << "the plane's own two edits";
    // The cast gives null for an entry that is not a group, which shows that the column did not
    // wrap the plane's edits while following them.
    for (std::size_t index = entries; index < entries + 2; ++index)
        EXPECT_EQ(dynamic_cast<const zemUtilities::cGroupUndoable*>(undo->getHistory()[index].get()), nullptr);

    // Raising the opacity may only enable Flip again. The plane's states and the length of the
    // history must stay as they were.
    coordinator->setSkinOpacity(0.4f);
    EXPECT_TRUE(options->getFlipCheckBox()->isEnabled());
    EXPECT_EQ(plane->getDrawState(), PlaneDrawState::Image);
    EXPECT_EQ(plane->getClipState(), PlaneClipState::Inverted);
    EXPECT_EQ(undo->getHistory().size(), entries + 2);

    // The opacity is 0.4 here, so it is the Filled state and not missing skin that disables Flip.
    plane->setDrawState(PlaneDrawState::Filled);
    EXPECT_TRUE(options->getColorRadioButton()->isSelected());
    EXPECT_FALSE(options->getAnatomyRadioButton()->isSelected());
    EXPECT_FALSE(options->getFlipCheckBox()->isEnabled());
}

// Follows the opacity both ways: from the slider to the coordinator, and from the scene back to
// the slider, with dragging as the exception.
TEST_F(cPlanesPopupTest, TheSliderSetsTheSkinOpacityAndFollowsItUnlessDragged) {
    const auto& slider = popup->getOpacitySlider();
    EXPECT_EQ(std::string(popup->getOpacityLabel()->getText().utf8()), "Skin Opacity: 0%") << "no opacity event yet";
    // The percentage is truncated, not rounded: 0.756 is 75.6 percent and shows as 75%, while the
    // coordinator receives the full value.
    slider->setValue(0.756f);
    EXPECT_EQ(std::string(popup->getOpacityLabel()->getText().utf8()), "Skin Opacity: 75%");
    EXPECT_FLOAT_EQ(coordinator->getSkinOpacity(), 0.756f);

    // While tracking is on, the slider ignores opacity changes from outside, so the 0.2 set on the
    // scene does not move the thumb.
    slider->setTracking(true);
    coordinator->scene->setSkinOpacity(0.2f);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.756f) << "the thumb stays in the hand";
    // Ending the drag writes the thumb's position back: the 0.2 set in the meantime is replaced by
    // 0.756.
    slider->setTracking(false);
    EXPECT_FLOAT_EQ(coordinator->getSkinOpacity(), 0.756f) << "where the thumb was let go";

    // With the drag over, a change on the scene moves the thumb and the label again.
    coordinator->scene->setSkinOpacity(0.3f);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.3f);
    EXPECT_EQ(std::string(popup->getOpacityLabel()->getText().utf8()), "Skin Opacity: 30%");
}

TEST_F(cPlanesPopupTest, ASnapshotWithOneAnatomyAndOneColourPlane) {
    coordinator->scene->setSkinOpacity(0.62f);
    // Showing a plane gives it the anatomy image, so axis 2 needs one click. Axis 0 needs a second
    // one to change to the colour fill.
    column(2)->getVisibleCheckBox()->performClick();
    column(0)->getVisibleCheckBox()->performClick();
    column(0)->getColorRadioButton()->performClick();
    display.runUntilIdle();
    // The separator under the slider is drawn grey across the popup.
    const auto image = host::takeSnapshot(popup->getNativeHandle());
    ASSERT_TRUE(image.has_value());
    // Relies on the separator being the last child of the opacity panel. A control added after it
    // would be measured in its place.
    const auto& separator = popup->getOpacityPanel()->getComponents().back();
    const zemMath::Rectangle<int> bounds = separator->getBounds();
    EXPECT_EQ(bounds.width, popup->getOpacityPanel()->getBounds().width);
    EXPECT_EQ(bounds.width, popup->getContentBounds().width);
    const auto point = separator->getLocationRelativeTo(popup);
    // Byte offset of the pixel halfway along the separator's top row, at four bytes a pixel. With
    // an image 300 wide and a separator 280 wide at 10, 50 it is (50 * 300 + 10 + 140) * 4 =
    // 60600.
    const std::size_t at =
        (static_cast<std::size_t>(point.y) * static_cast<std::size_t>(image->width) + point.x + bounds.width / 2) * 4;
    // The loop reads three bytes from this offset, so the last of them has to lie inside the
    // image.
    ASSERT_LT(at + 2, image->pixels.size());
    for (std::size_t channel = 0; channel < 3; ++channel) EXPECT_NEAR(image->pixels[at + channel], 128, 1) << channel;
    keep(*popup, "planes-popup.png");
}

// The popup is as wide and tall as its content: the three columns, the
// opacity rows and the axes row lie inside it, within its insets.
TEST_F(cPlanesPopupTest, EveryControlLiesInsideThePopup) {
    // Each control is paired with a name that SCOPED_TRACE prints, so a failure in the shared loop
    // tells which control it was.
    std::vector<std::pair<std::string, std::shared_ptr<zemUI::cComponent>>> controls{
        {"opacity label", popup->getOpacityLabel()},
        {"opacity slider", popup->getOpacitySlider()},
        {"show axes", popup->getShowAxesCheckBox()},
        {"reset axes", popup->getResetAxesButton()}};
    const auto shown = columns();
    ASSERT_EQ(shown.size(), 3u);
    for (const auto& options : shown) {
        const std::string name = options->getNameLabel()->getText().utf8();
        // Five controls for each of the three columns join the four above, 19 in all. A control
        // added to the popup has to be listed here to be covered.
        controls.insert(controls.end(), {{name, options->getNameLabel()},
                                         {name + " visible", options->getVisibleCheckBox()},
                                         {name + " anatomy", options->getAnatomyRadioButton()},
                                         {name + " colour", options->getColorRadioButton()},
                                         {name + " flip", options->getFlipCheckBox()}});
    }
    // The content rectangle and the locations taken relative to the popup share one origin, so
    // they can be compared without conversion.
    const zemMath::Rectangle<int>& content = popup->getContentBounds();
    const zemMath::Rectangle<int>& bounds = popup->getBounds();
    // Within its own limits, to which the window manager holds the window.
    EXPECT_GE(bounds.width, popup->getMinimumSize().width);
    EXPECT_GE(bounds.height, popup->getMinimumSize().height);
    EXPECT_LE(bounds.width, popup->getMaximumSize().width);
    EXPECT_LE(bounds.height, popup->getMaximumSize().height);
    EXPECT_LE(content.x + content.width, bounds.width);
    EXPECT_LE(content.y + content.height, bounds.height);
    for (const auto& [name, control] : controls) {
        SCOPED_TRACE(name);
        const auto at = control->getLocationRelativeTo(popup);
        const zemMath::Rectangle<int>& size = control->getBounds();
        // An empty control would pass the position checks below, so its size is checked first.
        EXPECT_GT(size.width, 0);
        EXPECT_GT(size.height, 0);
        EXPECT_GE(at.x, content.x);
        EXPECT_GE(at.y, content.y);
        EXPECT_LE(at.x + size.width, content.x + content.width) << "of a popup " << bounds.width << " wide";
        EXPECT_LE(at.y + size.height, content.y + content.height) << "of a popup " << bounds.height << " tall";
        // No control is narrower than it asks: its text shows whole.
        EXPECT_GE(size.width, control->getPreferredSize().width);
    }
}

}  // namespace

namespace {

TEST_F(cPlanesPopupTest, TheAxesRowShowsAndResetsTheCrossSectionAxesThroughTheUIManager) {
    // The undo manager would follow the UI manager's areas, which the
    // recording parts only stand in for.
    store().remove(Lumivor::KVRProperty::UndoManager);
    undo.reset();
    store().setValue(Lumivor::KVRProperty::LessonIndex, zemCore::cString(u"https://lessons.example/start.html"));
    // The callback drops the work it is given, so nothing handed to it runs during the test.
    const auto ui = std::make_shared<Lumivor::cUIManager>(zemUI::cFrame::create(zemCore::cString(u"main")), nullptr,
                                                          [](std::function<void()>) {});
    store().setValue(Lumivor::KVRProperty::UIManager, ui);
    // Both a turn and a move, so that the reset can be seen to undo the first and keep the second.
    Transform turned;
    turned.setRotation(zemMath::Quaternion::fromAxisAngle(0.5f, {0.0f, 0.0f, 1.0f}));
    turned.setTranslation({1.0f, 2.0f, 3.0f});
    store().setValue(Lumivor::KVRProperty::ModelTransform, turned);

    EXPECT_TRUE(popup->getShowAxesCheckBox()->isSelected());
    // Two clicks, off and on again, so that the stored flag is seen to change in both directions.
    popup->getShowAxesCheckBox()->performClick();
    EXPECT_FALSE(store().getBool(Lumivor::KVRProperty::CrossSectionAxesShown));
    popup->getShowAxesCheckBox()->performClick();
    EXPECT_TRUE(store().getBool(Lumivor::KVRProperty::CrossSectionAxesShown));

    // Fires the button's action directly, without a mouse click or a turn of the display.
    popup->getResetAxesButton()->actionPerformed.fire();
    // any_cast throws if the slot holds another type, so the reset must also leave a Transform of
    // this exact type in the store.
    const auto pose = std::any_cast<Transform>(store().valueSlot(Lumivor::KVRProperty::ModelTransform));
    EXPECT_FALSE(pose.getRotation() != zemMath::IdentityRotation) << "the turn undone";
    EXPECT_EQ(pose.getTranslation(), (zemMath::Vector3<float>{1.0f, 2.0f, 3.0f}));
    // This fixture's TearDown does not remove the UI manager, so the test takes out what it put
    // in.
    store().remove(Lumivor::KVRProperty::UIManager);
}

}  // namespace
