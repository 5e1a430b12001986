#include "ui/views/cGraphicsView.h"

#include "ui/input/tests/InputTestSupport.h"
#include "ui/testing/RecordingPeers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zemUITest {
namespace {

// The smallest graphics view: a plain peer from the recording factory.
class cTestGraphicsView : public cGraphicsView, public cTestNamed {
public:
    cTestGraphicsView() { testName = "view"; }
    std::shared_ptr<cNativeComponent> createPeer() override {
        return getNativePeerFactory().createComponentPeer(shared_from_this());
    }
};

class cGraphicsViewTest : public cInputClockTest {
protected:
    void SetUp() override {
        cInputClockTest::SetUp();
        root->insertComponent(view, 0);
    }

    long repaints() const { return std::count(peers.factory->log->begin(), peers.factory->log->end(), "view repaint"); }

    cRecordingPeerScope peers;
    std::shared_ptr<cTestContainer> root = std::make_shared<cTestContainer>("root", true);
    std::shared_ptr<cTestGraphicsView> view = std::make_shared<cTestGraphicsView>();
};

TEST_F(cGraphicsViewTest, TheEventsSwitchCoversTheGestureProducerToo) {
    std::vector<bool> announced;
    view->mouseEnabledChanged.addHandler([&announced](bool enabled) { announced.push_back(enabled); });
    int manipulations = 0;
    view->manipulationEvent.addHandler([&manipulations](const ManipulationEventArg&) { ++manipulations; });

    view->disableEvents();
    EXPECT_FALSE(view->isGestureEnabled());
    EXPECT_FALSE(view->isEventsEnabled());
    EXPECT_FALSE(view->isMouseEnabled());
    EXPECT_FALSE(view->isKeyEnabled());
    EXPECT_EQ(announced, std::vector<bool>{false});
    // Disabled, a gesture reaches nobody and is answered 0.
    EXPECT_EQ(view->fireGestureEvent(gesture(GestureKind::ContactBegan, 5, 5, 1)), 0);
    EXPECT_EQ(view->fireGestureEvent(update(9, 5, 1, {4, 0}, {4, 0}, 20)), 0);
    EXPECT_EQ(manipulations, 0);

    view->enableEvents();
    EXPECT_TRUE(view->isGestureEnabled());
    EXPECT_TRUE(view->isEventsEnabled());
    EXPECT_TRUE(view->isMouseEnabled());
    EXPECT_TRUE(view->isKeyEnabled());
    EXPECT_EQ(announced, (std::vector<bool>{false, true}));
}

TEST_F(cGraphicsViewTest, LeavingTheViewEndsItsTurnAsTouchTargetOnce) {
    std::vector<bool> active;
    view->activeChanged.addHandler([&active](bool on) { active.push_back(on); });
    view->fireGestureEvent(gesture(GestureKind::ContactBegan, 5, 5, 1));
    ASSERT_TRUE(view->isActive());
    view->setMouseInside(true);
    view->setMouseInside(false);
    EXPECT_FALSE(view->isActive());
    view->setMouseInside(true);
    view->setMouseInside(false);
    EXPECT_EQ(active, (std::vector<bool>{true, false}));
}

TEST_F(cGraphicsViewTest, TapBehaviourQuestionsGoThroughTheRecogniser) {
    TapBehavior behavior = TapsRecognised;
    Inset<float> inset{1.0f, 2.0f, 3.0f, 4.0f};
    view->requestTapBehavior(gesture(GestureKind::ContactBegan, 5, 5, 1), behavior, inset);
    EXPECT_EQ(behavior, TapsRecognised);
    EXPECT_EQ(inset, (Inset<float>{1.0f, 2.0f, 3.0f, 4.0f}));

    view->tapBehaviorRequestEvent.addHandler([](TapBehaviorRequestArg& request) {
        request.tapBehavior |= WaitForDoubleTap;
        request.inset = {10.0f, 10.0f, 10.0f, 10.0f};
    });
    view->requestTapBehavior(gesture(GestureKind::ContactBegan, 5, 5, 1), behavior, inset);
    EXPECT_EQ(behavior, TapsRecognised | WaitForDoubleTap);
    EXPECT_EQ(inset, (Inset<float>{10.0f, 10.0f, 10.0f, 10.0f}));
}

TEST_F(cGraphicsViewTest, BecomingDisplayableAsksForOneRepaint) {
    root->setDisplayable(true);
    EXPECT_EQ(repaints(), 1);
    root->setDisplayable(false);
    EXPECT_EQ(repaints(), 1);
}

TEST_F(cGraphicsViewTest, MouseDragsAndWheelScrollsBothBecomeManipulations) {
    std::vector<ManipulationEventArg> manipulations;
    int dragQuestions = 0;
    view->manipulationEvent.addHandler(
        [&manipulations](const ManipulationEventArg& event) { manipulations.push_back(event); });
    view->dragNotificationEvent.addHandler([&dragQuestions](DragNotificationEventArg&) { ++dragQuestions; });

    view->fireMouseWheelEvent(wheel(ScrollPhase::Began, 1.0f, 7, 8));
    view->fireMouseWheelEvent(wheel(ScrollPhase::Ended, 0.0f, 7, 8));
    ASSERT_EQ(manipulations.size(), 2u);
    EXPECT_EQ(manipulations[0].phase, ScrollPhase::Began);
    EXPECT_EQ(manipulations[1].phase, ScrollPhase::Ended);
    EXPECT_EQ(dragQuestions, 0);

    manipulations.clear();
    view->fireMouseEvent(mouse(MouseEventAction::Pressed, 10, 10));
    view->fireMouseEvent(mouse(MouseEventAction::Dragged, 14, 10));
    EXPECT_EQ(dragQuestions, 1);
    ASSERT_EQ(manipulations.size(), 1u);
    EXPECT_EQ(manipulations[0].deltaTranslation, (Vector2<float>{4.0f, 0.0f}));
}

}  // namespace
}  // namespace zemUITest
