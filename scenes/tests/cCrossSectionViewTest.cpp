/*
 * Drives a cross-section view with pointer, wheel and layout events passed straight to its
 * handlers, then reads the outcome from the view, its scene, the shared dataset or the painted
 * frame. A press arrives through onDragNotification, which chooses the active action;
 * onManipulation then carries the drag, and its Ended phase clears the action again. Zoom and
 * plane position live in the dataset, so the tests set and check them there. Painting needs a swap
 * chain, a viewport and finished generator runs before paint() is called.
 */
#include "scenes/cCrossSectionView.h"

#include "scenes/testing/cSceneTestDataset.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"
#include "volume/cVolumeAppDataset.h"
#include "ui/input/cMouseCursor.h"
#include "ui/testing/RecordingPeers.h"
#include "volume/cCoordinatedSliceImageGenerator.h"
#include "render/dx11/cNativeOnscreenContext3DDX.h"
#include "host/gfx/dxgi.h"
#include "io/cResourceInputStreamProducer.h"
#include "core/cLocale.h"
#include "system/cTimer.h"
#include "testing/MainLoopTestSupport.h"
#include "system/JsonFile.h"

#include "host/time/clock.h"
#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using zemVolumeApp::cCrossSectionView;
using zemVolumeApp::CrossSectionAction;
using zemVolumeApp::CrossSectionActionState;
using zemUI::ManipulationEventArg;
using zemUI::ScrollPhase;
using Transform = zemMath::RigidBodyTransformT<float>;

namespace {

// How long a test waits for a generator's run before it fails.
constexpr int kCrossSectionViewWaitMs = static_cast<int>(lumivorTesting::kMainLoopGuard.count());

// Carries no press position: the view learns where a drag starts from the onDragNotification call
// that precedes it.
ManipulationEventArg viewTestManipulation(ScrollPhase phase, zemUI::MouseButton button, float dx, float dy,
                                          zemUI::ModifierFlags modifiers = 0) {
    ManipulationEventArg event;
    event.button = button;
    event.modifiers = modifiers;
    event.phase = phase;
    event.deltaTranslation = {dx, dy};
    return event;
}

// A wheel turn is a lone Changed event with no button and the notches as its vertical delta, so a
// drag with a button held is told apart from it by the button.
ManipulationEventArg viewTestWheel(float notches, zemUI::ModifierFlags modifiers = 0) {
    return viewTestManipulation(ScrollPhase::Changed, zemUI::MouseButton::None, 0.0f, notches, modifiers);
}

// A transverse view of 400 x 300 logical pixels, shown in a root with
// recording peers, over the scene test dataset whose planes meet at
// (8, 8, 8), in the middle of the view; the delay timers on a clock that
// stands still.
class cCrossSectionViewTest : public testing::Test {
protected:
    void SetUp() override {
        // The clock and the timer check go in before the view is built, so that timers made along
        // with it already find them.
        host::setMessageClock(clock);
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        view = std::make_shared<cCrossSectionView>(2, 0, nullptr, zemCore::cString());
        root->insertComponent(view, 0);
        view->setBounds({0, 0, 400, 300});
        // The view is already in the root with its bounds set when the root becomes displayable;
        // the dataset follows after that.
        root->setDisplayable(true);
        view->setDataset(data.dataset);
        view->resize();
    }
    void TearDown() override {
        // Teardown runs backwards: hide, release the view and the root, then drain the messages
        // they left behind. The clock and the timer check are removed last, because handling those
        // messages may still need them.
        root->setDisplayable(false);
        view.reset();
        root.reset();
        lumivorTesting::handlePendingMessages();
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        host::setMessageClock(nullptr);
    }

    // Coordinates are logical pixels of the view, and the root does no routing here.
    void hover(int x, int y) {
        zemUI::HitTestEventArg event;
        event.location = {x, y};
        event.inside = true;
        view->onHitTest(event);
    }

    std::shared_ptr<host::cManualClock> clock = std::make_shared<host::cManualClock>();
    // Members are built in this order and destroyed in reverse, so the peer scope is there before
    // the root and outlives it.
    zemUITest::cRecordingPeerScope peers;
    std::shared_ptr<zemUITest::cTestContainer> root = std::make_shared<zemUITest::cTestContainer>("root", true);
    zemVolumeAppTest::cSceneTestDataset data{std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>(),
                                             Transform({8.0f, 8.0f, 8.0f}, {})};
    std::shared_ptr<cCrossSectionView> view;
};

}  // namespace

TEST_F(cCrossSectionViewTest, ShowsTheCursorOfTheActionUnderThePointer) {
    const auto stream = zemIO::openResourceStream(zemCore::cString("CustomCursors.json"), zemCore::cLocale());
    ASSERT_TRUE(stream);
    zemUI::readMouseCursors(zemUtilities::readJsonStream(stream), true);
    const std::int32_t rotateCursor = zemUI::findMouseCursorTypeId(zemCore::cString("RotateCursor"));
    // An id above 10 cannot be mistaken for the small cursor ids, such as 1 and 3, expected in the
    // other rows.
    ASSERT_GT(rotateCursor, 10);

    struct sCase {
        const char* what;
        int x, y;
        zemUI::MouseCursor cursor;
        CrossSectionActionState state;
    };
    // The coronal line runs along row 150, the sagittal one down column 200.
    const sCase cases[] = {
        {"10 pixels from the edge", 390, 100, rotateCursor, CrossSectionActionState::RotateAvailable},
        {"inside the edge zone", 300, 100, 3, CrossSectionActionState::PanAvailable},
        {"on a line body", 300, 151, 1, CrossSectionActionState::OverLine},
        {"on a line body near the crossing", 240, 151, 3, CrossSectionActionState::PanAvailable},
    };
    // The last two points both lie one pixel below the coronal line, but 100 and 40 pixels from
    // the crossing at column 200: near the crossing the line gives way to panning.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        hover(c.x, c.y);
        EXPECT_EQ(view->getActionState(), c.state);
        EXPECT_EQ(view->getMouseCursor(), c.cursor);
    }
}

TEST_F(cCrossSectionViewTest, APressInTheRotationZoneTurnsAboutTheViewCentre) {
    struct sCase {
        const char* what;
        int x, y;
        zemUI::DragTargetAction target;
        CrossSectionAction action;
        zemUI::MouseCursor cursor;
    };
    const sCase cases[] = {
        {"rotation zone", 390, 100, zemUI::DragTargetAction::Rotate, CrossSectionAction::Rotation, 0},
        {"pan", 300, 100, zemUI::DragTargetAction::Translate, CrossSectionAction::Pan, 4},
        {"line body", 300, 151, zemUI::DragTargetAction::Translate, CrossSectionAction::LineDrag, 1},
    };
    // The rotate origin starts as the press point, so finding (200, 150) there, half of 400 x 300,
    // proves that the view replaced it. The cursor is compared for translating drags only.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        zemUI::DragNotificationEventArg event;
        event.location = {c.x, c.y};
        event.rotateOrigin = {c.x, c.y};
        view->onDragNotification(event);
        EXPECT_EQ(event.targetAction, c.target);
        EXPECT_EQ(view->getScene()->getActiveAction(), c.action);
        if (c.target == zemUI::DragTargetAction::Rotate) {
            EXPECT_EQ(event.rotateOrigin, (zemMath::Point2<int>{200, 150}));
        } else {
            EXPECT_EQ(view->getMouseCursor(), c.cursor);
        }
        // Ending the drag returns the scene to no action, so the next row starts afresh.
        view->onManipulation(viewTestManipulation(ScrollPhase::Ended, zemUI::MouseButton::Left, 0.0f, 0.0f));
        EXPECT_EQ(view->getScene()->getActiveAction(), CrossSectionAction::None);
    }
}

TEST_F(cCrossSectionViewTest, WheelTurnsZoomOrStepAndSuspensionStopsOnlyDrags) {
    struct sStep {
        const char* what;
        float from, notches, width;
    };
    const sStep steps[] = {
        {"+3 zooms in by 1.2", 200.0f, 3.0f, 200.0f / 1.2f},
        {"-1 zooms out by 0.8", 200.0f, -1.0f, 250.0f},
        {"no notches", 200.0f, 0.0f, 200.0f},
        {"up to the limit", 990.0f, -1.0f, 1000.0f},
    };
    // The width is divided by the factor: 200 / 0.8 = 250, while 990 / 0.8 = 1237.5 is cut to
    // 1000. Three notches give the same 1.2 as the single notch further down, so the factor does
    // not grow with the count.
    for (const sStep& s : steps) {
        SCOPED_TRACE(s.what);
        data.dataset->setViewWidthMM(s.from);
        view->onManipulation(viewTestWheel(s.notches));
        EXPECT_NEAR(data.dataset->getViewWidthMM(), s.width, 0.01f);
    }
    data.dataset->setViewWidthMM(250.0f);

    // With Control a notch is a slice step against the normal.
    const float z = data.dataset->getPlaneTransform().getTranslation().z;
    // Unlike zooming, stepping counts the notches: two of them lower z by 2 and leave the width
    // alone.
    view->onManipulation(viewTestWheel(2.0f, zemUI::ControlModifier));
    EXPECT_NEAR(data.dataset->getPlaneTransform().getTranslation().z, z - 2.0f, 1e-3f);
    EXPECT_NEAR(data.dataset->getViewWidthMM(), 250.0f, 0.01f);

    int began = 0;
    int ended = 0;
    view->manipulationBegan.addListener(1, [&began] { ++began; });
    view->manipulationEnded.addListener(1, [&ended] { ++ended; });
    // While suspended, a drag leaves the plane where it was but still announces its begin and end
    // once each, and the wheel still zooms.
    view->setSceneGesturesSuspended(true);
    zemUI::DragNotificationEventArg press;
    press.location = {300, 100};
    view->onDragNotification(press);
    const zemMath::Vector3<float> before = data.dataset->getPlaneTransform().getTranslation();
    view->onManipulation(viewTestManipulation(ScrollPhase::Began, zemUI::MouseButton::Left, 20.0f, 0.0f));
    view->onManipulation(viewTestManipulation(ScrollPhase::Changed, zemUI::MouseButton::Left, 20.0f, 0.0f));
    EXPECT_NEAR(data.dataset->getPlaneTransform().getTranslation().x, before.x, 1e-6f);
    view->onManipulation(viewTestWheel(1.0f));
    EXPECT_NEAR(data.dataset->getViewWidthMM(), 250.0f / 1.2f, 0.01f);
    view->onManipulation(viewTestManipulation(ScrollPhase::Ended, zemUI::MouseButton::Left, 0.0f, 0.0f));
    EXPECT_EQ(view->getScene()->getActiveAction(), CrossSectionAction::None);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);

    view->setSceneGesturesSuspended(false);
    // A new press is needed because Ended cleared the action of the first one.
    view->onDragNotification(press);
    view->onManipulation(viewTestManipulation(ScrollPhase::Changed, zemUI::MouseButton::Left, 20.0f, 0.0f));
    EXPECT_GT(std::abs(data.dataset->getPlaneTransform().getTranslation().x - before.x), 1.0f);
}

TEST_F(cCrossSectionViewTest, TheGeneratorsRunWhileTheViewIsShownAtThePixelScaleOfItsWindow) {
    EXPECT_TRUE(view->getScene()->areGeneratorsEnabled());
    EXPECT_EQ(view->getScene()->getGeometry().viewport.width, 400u);

    view->setVisible(false);
    EXPECT_FALSE(view->getScene()->areGeneratorsEnabled());
    view->setVisible(true);
    EXPECT_TRUE(view->getScene()->areGeneratorsEnabled());

    // At 192 DPI a logical pixel is two device pixels.
    dynamic_cast<zemUITest::cRecordingPeer*>(view->getPeer().get())->giveWindow(192);
    // The viewport stays in logical pixels, 200 wide, and only the millimetres per device pixel
    // are halved.
    view->setBounds({0, 0, 200, 100});
    const auto& geometry = view->getScene()->getGeometry();
    EXPECT_EQ(geometry.viewport.width, 200u);
    EXPECT_FLOAT_EQ(geometry.mmPerDevicePixel(), geometry.mmPerPixel() / 2.0f);

    // A zero size leaves the scene as it was.
    view->setBounds({0, 0, 0, 100});
    // One zero side is enough for the new bounds to be ignored, as the height of 100 is unchanged.
    EXPECT_EQ(view->getScene()->getGeometry().viewport.width, 200u);
}

// The slice fills the view and the plane's frame lies over it in pixel
// space, 4 pixels wide on every side, blue for the transverse section.
TEST_F(cCrossSectionViewTest, PaintsTheSliceAndTheFrameInPixelSpace) {
    constexpr int side = 64;
    view->setBounds({0, 0, side, side});
    auto& context = *view->getRenderContext();
    // The frame read back below is the one presented on this swap chain, with a viewport matching
    // the view's bounds.
    context.createSwapChain(reinterpret_cast<host::HWND>(0x20));
    context.setViewportSize({side, side});
    // Both runs must be over before painting, or the frame could lack the slice and fail the count
    // of lit pixels.
    ASSERT_TRUE(view->getScene()->getSliceImages().getColorGenerator()->waitUntilFinished(kCrossSectionViewWaitMs));
    ASSERT_TRUE(view->getScene()->getSliceImages().getMaskGenerator()->waitUntilFinished(kCrossSectionViewWaitMs));
    view->paint();
    const host::sPresentedFrame& frame = host::presentedFrame(*context.swapChain.get());
    ASSERT_EQ(frame.width, unsigned(side));
    // Rows are packed at four bytes a pixel: (1, 20) in a frame 64 wide starts at byte (20 * 64 +
    // 1) * 4 = 5124.
    const auto pixel = [&frame](int x, int y) {
        return frame.pixels.data() + (static_cast<std::size_t>(y) * frame.width + x) * 4;
    };
    struct sBar {
        const char* what;
        int x, y;
    };
    const sBar bars[] = {{"left", 1, 20}, {"right", side - 2, 20}, {"top", 20, 1}, {"bottom", 20, side - 2}};
    for (const sBar& bar : bars) {
        SCOPED_TRACE(bar.what);
        const std::uint8_t* p = pixel(bar.x, bar.y);
        // Byte 2 of a pixel is blue, bytes 0 and 1 are red and green.
        EXPECT_GT(p[2], 60);
        EXPECT_LT(p[0], 40);
        EXPECT_LT(p[1], 40);
    }
    // A margin of 8 keeps the 4 pixel frame out of the count, leaving 48 x 48 = 2304 pixels, of
    // which more than 100 must show some red, which the slice's greys have.
    int lit = 0;
    for (int y = 8; y < side - 8; ++y)
        for (int x = 8; x < side - 8; ++x) lit += pixel(x, y)[0] > 20 ? 1 : 0;
    EXPECT_GT(lit, 100);
}
