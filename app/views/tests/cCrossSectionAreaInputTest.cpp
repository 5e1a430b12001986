// The product cross-section view's input over the views' test dataset:
// hover, the tools' taps, pins, and the recogniser's questions, each made as
// the recogniser delivers it.

#include "app/views/tests/CrossSectionAreaTestSupport.h"

#include "scenes/PinHit.h"
#include "scenes/PlaneHit.h"
#include "scenes/cCrossSectionGeometry.h"
#include "app/views/cPinEditorPopup.h"

#include "scenes/pins/cPinManager.h"
#include "render/cSliceVisualization.h"
#include "render/cRenderer.h"
#include "volume/c3DImage.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cTexture.h"
#include "canvas/image/cImage.h"
#include "scene/nodes/cSeparator.h"
#include "scenes/pins/cPinSet.h"
#include "termdb/cColorTable.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using Lumivor::ToolType;
using LumivorTest::cCrossSectionAreaFixture;
using zemMath::Vector3;
using zemUI::EventSource;
using zemUI::TouchAction;
using namespace std::chrono_literals;

// The colour table's colour of objects 1 and 2.
zemMath::Color4<unsigned char> cViewsTestDatasetColor(std::uint16_t object) {
    return object == 1 ? LumivorTest::cViewsTestDataset::kColorOne : LumivorTest::cViewsTestDataset::kColorTwo;
}

TEST_F(cCrossSectionAreaFixture, MouseHoverPublishesTheLabelUnderThePointerOncePerChange) {
    const zemMath::Point2<int> first = pixelOfLabel(1), second = pixelOfLabel(2), empty = pixelOfLabel(0);
    ASSERT_GE(first.x, 0);
    ASSERT_GE(second.x, 0);
    ASSERT_GE(empty.x, 0);
    std::vector<int> changes;
    application->hovered->changed.addListener(1, [&](int value, int) { changes.push_back(value); });
    hover(first);
    hover(first);
    EXPECT_EQ(hovered(), 1);
    hover(second);
    EXPECT_EQ(hovered(), 2);
    EXPECT_EQ(changes, (std::vector<int>{1, 2}));

    // Over the plane lines' handles the value stays.
    zemMath::Point2<int> line{-1, -1};
    for (int y = 0; y < kSide && line.x < 0; ++y)
        for (int x = 0; x < kSide && line.x < 0; ++x)
            if (view->getScene()->isOverPlaneLine(float(x), float(y))) line = {x, y};
    ASSERT_GE(line.x, 0);
    hover(line);
    EXPECT_EQ(hovered(), 2);

    // Outside every structure nothing is under the pointer; a gesture's
    // hover test leaves the number to the touches.
    hover(first, EventSource::Gesture);
    EXPECT_EQ(hovered(), 2);
    hover(empty);
    EXPECT_EQ(hovered(), 0);
    application->hovered->changed.removeListener(1);
}

TEST_F(cCrossSectionAreaFixture, TouchHoverClearsFourSecondsAfterTheLastTouchAndMouseHoverStays) {
    const zemMath::Point2<int> first = pixelOfLabel(1);
    ASSERT_GE(first.x, 0);
    tools->setTool(ToolType::Dissect);
    touch(TouchAction::Tapped, first, EventSource::Gesture);
    EXPECT_EQ(hovered(), 1);
    advance(3990ms);
    EXPECT_EQ(hovered(), 1);
    advance(20ms);
    EXPECT_EQ(hovered(), 0);

    hover(first);
    EXPECT_EQ(hovered(), 1);
    advance(5000ms);
    EXPECT_EQ(hovered(), 1);
}

}  // namespace
namespace {

class cCrossSectionAreaToolTest : public cCrossSectionAreaFixture {
protected:
    void SetUp() override {
        cCrossSectionAreaFixture::SetUp();
        first = pixelOfLabel(kFirst);
        second = pixelOfLabel(kSecond);
        empty = pixelOfLabel(0);
        ASSERT_GE(first.x, 0);
        ASSERT_GE(second.x, 0);
        ASSERT_GE(empty.x, 0);
    }

    zemVolumeApp::cVolumeAppIdentifiableObjectStateModel& objects() const {
        return *data->dataset->getObjectStateModel();
    }
    zemMorphidex::cColorTable& colors() const { return *data->dataset->getColorTable(); }
    std::size_t steps() const { return undo->getHistory().size(); }
    std::vector<std::shared_ptr<zemVolumeApp::cPin>> userPins() const {
        std::vector<std::shared_ptr<zemVolumeApp::cPin>> found;
        pins->getPinSet(zemVolumeApp::PinSetType::User3D)->forEachPin(
            [&](const std::shared_ptr<zemVolumeApp::cPin>& pin) { found.push_back(pin); });
        return found;
    }

    // Two labels of the slice and a pixel of each, and one outside every
    // structure.
    static constexpr std::uint16_t kFirst = 1;
    static constexpr std::uint16_t kSecond = 2;
    zemMath::Point2<int> first, second, empty;
};

TEST_F(cCrossSectionAreaToolTest, AHighlightTapIsOneUndoStepInTheHighlightColour) {
    const zemMath::Color4<unsigned char> green{10, 200, 30, 255};
    store().setValue(Lumivor::KVRProperty::HighlightColor, green);
    const std::size_t before = steps();
    touch(TouchAction::Tapped, first);
    EXPECT_TRUE(objects().isHighlighted(kFirst));
    EXPECT_EQ(colors().getColor(kFirst, false), green);
    ASSERT_EQ(steps(), before + 1);
    // One undo takes both back: no structure is left un-highlighted in the
    // new colour.
    undo->undo();
    EXPECT_FALSE(objects().isHighlighted(kFirst));
    EXPECT_EQ(colors().getColor(kFirst, false), cViewsTestDatasetColor(kFirst));
    undo->redo();
    EXPECT_TRUE(objects().isHighlighted(kFirst));

    // A tap in the same colour takes the highlight off, one step outside a
    // group; another colour recolours it.
    touch(TouchAction::Tapped, first);
    EXPECT_FALSE(objects().isHighlighted(kFirst));
    EXPECT_EQ(steps(), before + 2);
    touch(TouchAction::Tapped, first);
    const zemMath::Color4<unsigned char> red{220, 20, 20, 255};
    store().setValue(Lumivor::KVRProperty::HighlightColor, red);
    touch(TouchAction::Tapped, first);
    EXPECT_TRUE(objects().isHighlighted(kFirst));
    EXPECT_EQ(colors().getColor(kFirst, false), red);

    // Under the no-colour value the structure's own colour is used.
    store().setValue(Lumivor::KVRProperty::HighlightColor, zemMorphidex::cColorTable::noColor);
    touch(TouchAction::Tapped, second);
    EXPECT_TRUE(objects().isHighlighted(kSecond));
    EXPECT_EQ(colors().getColor(kSecond, false), cViewsTestDatasetColor(kSecond));

    // A tap outside every structure clears all highlights.
    touch(TouchAction::Tapped, empty);
    EXPECT_FALSE(objects().isHighlighted(kFirst));
    EXPECT_FALSE(objects().isHighlighted(kSecond));
}

TEST_F(cCrossSectionAreaToolTest, TapsActOnlyWhileHoverActiveAndAfterAHoldForNoTap) {
    struct sCase {
        const char* what;
        ToolType tool;
        bool inside;
        bool holdFirst;
        TouchAction action;
        bool toggled;
    };
    const sCase cases[] = {
        {"dissect tap", ToolType::Dissect, true, false, TouchAction::Tapped, true},
        {"dissect no-tap without a hold", ToolType::Dissect, true, false, TouchAction::NoTapped, false},
        {"dissect no-tap after a hold", ToolType::Dissect, true, true, TouchAction::NoTapped, true},
        {"dissect tap outside the view", ToolType::Dissect, false, false, TouchAction::Tapped, false},
        {"move tap", ToolType::Move, true, false, TouchAction::Tapped, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        tools->setTool(c.tool);
        view->setMouseInside(c.inside);
        const bool visible = objects().isVisible(kFirst);
        if (c.holdFirst) {
            touch(TouchAction::Held, first, EventSource::Gesture);
            EXPECT_TRUE(view->isPressAndHold());
        }
        touch(c.action, first, EventSource::Gesture);
        EXPECT_FALSE(view->isPressAndHold());
        EXPECT_EQ(objects().isVisible(kFirst), c.toggled ? !visible : visible);
    }
}

TEST_F(cCrossSectionAreaToolTest, APinsTapPlacesAUserPinAndTheEditorOpensAfterTheNextFrame) {
    store().setValue(Lumivor::KVRProperty::PinsEnabled, true);
    tools->setTool(ToolType::Pins);
    // The right button places nothing.
    touch(TouchAction::Tapped, first, EventSource::Mouse, 0, zemUI::MouseButton::Right);
    EXPECT_TRUE(userPins().empty());

    touch(TouchAction::Tapped, first);
    const auto placed = userPins();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->getStructureId(), data->dataset->getStateModel()->getStructureIdForObject(kFirst));
    EXPECT_TRUE(pins->isEditingPin());
    EXPECT_FALSE(pins->getPinEditorPopup());
    paint();
    ASSERT_TRUE(pins->getPinEditorPopup());
    EXPECT_EQ(hovered(), 0);

    pins->getPinEditorPopup()->setVisible(false);
    advance(std::chrono::milliseconds(490));
    EXPECT_TRUE(pins->isEditingPin());
    advance(std::chrono::milliseconds(20));
    EXPECT_FALSE(pins->isEditingPin());

    // Numbered pins are placed without opening the editor.
    pins->setPinNameMethod(zemVolumeApp::PinNameMethod::Number);
    touch(TouchAction::Tapped, second);
    EXPECT_EQ(userPins().size(), 2u);
    EXPECT_FALSE(pins->isEditingPin());
}

}  // namespace

namespace {

// At the size of the program's section views on a 1920 x 1080 screen, a
// press on the body of another plane's line takes that line, and dragging
// it moves that plane across the view, not the picture.
TEST_F(cCrossSectionAreaFixture, APressOnAPlaneLineMovesThatPlane) {
    const auto scene = view->getScene();
    scene->resize({636, 330}, 1.0f);
    zemMath::Point2<int> body{-1, -1};
    for (int y = 0; y < 330 && body.x < 0; y += 2)
        for (int x = 0; x < 636 && body.x < 0; x += 2)
            if (scene->probeAction(float(x), float(y), false) == zemVolumeApp::CrossSectionAction::LineDrag)
                body = {x, y};
    ASSERT_GE(body.x, 0) << "no line body takes a press";
    EXPECT_TRUE(scene->isOverPlaneLine(float(body.x), float(body.y)));
    ASSERT_EQ(scene->probeAction(float(body.x), float(body.y), true), zemVolumeApp::CrossSectionAction::LineDrag);
    const auto planes = scene->getDataset()->getPlaneTransform().getTranslation();
    scene->handleGesture(12.0f, 12.0f, 0.0f, 1.0f, false);
    const auto moved = scene->getDataset()->getPlaneTransform().getTranslation();
    scene->resetPlaneLines();
    EXPECT_NE(moved, planes) << "the plane follows the pointer";
}

}  // namespace
