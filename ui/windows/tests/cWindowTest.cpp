/*
 * Tests the window classes without native windows: recording peers take the native side's place
 * and log the calls they receive. Most tests register listeners that write to a vector or counter,
 * drive the window through its setters and compare what was heard, and in which order. Others
 * cover placement over an owner, the main window's part in leaving the application, popups linked
 * to an owner, and about window calls made from a worker thread. Listeners capture locals by
 * reference, so the order in which locals are destroyed matters.
 */
#include "ui/windows/cAboutWindow.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cPopupWindow.h"
#include "ui/cUIApplication.h"
#include "ui/windows/cWindow.h"

#include "ui/testing/RecordingPeers.h"
#include "testing/MainLoopTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUITest;

class cWindowTest : public testing::Test {
protected:
    // Lives as long as the test, so windows made in a body get recording peers; tests that compare
    // the whole log clear it after their setup.
    cRecordingPeerScope peers;
};

class cTestUIApplication : public cUIApplication {};

// The will-change events run before a value is stored and may alter it; the changed events fire
// only when the value that comes out differs from the current one.
TEST_F(cWindowTest, WillChangeListenersVetoOrAlterTheFlags) {
    auto frame = cFrame::create(cString("main"));
    std::vector<std::string> fired;
    frame->activeChanged.addListener(1, [&](bool active) { fired.push_back(active ? "active" : "inactive"); });
    frame->windowStateChanged.addListener(1, [&](int state) { fired.push_back("state " + std::to_string(state)); });
    frame->closeRequestedChanged.addListener(1, [&](bool) { fired.push_back("close"); });

    bool allowActivation = false;
    // Only ever turns true into false, so a deactivation passes unaltered.
    frame->activeWillChange.addListener(1, [&](bool& active) { active = active && allowActivation; });
    // Vetoed: the proposed true becomes false, which the window already is, so nothing is
    // recorded. Of the two calls after the permission only the first changes anything and adds
    // "active".
    frame->setActive(true);
    allowActivation = true;
    frame->setActive(true);
    frame->setActive(true);

    // Maximised is turned into minimised; normal passes.
    frame->windowStateWillChange.addListener(1, [](int& state) {
        if (state == windowStateMaximised)
            state = windowStateMinimised;
    });
    // Becomes minimised and records "state 1". The next call asks for the state already reached
    // and records nothing; normal then adds "state 0".
    frame->setWindowState(windowStateMaximised);
    frame->setWindowState(windowStateMinimised);
    frame->setWindowState(windowStateNormal);

    bool keepOpen = true;
    frame->closeRequestedWillChange.addListener(1, [&](bool& close) { close = close && !keepOpen; });
    frame->requestClose();
    EXPECT_FALSE(frame->isCloseRequested());
    keepOpen = false;
    frame->requestClose();
    // The request already stands, so "close" is recorded once.
    frame->requestClose();
    EXPECT_TRUE(frame->isCloseRequested());

    EXPECT_EQ(fired, (std::vector<std::string>{"active", "state 1", "state 0", "close"}));
}

TEST_F(cWindowTest, ShowingAgainClearsTheCloseRequest) {
    auto frame = cFrame::create(cString("main"));
    frame->setDisplayable(true);
    frame->requestClose();
    frame->setDisplayable(false);
    // Hiding leaves the request in place; only the next showing clears it.
    EXPECT_TRUE(frame->isCloseRequested());
    frame->setDisplayable(true);
    EXPECT_FALSE(frame->isCloseRequested());
}

// The order is fixed: the old owner loses the focus, the window announces the new owner, then the
// new owner gains it. A listener of focusOwnerChanged therefore runs when neither component
// reports the focus.
TEST_F(cWindowTest, FocusOwnerTellsTheOldAndTheNewOwner) {
    auto frame = cFrame::create(cString("main"));
    auto first = std::make_shared<cTestComponent>("first");
    auto second = std::make_shared<cTestComponent>("second");
    frame->insertComponent(first, 0);
    frame->insertComponent(second, 1);
    std::vector<std::string> fired;
    first->focusChanged.addListener(1, [&](bool focus) { fired.push_back(std::string("first ") + (focus ? "+" : "-")); });
    second->focusChanged.addListener(1, [&](bool focus) { fired.push_back(std::string("second ") + (focus ? "+" : "-")); });
    frame->focusOwnerChanged.addListener(1, [&](std::shared_ptr<cComponent> owner) {
        fired.push_back(owner == first ? "owner first" : owner == second ? "owner second" : "owner none");
    });
    frame->setFocusOwner(first);
    // Setting the same owner again is silent: no loss and regain.
    frame->setFocusOwner(first);
    frame->setFocusOwner(second);
    // Clearing the owner still tells the old one, and the window announces an empty pointer.
    frame->setFocusOwner(nullptr);
    EXPECT_EQ(fired, (std::vector<std::string>{"owner first", "first +", "first -", "owner second", "second +",
                                               "second -", "owner none"}));
}

// With an owner inside another window the owner's screen rectangle is the reference area, so the
// result does not depend on a monitor. Mode 1 gives (1200, 620). Mode 2 keeps x and puts the
// dialog's middle a third down the owner, 100 / 3 = 33, so y = 590 + 33 - 20 = 603.
TEST_F(cWindowTest, PlacementOverAnOwnerInsideAnotherWindow) {
    struct sCase {
        int mode;
        Rectangle<int> expected;
    };
    // The owner lies at (30, 40) in a panel at (100, 50) of a window at
    // (1000, 500): its screen rectangle is (1130, 590, 200, 100).
    const sCase cases[] = {
        {1, {1130 + 100 - 30, 590 + 50 - 20, 60, 40}},
        {2, {1130 + 100 - 30, 590 + 33 - 20, 60, 40}},
        {0, {7, 8, 60, 40}},
        {3, {7, 8, 60, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto outer = cFrame::create(cString("outer"));
        outer->setBounds({1000, 500, 800, 600});
        auto panel = std::make_shared<cTestContainer>("panel");
        outer->insertComponent(panel, 0);
        panel->setBounds({100, 50, 400, 300});
        auto owner = std::make_shared<cTestComponent>("owner");
        panel->insertComponent(owner, 0);
        owner->setBounds({30, 40, 200, 100});

        // The using declarations take over the constructors and make the protected setWindowOwner
        // callable from the test.
        struct cOwnedFrame : cFrame {
            using cFrame::cFrame;
            using cFrame::setWindowOwner;
        };
        auto dialog = std::make_shared<cOwnedFrame>(cString("dialog"));
        dialog->ensurePeer();
        dialog->setWindowOwner(owner);
        // The size enters the calculation, half of 60 and of 40 being subtracted, so it must be
        // set before place. The position (7, 8) is what modes 0 and 3 have to leave alone.
        dialog->setBounds({7, 8, 60, 40});
        dialog->place(c.mode);
        EXPECT_EQ(dialog->getBounds(), c.expected);
    }
}

TEST_F(cWindowTest, PerformWithPeerRunsOnlyWithAPeer) {
    // The smallest window with a peer of its own. createPeer calls shared_from_this, so the object
    // must be owned by a std::shared_ptr, as make_shared below provides.
    struct cBareWindow : cWindow {
        std::shared_ptr<cNativeComponent> createPeer() override {
            return getNativePeerFactory().createContainerPeer(std::static_pointer_cast<cContainer>(shared_from_this()));
        }
    };
    auto window = std::make_shared<cBareWindow>();
    std::vector<std::string> ran;
    window->performWithPeer([&] { ran.push_back("action"); }, [&] { ran.push_back("completion"); });
    EXPECT_TRUE(ran.empty());
    window->ensurePeer();
    // An empty completion is allowed and skipped; the action still runs.
    window->performWithPeer([&] { ran.push_back("action"); }, nullptr);
    window->performWithPeer([&] { ran.push_back("action"); }, [&] { ran.push_back("completion"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"action", "action", "completion"}));
    // An empty action is not skipped: calling the empty std::function throws. The peer made above
    // is needed for this, since without one the action is not reached.
    EXPECT_THROW(window->performWithPeer(nullptr, nullptr), std::bad_function_call);
}

// Closing the main window first asks the application through exitQuery. The answer 2 keeps the
// window open and fires no exitRequested; the answer 0 lets both the close and the exit go ahead.
TEST_F(cWindowTest, MainWindowCloseFollowsTheExitNegotiation) {
    cTestUIApplication application;
    auto frame = cFrame::create(cString("main"));
    int answer = 2;
    int requested = 0;
    application.exitQuery.addListener(1, [&](int& proposed) { proposed = answer; });
    application.exitRequested.addListener(1, [&] { ++requested; });
    int othersHeard = 0;
    // A listener of the test's own, under another key than 1. It hears only the close that went
    // through, which makes its count 1 at the end.
    frame->closeRequestedChanged.addListener(7, [&](bool) { ++othersHeard; });
    application.setMainWindow(frame);

    frame->requestClose();
    EXPECT_FALSE(frame->isCloseRequested());
    EXPECT_EQ(requested, 0);

    answer = 0;
    frame->requestClose();
    EXPECT_TRUE(frame->isCloseRequested());
    EXPECT_EQ(requested, 1);
    EXPECT_FALSE(application.requestExit());  // already exiting
    EXPECT_EQ(othersHeard, 1);
}

// The application listens to its main window's close events. Replacing the main window must remove
// those listeners and no others, which the first window shows by closing freely while its own
// listener still hears the request.
TEST_F(cWindowTest, AnotherMainWindowLeavesTheOldOneWithItsOwnListeners) {
    cTestUIApplication application;
    auto first = cFrame::create(cString("first"));
    auto second = cFrame::create(cString("second"));
    std::vector<std::string> changes;
    application.mainWindowChanged.addListener(1, [&](std::shared_ptr<cWindow> now, std::shared_ptr<cWindow> before) {
        changes.push_back((now ? now->getTitle().utf8() : std::string("none")) + " after " +
                          (before ? before->getTitle().utf8() : std::string("none")));
    });
    // Refuses every exit, so a window that stays open has asked the application and one that
    // closes has not.
    application.exitQuery.addListener(1, [](int& proposed) { proposed = 2; });
    int ownListener = 0;
    first->closeRequestedWillChange.addListener(9, [&](bool&) { ++ownListener; });

    application.setMainWindow(first);
    application.setMainWindow(first);  // one pair of listeners, not two
    application.setMainWindow(second);
    first->requestClose();  // no longer asks the application
    EXPECT_TRUE(first->isCloseRequested());
    EXPECT_EQ(ownListener, 1);
    second->requestClose();
    EXPECT_FALSE(second->isCloseRequested());

    // With false the window stays the main window, but closing it no longer asks the application.
    application.setMainWindow(second, false);
    second->requestClose();
    EXPECT_TRUE(second->isCloseRequested());
    EXPECT_EQ(application.getMainWindow(), second);
    // Setting the same window again is announced too, unlike the setters that stay silent on an
    // equal value.
    EXPECT_EQ(changes, (std::vector<std::string>{"first after none", "first after first", "second after first",
                                                 "second after second"}));
}

// A popup that is not topmost gets its owner as parent and so shares its effective visibility; a
// topmost one keeps no parent and stays visible when the owner is hidden.
TEST_F(cWindowTest, PopupStartsHiddenAndFollowsItsOwnerWhenNotTopmost) {
    struct sCase {
        bool topmost;
        bool linked;
    };
    for (const sCase c : {sCase{false, true}, sCase{true, false}}) {
        SCOPED_TRACE(c.topmost);
        auto owner = cFrame::create(cString("owner"));
        // The flags after the owner are close on deactivation, topmost and activatable.
        auto popup = cPopupWindow::create(owner, true, c.topmost, true);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(popup->getPreferredSide(), cPopupWindow::sideBelow);
        EXPECT_EQ(popup->getParent(), nullptr);  // the owner given to create alone does not link it

        std::vector<std::string> owners;
        popup->ownerChanged.addListener(1, [&](std::shared_ptr<cContainer> now, std::shared_ptr<cContainer> before) {
            owners.push_back(std::string(now ? "owner" : "none") + " after " + (before ? "owner" : "none"));
        });
        // create already stored this owner, hence "owner after owner"; the call is still needed,
        // because it makes the parent link.
        popup->setOwner(owner);
        EXPECT_EQ(popup->getParent() == owner, c.linked);
        popup->setVisible(true);
        owner->setVisible(false);
        EXPECT_EQ(popup->isEffectivelyVisible(), !c.linked);
        owner->setVisible(true);
        EXPECT_TRUE(popup->isEffectivelyVisible());
        // The popup announces the loss of its owner while it is destroyed, and the listener writes
        // to owners. That vector is declared later and would be destroyed first at the end of the
        // scope, so the popup has to go here.
        popup.reset();
        EXPECT_EQ(owners, (std::vector<std::string>{"owner after owner", "none after owner"}));
    }
}

TEST_F(cWindowTest, PopupPeerGetsTheFlagsAndCloseOnDeactivateAnnouncesChanges) {
    auto popup = cPopupWindow::create(nullptr, false, true, false);
    EXPECT_EQ(peers.log().back(), "popup peer closeOnDeactivate 0 topmost 1 activatable 0");
    std::vector<bool> changes;
    popup->closeOnDeactivateChanged.addListener(1, [&](bool close) { changes.push_back(close); });
    // The popup was created with this flag false, so only the following change to true is
    // announced.
    popup->setCloseOnDeactivate(false);
    popup->setCloseOnDeactivate(true);
    EXPECT_EQ(changes, std::vector<bool>{true});
    auto anchor = std::make_shared<cTestComponent>("anchor");
    popup->setAnchor(anchor, {1, 2, 3, 4});
    EXPECT_EQ(popup->getAnchor(), anchor);
    EXPECT_EQ(popup->getAnchorRect(), (Rectangle<int>{1, 2, 3, 4}));
    // The anchor usually holds its popup: the popup does not keep it alive.
    anchor.reset();
    EXPECT_EQ(popup->getAnchor(), nullptr);
}

// The owner's left edge on the screen would be 1000 + 2147483000 = 2147484000, above the largest
// int, 2147483647. The expected x stops at that limit instead of wrapping to a negative number; y
// is worked out as usual.
TEST_F(cWindowTest, PlacementNearTheIntegerLimitsSaturates) {
    auto outer = cFrame::create(cString("outer"));
    outer->setBounds({1000, 0, 800, 600});
    auto owner = std::make_shared<cTestComponent>("owner");
    outer->insertComponent(owner, 0);
    owner->setBounds({2147483000, 0, 2000, 100});
    struct cOwnedFrame : cFrame {
        using cFrame::cFrame;
        using cFrame::setWindowOwner;
    };
    auto dialog = std::make_shared<cOwnedFrame>(cString("dialog"));
    dialog->ensurePeer();
    dialog->setWindowOwner(owner);
    dialog->setBounds({0, 0, 60, 40});
    dialog->place(1);
    EXPECT_EQ(dialog->getBounds(), (Rectangle<int>{2147483647, 50 - 20, 60, 40}));
}

TEST_F(cWindowTest, AboutWindowDismissesOnlyWhenVisible) {
    auto about = std::make_shared<cAboutWindow>();
    about->ensurePeer();
    EXPECT_EQ(about->getPlacementMode(), 1);
    EXPECT_FALSE(about->isResizable());
    EXPECT_TRUE(about->isHideOnDeactivate());
    // Drops what making the peer logged, so that the final comparison sees only the calls below.
    peers.log().clear();

    EXPECT_TRUE(about->isVisible());  // hidden means not displayable yet
    about->dismiss();
    EXPECT_FALSE(about->isVisible());
    // Already hidden, so no second "about enableWindow" appears in the log.
    about->dismiss();
    about->setShowInTaskbar(false);  // stored only
    // Passes the stored flag to the peer; this call, not the setter, produces "about taskbar 0".
    about->applyTaskbarPresence();
    EXPECT_EQ(peers.log(), (std::vector<std::string>{"about enableWindow", "about taskbar 0"}));
}

TEST_F(cWindowTest, AboutWindowActionsFromAnotherThreadRunOnTheMainThread) {
    auto about = std::make_shared<cAboutWindow>();
    about->ensurePeer();
    // dismiss does nothing on a hidden window, so the window has to be visible first.
    about->setVisible(true);
    peers.log().clear();
    // Makes the calls off the main thread. The actions need the main loop to run, which is why the
    // test pumps it below instead of just waiting for the worker.
    lumivorTesting::cWorkerThread worker([&] {
        about->applyTaskbarPresence();
        about->dismiss();
    });
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return worker.done(); }));
    EXPECT_FALSE(about->isVisible());
    // Compared as soon as the worker is done, so both actions must have run by then, and in the
    // order of the calls.
    EXPECT_EQ(peers.log(), (std::vector<std::string>{"about taskbar 1", "about enableWindow"}));
}

}  // namespace
