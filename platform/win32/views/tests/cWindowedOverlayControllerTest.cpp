#include "ui/overlay/cWindowedOverlayController.h"

#include "OverlayViewWindow.h"

#include "ui/input/cGestureEvent.h"
#include "ui/input/cKeyEvent.h"
#include "ui/input/cMouseEvent.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlLayout.h"

#include "host/window/focus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zemWin32Test {
namespace {

using zemMath::Rectangle;
using zemUI::cOverlayControl;
using zemUI::cOverlayControlLayout;
using zemUI::cWindowedOverlayController;

constexpr zemMath::Color4<float> kPopupRed{1.0f, 0.0f, 0.0f, 1.0f};

// A control that takes the keyboard focus and consumes every key it sees.
class cKeyTakingOverlayControl : public cOverlayControl {
public:
    using cOverlayControl::cOverlayControl;
    zemUI::KeyEventAction handleKeyEvent(const zemUI::cKeyEvent& event) override {
        seen->push_back("overlay " + std::to_string(event.rawCode()));
        return zemUI::KeyConsumed;
    }
    std::shared_ptr<std::vector<std::string>> seen;
};

// A key listener of the component's own, consuming only 'A'.
struct sComponentKeyListener {
    void onKey(const zemUI::cKeyEvent& event, zemUI::KeyEventAction& action) {
        seen->push_back("component " + std::to_string(event.rawCode()));
        if (event.rawCode() == 'A') action = zemUI::KeyConsumed;
    }
    std::shared_ptr<std::vector<std::string>> seen;
};

class cWindowedOverlayControllerTest : public testing::Test {
protected:
    // The view fills the window; a red content control at (10, 10, 20, 20)
    // is shown above the view's content.
    void showPopup(bool dismissable) {
        window.show({0, 0, 64, 64});
        controller = window.view->getController();
        ASSERT_NE(controller, nullptr);
        controller->addControl(popup, static_cast<std::size_t>(-1));
        controller->setContentControl(popup, dismissable);
        window.display.runUntilIdle();
    }

    cOverlayViewWindow window;
    std::shared_ptr<cWindowedOverlayController> controller;
    std::shared_ptr<cFilledOverlayControl> popup =
        std::make_shared<cFilledOverlayControl>(Rectangle<int>(10, 10, 20, 20), kPopupRed);
};

struct sDismissClickCase {
    const char* name;
    bool dismissable;
    int x, y;
    bool staysShown;
};

class cWindowedOverlayControllerClickTest : public cWindowedOverlayControllerTest,
                                            public testing::WithParamInterface<sDismissClickCase> {};

TEST_P(cWindowedOverlayControllerClickTest, ClicksOutsideHideOnlyADismissableContentControl) {
    const sDismissClickCase& c = GetParam();
    showPopup(c.dismissable);
    window.display.click(host::VK_LBUTTON, window.at(c.x, c.y));
    window.display.runUntilIdle();
    EXPECT_EQ(popup->isVisible(), c.staysShown);
    EXPECT_EQ(controller->getContentControl() == popup, c.staysShown);
}

const sDismissClickCase kDismissClickCases[] = {
    {"DismissableInside", true, 15, 15, true},
    {"DismissableOutside", true, 50, 50, false},
    {"NotDismissableOutside", false, 50, 50, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, cWindowedOverlayControllerClickTest, testing::ValuesIn(kDismissClickCases),
                         [](const testing::TestParamInfo<sDismissClickCase>& info) { return info.param.name; });

TEST_F(cWindowedOverlayControllerTest, OnlyATapHidesADismissableContentControl) {
    showPopup(true);
    for (const zemUI::GestureKind kind : {zemUI::GestureKind::ContactBegan, zemUI::GestureKind::Update,
                                          zemUI::GestureKind::ContactEnded, zemUI::GestureKind::DoubleTap}) {
        SCOPED_TRACE(static_cast<int>(kind));
        zemUI::cGestureEvent event(kind);
        event.setLocation({50.0f, 50.0f});
        window.view->fireGestureEvent(event);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(controller->getContentControl(), popup);
    }
    zemUI::cGestureEvent tap(zemUI::GestureKind::Tap);
    tap.setLocation({50.0f, 50.0f});
    window.view->fireGestureEvent(tap);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(controller->getContentControl(), nullptr);
}

TEST_F(cWindowedOverlayControllerTest, TheViewsCursorFollowsTheControlUnderThePointer) {
    constexpr int kHandCursor = 2;
    window.content->insertControl(
        std::make_shared<cFilledOverlayControl>(Rectangle<int>(10, 10, 20, 20), kPopupRed, kHandCursor), 0);
    window.show({0, 0, 64, 64});
    window.display.mouseMove(window.at(15, 15));
    window.display.runUntilIdle();
    EXPECT_EQ(window.view->getMouseCursor(), kHandCursor);
    window.display.mouseMove(window.at(50, 50));
    window.display.runUntilIdle();
    EXPECT_EQ(window.view->getMouseCursor(), 1) << "the content's own arrow";
}

TEST_F(cWindowedOverlayControllerTest, TheViewsOwnKeyListenersComeFirst) {
    auto seen = std::make_shared<std::vector<std::string>>();
    sComponentKeyListener listener{seen};
    window.view->keyEvent.connect(&listener, &sComponentKeyListener::onKey);
    auto field = std::make_shared<cKeyTakingOverlayControl>(Rectangle<int>(0, 0, 10, 10));
    field->seen = seen;
    window.content->insertControl(field, 0);
    window.show({0, 0, 64, 64});
    field->setFocused(true);

    for (const int key : {'A', 'B'}) {
        const zemUI::cKeyEvent event(zemUI::KeyEventKind::Pressed, key, 0, 0, false, window.view);
        window.view->fireKeyEvent(event, window.view);
    }
    EXPECT_EQ(*seen, (std::vector<std::string>{"component 65", "component 66", "overlay 66"}));
    window.view->keyEvent.disconnect(&listener, &sComponentKeyListener::onKey);
}

TEST_F(cWindowedOverlayControllerTest, TheAreaFollowsTheWindowsContentAndAnchorsItsControls) {
    // Bound once the view is in the window: the view's own controller is
    // bound while the view is given its peer, before its parent link.
    window.show({4, 4, 30, 30});
    controller = std::make_shared<cWindowedOverlayController>();
    controller->setComponent(window.view);
    auto badge = std::make_shared<cFilledOverlayControl>(Rectangle<int>(0, 0, 8, 6), kPopupRed);
    controller->addControl(badge, static_cast<std::size_t>(-1));
    controller->addLayout(badge, 0).setMargin({-2, -3});

    window.root->setBounds({0, 0, 100, 80});
    EXPECT_EQ(controller->getRoot()->getBounds().width, 100) << "the window's content, not the view";
    EXPECT_EQ(controller->getRoot()->getBounds().height, 80);
    EXPECT_EQ(badge->getBounds(), Rectangle<int>(90, 71, 8, 6));
    badge->setBounds({0, 0, 10, 10});
    EXPECT_EQ(badge->getBounds(), Rectangle<int>(88, 67, 10, 10));
}

TEST(cWindowedOverlayControllerAloneTest, FollowsAComponentWithoutAWindowAndLeavesItWhenDestroyed) {
    auto content = std::make_shared<zemUI::cOverlayControlContainer>(Rectangle<int>(0, 0, 10, 10));
    auto view = std::make_shared<zemUI::cOverlayControlGraphicsView2D>(content);
    {
        auto controller = std::make_shared<cWindowedOverlayController>();
        controller->setComponent(view);
        view->setBounds({3, 4, 50, 40});
        EXPECT_EQ(controller->getRoot()->getBounds().width, 50);
        EXPECT_EQ(controller->getRoot()->getBounds().height, 40);
    }
    // Every event the controller listened to, with the controller gone.
    view->setBounds({0, 0, 20, 20});
    view->focusChanged.fire(false);
    view->effectiveVisibleChanged.fire(true);
    const zemUI::cKeyEvent key(zemUI::KeyEventKind::Pressed, 'A', 0, 0, false, view);
    EXPECT_EQ(view->fireKeyEvent(key, view), zemUI::KeyNotConsumed);
    view->fireMouseEvent(zemUI::cMouseEvent(zemUI::MouseEventAction::Moved, zemUI::MouseButton::None, {1, 1}, {0, 0},
                                            false, zemUI::ScrollPhase::None, 0));
    EXPECT_EQ(view->getMouseCursor(), 1);
}

}  // namespace
}  // namespace zemWin32Test
