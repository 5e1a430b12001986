// A popup's life beside its owner: the refused re-show, the owner's events
// while it is up, following the owner, the placement without an anchor and
// the accelerators it hands on; and the window classes of the top-levels.

#include "platform/win32/installNativePeers.h"
#include "platform/win32/menus/cWIN32AcceleratorTable.h"

#include "ui/cNativePeerFactory.h"
#include "ui/menus/cKeyAccelerator.h"
#include "ui/windows/cAboutWindow.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cMonitorDescriptor.h"
#include "ui/windows/cPopupWindow.h"
#include "ui/testing/RecordingPeers.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/procedures.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using namespace zemUI;
using namespace std::chrono_literals;

// An owner frame on the left one of two monitors (96 and 144 DPI).
class cWIN32PopupWindowTest : public testing::Test {
protected:
    cWIN32PopupWindowTest() {
        installNativePeers();
        cMonitorDescriptor::refreshMonitors();
    }
    ~cWIN32PopupWindowTest() override {
        display.runUntilIdle();
        installNativePeerFactory(nullptr);
        cMonitorDescriptor::refreshMonitors();
    }

    void SetUp() override {
        owner = cFrame::create(cString("owner"));
        owner->setBounds({200, 200, 300, 200});
        owner->setDisplayable(true);
        popup = cPopupWindow::create(owner, false, false, true);
        popup->setBounds({0, 0, 200, 100});
    }

    void TearDown() override {
        popup->setDisplayable(false);
        if (owner) owner->setDisplayable(false);
    }

    void show() {
        popup->setVisible(true);
        popup->setDisplayable(true);
    }

    host::cHeadlessDisplay display{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 96},
                                    host::sMonitorSetup{host::RECT{-1920, 0, 0, 1080}, host::RECT{}, 144}}};
    std::shared_ptr<cFrame> owner;
    std::shared_ptr<cPopupWindow> popup;
};

TEST_F(cWIN32PopupWindowTest, AShowWithinHalfASecondOfTheLastHideIsRefused) {
    show();
    struct sCase {
        std::chrono::milliseconds after;
        bool shows;
    };
    for (const sCase& c : {sCase{499ms, false}, sCase{500ms, true}}) {
        SCOPED_TRACE(c.after.count());
        popup->setVisible(false);
        display.advance(c.after);
        popup->setVisible(true);
        EXPECT_EQ(popup->isVisible(), c.shows);
        // A refusal is spent: the next show goes through.
        popup->setVisible(true);
        EXPECT_TRUE(popup->isVisible());
    }
}

TEST_F(cWIN32PopupWindowTest, TheOwnersTopLevelTakesNoEventsWhileTheActivatablePopupIsUp) {
    EXPECT_TRUE(owner->isEventsEnabled());
    show();
    EXPECT_FALSE(owner->isEventsEnabled());
    popup->setVisible(false);
    EXPECT_TRUE(owner->isEventsEnabled());
    display.advance(500ms);
    popup->setVisible(true);
    EXPECT_FALSE(owner->isEventsEnabled());
    popup->setDisplayable(false);
    EXPECT_TRUE(owner->isEventsEnabled());

    auto passive = cPopupWindow::create(owner, false, false, false);
    passive->setVisible(true);
    passive->setDisplayable(true);
    EXPECT_TRUE(owner->isEventsEnabled()) << "a popup that never activates leaves the owner alone";
    passive->setDisplayable(false);
}

// The click on the owner that takes the activation from a popup closed on
// deactivation reaches the owner, which takes events again at once, not
// only once the popup's posted close has come.
TEST_F(cWIN32PopupWindowTest, TheOwnerTakesEventsAsSoonAsThePopupLosesTheActivation) {
    auto closing = cPopupWindow::create(owner, true, false, true);
    closing->setBounds({0, 0, 200, 100});
    closing->setVisible(true);
    closing->setDisplayable(true);
    display.runUntilIdle();
    host::setActiveWindow(closing->getNativeHandle());
    ASSERT_FALSE(owner->isEventsEnabled());
    // As the owner's WM_MOUSEACTIVATE does before its click is dispatched.
    host::setActiveWindow(owner->getNativeHandle());
    EXPECT_TRUE(owner->isEventsEnabled()) << "the click that follows is the owner's";
    display.runUntilIdle();
    EXPECT_FALSE(closing->isVisible() && closing->isDisplayable()) << "closed by the deactivation";
    EXPECT_TRUE(owner->isEventsEnabled());
    closing->setDisplayable(false);
}

// Whoever keeps a popup is usually kept by its owner's window: the popup,
// up over that window, does not keep the window alive.
TEST_F(cWIN32PopupWindowTest, AnUpPopupKeepsNotItsOwnerAlive) {
    show();
    ASSERT_FALSE(owner->isEventsEnabled());
    const std::weak_ptr<cFrame> gone = owner;
    owner.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(popup->getOwner(), nullptr);
}

TEST_F(cWIN32PopupWindowTest, WithoutAnAnchorItIsCentredOnTheOwnersMonitorAndFollowsTheOwner) {
    show();
    EXPECT_EQ(popup->getBounds(), (Rectangle<int>{960 - 100, 540 - 50, 200, 100}));

    // On the 144-DPI monitor, whose logical rectangle is (-1280, 0, 1280, 720).
    ASSERT_TRUE(host::setWindowPos(owner->getNativeHandle(), nullptr, -1500, 150, 0, 0,
                                   host::SWP_NOSIZE | host::SWP_NOZORDER | host::SWP_NOACTIVATE));
    display.runUntilIdle();
    // Its size may round by a unit on the way through 144 DPI's pixels.
    const auto at = [this] { return Point2<int>{popup->getBounds().x, popup->getBounds().y}; };
    EXPECT_EQ(at(), (Point2<int>{-640 - 100, 360 - 50}));

    // Without Shcore's function the monitor counts as 96 DPI.
    host::setLookedUpProcsAvailable(false);
    popup->repositionRequested.fire();
    host::setLookedUpProcsAvailable(true);
    EXPECT_EQ(at(), (Point2<int>{-960 - popup->getBounds().width / 2, 540 - popup->getBounds().height / 2}));
}

TEST_F(cWIN32PopupWindowTest, AnAnchoredPopupFollowsItsOwnersMoves) {
    popup->setAnchor(owner, {20, 30, 40, 20});
    show();
    const Rectangle<int> before = popup->getBounds();
    ASSERT_TRUE(host::setWindowPos(owner->getNativeHandle(), nullptr, 260, 240, 0, 0,
                                   host::SWP_NOSIZE | host::SWP_NOZORDER | host::SWP_NOACTIVATE));
    display.runUntilIdle();
    EXPECT_EQ(popup->getBounds(), (Rectangle<int>{before.x + 60, before.y + 40, 200, 100}));
}

TEST_F(cWIN32PopupWindowTest, AcceleratorsReachTheOwnersTable) {
    show();
    auto& table = cWIN32AcceleratorTable::instance();
    const std::uint16_t id = table.nextCommandId();
    const auto accelerator = std::make_shared<cKeyAccelerator>(118);
    table.addAccelerator(accelerator, id, 118, false);
    int fired = 0;
    accelerator->triggered.addListener(1, [&](std::shared_ptr<cKeyAccelerator>) { ++fired; });
    host::sendMessage(popup->getNativeHandle(), host::WM_COMMAND, (host::WPARAM{1} << 16) | id, 0);
    EXPECT_EQ(fired, 1);
    table.removeAccelerator(id);
}

TEST_F(cWIN32PopupWindowTest, FocusInsideThePopupIsTheOwnersFocusOwnerToo) {
    const auto field = std::make_shared<zemUITest::cTestComponent>("field");
    field->setBounds({10, 10, 50, 20});
    popup->insertComponent(field, 0);
    const auto before = std::make_shared<zemUITest::cTestComponent>("before");
    before->setBounds({10, 10, 50, 20});
    owner->insertComponent(before, 0);
    owner->setFocusOwner(before);
    show();
    ASSERT_NE(field->getNativeHandle(), nullptr);
    host::setFocus(field->getNativeHandle());
    display.runUntilIdle();
    EXPECT_EQ(popup->getFocusOwner(), field);
    EXPECT_EQ(owner->getFocusOwner(), field);
}

TEST_F(cWIN32PopupWindowTest, EachKindOfTopLevelHasItsOwnWindowClass) {
    show();
    auto about = std::make_shared<cAboutWindow>();
    about->ensurePeer();
    about->setBounds({0, 0, 100, 80});
    about->setDisplayable(true);
    EXPECT_EQ(host::getClassName(owner->getNativeHandle()), u"ZEM_cFrame");
    EXPECT_EQ(host::getClassName(popup->getNativeHandle()), u"ZEM_cPopupWindow");
    EXPECT_EQ(host::getClassName(about->getNativeHandle()), u"ZEM_cAboutWindow");
    about->setDisplayable(false);
}

}  // namespace
