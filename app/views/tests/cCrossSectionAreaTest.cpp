// The cross-section area and its labels, the view's answers to the
// recogniser, its background pairs and its pins, over the views' test
// dataset.

#include "app/views/tests/CrossSectionAreaTestSupport.h"

#include "scenes/PinHit.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "core/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Lumivor::KVRProperty;
using Lumivor::ToolType;
using LumivorTest::cCrossSectionAreaFixture;
using zemUI::EventSource;
using zemUI::TouchAction;
using Transform = zemVolumeApp::cVolumeAppDataset::Transform;

// Radians per degree, since the quaternion is built from an angle in radians: 0.2 degrees comes to
// about 0.0035.
constexpr float kDegree = 3.14159265358979f / 180.0f;

// Adds short ways to read the area's two labels and to place the planes. The tests change a
// setting, the hovered label or the planes through the fixture's objects and then read the result
// from the area, its view or the dataset, so what they check is that the change has travelled
// between them.
class cCrossSectionAreaTest : public cCrossSectionAreaFixture {
protected:
    // Asks the controller afresh at each call, so a check sees the label's text, bounds and
    // visibility as they stand at that moment.
    const zemGraphics::cTextRegion& structureLabel() const { return *area->getController()->getStructureLabel(); }
    const zemGraphics::cTextRegion& sliceLabel() const { return *area->getController()->getSliceLabel(); }
    std::string sliceText() const { return sliceLabel().text().toStdString(); }
    // Replaces the whole transform, position and rotation, so nothing of an earlier case carries
    // over. The turn is about the x axis because that tilts the transverse plane; a turn about z
    // would leave it facing the same way and could not test the label's tolerance.
    void setPlanes(const zemMath::Vector3<float>& at, float turnDegrees) {
        data->dataset->setPlaneTransform(
            Transform(at, zemMath::Quaternion::fromAxisAngle(turnDegrees * kDegree, {1.0f, 0.0f, 0.0f})));
    }
};

TEST_F(cCrossSectionAreaTest, TheSliceLabelCountsSlicesUntilThePlanesTurn) {
    // The fixture's starting planes, read before this test moves anything.
    EXPECT_EQ(sliceText(), "Transverse: 4");
    struct sCase {
        const char* what;
        zemMath::Vector3<float> at;
        float turn;
        const char* text;
    };
    // The label drops the fraction, 11.4 giving 11 and 0.3 giving 0. The last two cases share one
    // position and differ only in the turn, so they enclose the tolerance: at 0.19 degrees the
    // slice still has a number, at 0.21 degrees dashes replace it.
    const sCase cases[] = {
        {"a middle slice", {8.0f, 8.0f, 11.4f}, 0.0f, "Transverse: 11"},
        {"before the first slice", {8.0f, 8.0f, 0.3f}, 0.0f, "Transverse: 0"},
        {"turned by 0.19 degrees", {8.0f, 8.0f, 5.0f}, 0.19f, "Transverse: 5"},
        {"turned by 0.2 degrees or more", {8.0f, 8.0f, 5.0f}, 0.21f, "Transverse: ---"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        setPlanes(c.at, c.turn);
        EXPECT_EQ(sliceText(), c.text);
    }
    // Its place: the lower half of the view, 4 pixels in.
    EXPECT_EQ(sliceLabel().bounds(), (zemMath::Rectangle<int>{4, kSide / 2 + 4, kSide - 8, kSide / 2 - 8}));
    // The upper half with the same margin of 4. With a side of 64 this label covers y 4 to 28 and
    // the slice label y 36 to 60, so the two never overlap.
    EXPECT_EQ(structureLabel().bounds(), (zemMath::Rectangle<int>{4, 4, kSide - 8, kSide / 2 - 8}));
}

TEST_F(cCrossSectionAreaTest, TheStructureLabelNamesTheHoveredStructure) {
    application->hovered->setValue(1);
    EXPECT_EQ(structureLabel().text().toStdString(), "Femur");
    // Set before the next hover change, so the text built for label 2 already carries both ids.
    // The hovered value is the mask id; the structure id, 40 here, comes from the mapping.
    store().setValue(KVRProperty::DisplayIds, true);
    application->hovered->setValue(2);
    EXPECT_EQ(structureLabel().text().toStdString(), "Tibia (Structure Id: 40, Mask Id: 2)");
    // A label no structure is mapped to.
    application->hovered->setValue(7);
    // The name is empty and the structure id 0, yet the ids are still written, which leaves the
    // leading space in the expected text.
    EXPECT_EQ(structureLabel().text().toStdString(), " (Structure Id: 0, Mask Id: 7)");
    // Label 0 stands for nothing hovered: the text is empty even though DisplayIds is still on.
    application->hovered->setValue(0);
    EXPECT_TRUE(structureLabel().text().isEmpty());
}

TEST_F(cCrossSectionAreaTest, LabelsShowByTheirSettingsAndNeverEmpty) {
    application->hovered->setValue(1);
    // Hover-active: the pointer inside with the Highlight tool.
    EXPECT_TRUE(structureLabel().isVisible());
    store().setValue(KVRProperty::ShowLabels, false);
    EXPECT_FALSE(structureLabel().isVisible());
    // The label-size preview shows it with the size after each change.
    store().setValue(KVRProperty::LabelsAlwaysShown, true);
    // ShowLabels is still off here, so the preview setting overrides it.
    EXPECT_TRUE(structureLabel().isVisible());
    store().getFont(KVRProperty::LabelFont)->setSize(12);
    EXPECT_EQ(structureLabel().text().toStdString(), "Label Size: 12");
    store().setValue(KVRProperty::LabelsAlwaysShown, false);
    // Leaving the preview brings back the name of the structure still hovered, and ShowLabels, off
    // since before the preview, hides the label again.
    EXPECT_EQ(structureLabel().text().toStdString(), "Femur");
    EXPECT_FALSE(structureLabel().isVisible());

    // Move and Rotate show it during a hold only.
    store().setValue(KVRProperty::ShowLabels, true);
    tools->setTool(ToolType::Move);
    EXPECT_FALSE(structureLabel().isVisible());
    touch(TouchAction::Held, {10, 10}, EventSource::Gesture);
    // The visibility is worked out again explicitly after the hold, before it is read.
    area->getController()->updateLabelVisibility();
    EXPECT_TRUE(structureLabel().isVisible());

    // Nothing under the pointer: hidden whatever the settings say.
    tools->setTool(ToolType::Highlight);
    // Switching the preview on and off leaves it off. With ShowLabels on and the Highlight tool
    // chosen, the hovered value 0 is what hides the label in the check below.
    store().setValue(KVRProperty::LabelsAlwaysShown, true);
    store().setValue(KVRProperty::LabelsAlwaysShown, false);
    application->hovered->setValue(0);
    EXPECT_FALSE(structureLabel().isVisible());

    EXPECT_TRUE(sliceLabel().isVisible());
    store().setValue(KVRProperty::ShowCrossSectionNumbers, false);
    EXPECT_FALSE(sliceLabel().isVisible());
}

TEST_F(cCrossSectionAreaTest, AnAreaOfTheSecondVolumeStaysEmptyAndShowsNoPins) {
    // Axis 2 again, but volume index 1. The area is made before the dataset is activated, so it is
    // there to receive it, and its scene must still end up without a dataset.
    const auto second = makeArea(2, 1);
    application->activate(data->dataset);
    EXPECT_FALSE(second->getCrossSectionView()->getScene()->getDataset());
    EXPECT_TRUE(second->getCrossSectionView()->getPinSetTypes().empty());
    EXPECT_EQ(second->getCrossSectionView()->getScene()->getPinsNode()->childCount(), 0u);
    // The fixture's own view, given the same dataset, is the contrast: it has both pin sets and
    // draws pins, so the empty results above belong to the second area and not to the dataset.
    EXPECT_EQ(view->getPinSetTypes(),
              (std::vector<zemVolumeApp::PinSetType>{zemVolumeApp::PinSetType::Dataset,
                                                     zemVolumeApp::PinSetType::User3D}));
    EXPECT_GT(view->getScene()->getPinsNode()->childCount(), 0u);
    EXPECT_EQ(second->getViewComponent(), second->getCrossSectionView());
    EXPECT_EQ(second->getAxis(), 2);
}

// Made as the view makes its scene: a move waits for busy generators, and
// the axis-colour group is not drawn.
TEST_F(cCrossSectionAreaTest, TheViewsSceneWaitsForItsGeneratorsWithoutTheAxisColourGroup) {
    // The braced list holds shared pointers, so the second view stays alive through the loop
    // although its area is kept in no variable.
    for (const auto& made : {view, makeArea(0, 1)->getCrossSectionView()}) {
        EXPECT_TRUE(made->getScene()->getSliceImages().isWaitingForGenerators());
        EXPECT_FALSE(made->getScene()->getAxisColorGroup()->isEnabled());
    }
}

TEST_F(cCrossSectionAreaTest, SelectionFiresOnlyOnAChange) {
    std::vector<bool> fired;
    area->selectedChanged.addListener(1, [&](bool selected) { fired.push_back(selected); });
    area->setSelected(true);
    area->setSelected(true);
    area->setSelected(false);
    // Three calls give two events: the repeated true is swallowed, and each event carries the new
    // state.
    EXPECT_EQ(fired, (std::vector<bool>{true, false}));
}

TEST_F(cCrossSectionAreaTest, ThePaletteColoursGiveTheirLinePairs) {
    // Bound once and read after every colour change, so the checks rely on the view altering this
    // material in place rather than putting another in its stead.
    const auto& line = *view->getScene()->getLineMaterial(0);
    struct sCase {
        zemMath::Color3<float> color;
        float transparency;
    };
    // The order matters at the end: the last pair, 0.47, is the value that the colour without a
    // pair must leave standing.
    const sCase cases[] = {
        {{0.0f, 0.0f, 0.0f}, 0.7f},
        {{0.2f, 0.2f, 0.2f}, 0.53f},
        {{179.0f / 255.0f, 179.0f / 255.0f, 179.0f / 255.0f}, 0.45f},
        {{1.0f, 1.0f, 1.0f}, 0.45f},
        {{70.0f / 255.0f, 108.0f / 255.0f, 128.0f / 255.0f}, 0.51f},
        {{70.0f / 255.0f, 128.0f / 255.0f, 123.0f / 255.0f}, 0.47f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.color.red << " " << c.color.green << " " << c.color.blue);
        store().setValue(KVRProperty::BackgroundColor, c.color);
        EXPECT_FLOAT_EQ(line.transparency(), c.transparency);
    }
    EXPECT_EQ(view->getBackgroundColor(), (zemMath::Color4<float>(70.0f / 255.0f, 128.0f / 255.0f, 123.0f / 255.0f, 1.0f)));
    // A colour without a pair leaves the lines as they were.
    store().setValue(KVRProperty::BackgroundColor, zemMath::Color3<float>(0.3f, 0.3f, 0.3f));
    EXPECT_FLOAT_EQ(line.transparency(), 0.47f);
}

TEST_F(cCrossSectionAreaTest, FingerCountsAndTapBehaviourFollowTheActionAndTheTool) {
    using State = zemVolumeApp::CrossSectionActionState;
    using Filter = zemUI::FingerCountFilter;
    struct sCase {
        const char* what;
        State state;
        std::uint8_t previous, current;
        Filter filter;
        std::int32_t value;
        int hoveredAfter;
    };
    // Turning asks for exactly one finger, whatever the new count. Panning asks for the new count
    // as a minimum when a second or third finger lands, and for nothing with one finger or when
    // the count falls from 3 to 2. In each case the hovered label 3 survives a single finger and
    // is cleared to 0 by two or more.
    const sCase cases[] = {
        {"one finger about to turn", State::RotateAvailable, 0, 1, Filter::RequiredFingerCount, 1, 3},
        {"two fingers turning", State::Rotating, 1, 2, Filter::RequiredFingerCount, 1, 0},
        {"one finger panning", State::PanAvailable, 0, 1, Filter::None, 0, 3},
        {"a second finger", State::PanAvailable, 1, 2, Filter::MinimumFingerCount, 2, 0},
        {"a third finger", State::PanAvailable, 2, 3, Filter::MinimumFingerCount, 3, 0},
        {"back to two", State::PanAvailable, 3, 2, Filter::None, 0, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case, because a case with two fingers or more clears it.
        application->hovered->setValue(3);
        view->getScene()->publishActionState(c.state);
        zemUI::FingerCountChangedEventArg event;
        event.previousCount = c.previous;
        event.currentCount = c.current;
        view->onFingerCountChanged(event);
        EXPECT_EQ(event.filterType, c.filter);
        EXPECT_EQ(event.filterValue, c.value);
        EXPECT_EQ(hovered(), c.hoveredAfter);
    }

    // Double taps are asked for only while the view is not hover-active.
    for (const bool inside : {true, false}) {
        SCOPED_TRACE(inside);
        view->setMouseInside(inside);
        zemUI::TapBehaviorRequestArg request;
        view->onTapBehaviorRequest(request);
        // With the pointer inside, only taps and press-and-hold are asked for; outside, the wait
        // for a double tap is added to the same flags.
        EXPECT_EQ(request.tapBehavior, zemUI::TapsRecognised | zemUI::RecognisePressAndHold |
                                           (inside ? 0 : zemUI::WaitForDoubleTap));
    }
}

TEST_F(cCrossSectionAreaTest, ManipulationsTurnThePlanesOnlyWithOneFingerInTheRotationZone) {
    using State = zemVolumeApp::CrossSectionActionState;
    struct sCase {
        const char* what;
        State state;
        std::uint8_t fingers;
        bool turned;
        bool zoomed;
    };
    // Each event carries both a rotation and a scale, so a case shows which of the two the view
    // lets through. One or two fingers zoom and three do nothing; the turn needs one finger and
    // the rotation state together.
    const sCase cases[] = {
        {"two fingers", State::PanAvailable, 2, false, true},
        {"three fingers", State::PanAvailable, 3, false, false},
        {"one finger panning", State::PanAvailable, 1, false, true},
        {"one finger in the rotation zone", State::RotateAvailable, 1, true, true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Planes and width go back to their starting values for each case, since the checks
        // measure the change from there.
        setPlanes({8.0f, 8.0f, 8.0f}, 0.0f);
        data->dataset->setViewWidthMM(kViewWidthMM);
        view->getScene()->publishActionState(c.state);
        zemUI::ManipulationEventArg event;
        event.source = EventSource::Gesture;
        event.fingerCount = c.fingers;
        event.location = {32, 32};
        event.phase = zemUI::ScrollPhase::Changed;
        event.deltaRotateAngle = event.netRotateAngle = 0.3f;
        event.deltaScale = event.netScale = 0.5f;
        view->onManipulation(event);
        // The y part of the turned x axis: 0 for unturned planes, and about 0.3 (the sine of 0.3)
        // once the event's angle is applied about z. The absolute value accepts either direction.
        const float turn = std::abs(data->dataset->getPlaneTransform().getRotation().rotate({1.0f, 0.0f, 0.0f}).y);
        EXPECT_EQ(turn > 0.1f, c.turned);
        EXPECT_EQ(data->dataset->getViewWidthMM() != kViewWidthMM, c.zoomed);
    }
}

// A user pin in the transverse view: a tap on it near the slice shows or
// hides its label, Control brings all three planes to it, a plain tap on a
// pin farther away brings this slice to it.
TEST_F(cCrossSectionAreaTest, TappingAPinTogglesItNearTheSliceAndMovesThePlanesToItOtherwise) {
    store().setValue(KVRProperty::PinsEnabled, true);
    const auto pin = std::make_shared<zemVolumeApp::cPin>(zemVolumeApp::PinSetType::User3D, 12,
                                                          data->dataset->getStateModel()->getMorphidex()->getStructure(12));
    pin->setVisible(true);
    // The label starts shown, so the first tap must hide it and the second show it again.
    pin->setTextVisible(true);
    // Half a unit above the planes set below at z 8, which counts as near the slice; later the
    // planes go to z 5, 3.5 units away, which does not.
    pin->setPosition({6.0f, 6.0f, 8.5f});
    pins->getPinSet(zemVolumeApp::PinSetType::User3D)->addPin(pin);
    setPlanes({8.0f, 8.0f, 8.0f}, 0.0f);
    paint();
    // Finds the pin by picking row by row until a hit is this very pin and its head, not another
    // of its parts. It gives -1, -1 when no pixel qualifies, which the callers must rule out
    // before tapping.
    const auto pinPixel = [&] {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                view->pickAt({x, y});
                const auto* hit = dynamic_cast<const zemVolumeApp::PinHit*>(view->getCurrentHit().get());
                if (hit && hit->pin == pin && hit->element() == zemVolumeApp::PinPartHead)
                    return zemMath::Point2<int>{x, y};
            }
        return zemMath::Point2<int>{-1, -1};
    };
    zemMath::Point2<int> at = pinPixel();
    ASSERT_GE(at.x, 0);

    touch(TouchAction::Tapped, at);
    EXPECT_FALSE(pin->isTextVisible());
    // The same tap from another event source must toggle just as the first did.
    touch(TouchAction::Tapped, at, EventSource::Gesture);
    EXPECT_TRUE(pin->isTextVisible());

    touch(TouchAction::Tapped, at, EventSource::Mouse, zemUI::ControlModifier);
    EXPECT_EQ(data->dataset->getPlaneTransform().getTranslation(), pin->getPosition());

    // The Control tap left the planes at the pin, so they are moved away again and the view
    // painted before the pin's pixel is looked up anew.
    setPlanes({8.0f, 8.0f, 5.0f}, 0.0f);
    paint();
    at = pinPixel();
    ASSERT_GE(at.x, 0);
    touch(TouchAction::Tapped, at);
    // Only the slice's own direction changes: z goes from 5 to 8.5 while x stays at 8 rather than
    // going to the pin's 6. The label stays shown, so this tap moves the slice without toggling
    // the pin.
    EXPECT_NEAR(data->dataset->getPlaneTransform().getTranslation().z, 8.5f, 0.01f);
    EXPECT_EQ(data->dataset->getPlaneTransform().getTranslation().x, 8.0f);
    EXPECT_TRUE(pin->isTextVisible());
}

}  // namespace
