/*
 * Exercises cModalFrame against recording peers, so that no real window or user is needed. A test
 * gives the frame's peer a body to run in place of the message loop, and that body closes the
 * frame as a user would; runModal then answers the code of the close: 1 for accept, 2 for decline,
 * 3 for cancel. Key handling is tested by passing events straight to keyPressed and reading the
 * action it leaves. Focus moves are read from the peers' shared log.
 */
#include "ui/dialogs/cModalFrame.h"

#include "ui/dialogs/tests/DialogTestSupport.h"
#include "ui/input/cKeyEvent.h"
#include "ui/testing/RecordingPeers.h"

#include "core/cNativeApplicationBase.h"
#include "testing/MainLoopTestSupport.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace zemUITest {
namespace {

constexpr KeyType kTab = 70;

class cModalFrameTest : public testing::Test {
protected:
    // Nothing assigns owner, so these frames have none. The peer is made at once because peerOf
    // dereferences it.
    std::shared_ptr<cModalFrame> makeFrame(const char16_t* title) {
        auto frame = std::make_shared<cModalFrame>(title, owner);
        frame->ensurePeer();
        return frame;
    }
    static cRecordingModalFramePeer& peerOf(const cModalFrame& frame) {
        // The cast to a reference throws std::bad_cast if the peer is of another kind, so a wrong
        // setup fails at once instead of running without its body.
        return dynamic_cast<cRecordingModalFramePeer&>(*frame.getPeer());
    }
    // The loop of a frame runs the body, as the user would act while the
    // dialog is up.
    static void whileUp(const cModalFrame& frame, std::function<void()> body) {
        // The bodies capture test locals by reference, which works because they run inside
        // runModal, while those locals are still alive.
        peerOf(frame).loopBody = std::move(body);
    }
    static KeyEventAction type(cModalFrame& frame, KeyType key, const std::shared_ptr<cComponent>& source,
                               ModifierFlags modifiers = 0) {
        // Starts as not consumed, so a frame that leaves the action untouched reads as having
        // passed the key on. The source is the component from which a Tab search starts.
        KeyEventAction action = KeyNotConsumed;
        frame.keyPressed(cKeyEvent(KeyEventKind::Typed, 0, key, modifiers, false, source), action);
        return action;
    }

    // Declared before owner and therefore destroyed after it, so the peer scope still stands while
    // the fixture's window is released.
    cRecordingPeerScope peers;
    std::shared_ptr<cWindow> owner;
};

TEST_F(cModalFrameTest, RunModalAnswersHowTheFrameClosed) {
    struct sCase {
        const char* name;
        std::function<void(cModalFrame&)> close;
        zemCore::ExitStatus expected;
    };
    // The close box case expects 1 because that is the result a new frame starts with and
    // requestClose leaves it alone. cOKCancelModalFrame differs: it turns such a close into a
    // cancel.
    const sCase cases[] = {
        {"accept", [](cModalFrame& f) { f.accept(); }, 1},
        {"decline", [](cModalFrame& f) { f.decline(); }, 2},
        {"cancel", [](cModalFrame& f) { f.cancel(); }, 3},
        // The close box asks to close without touching the result.
        {"closeBox", [](cModalFrame& f) { f.requestClose(); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = makeFrame(u"Dialog");
        whileUp(*frame, [&] { c.close(*frame); });
        EXPECT_EQ(frame->runModal(), c.expected);
        EXPECT_FALSE(frame->isDisplayable());
    }
}

// A question asked from another thread that never reached the main thread
// (its message window went meanwhile) was not accepted.
TEST_F(cModalFrameTest, RunModalThatCouldNotReachTheMainThreadAnswersCancelled) {
    class cWindowGoneNativeApplication : public lumivorTesting::cTestNativeApplication {
    public:
        using cTestNativeApplication::cTestNativeApplication;
        // Takes no event at all, but reports failure just for one the caller waits on. The waiting
        // call from the other thread thus learns that it was not delivered.
        bool postEvent(std::shared_ptr<zemCore::cThreadBoundaryCallEvent>, bool wait) override { return !wait; }
    };
    auto frame = makeFrame(u"Dialog");
    zemCore::cNativeApplicationBase::setInstance(
        std::make_unique<cWindowGoneNativeApplication>(lumivorTesting::testArguments()));
    zemCore::ExitStatus result = 0;
    // Joining before the checks makes the plain result variable readable here without a lock. It
    // starts at 0, so the 3 expected below can only come from runModal.
    std::thread([&] { result = frame->runModal(); }).join();
    zemCore::cNativeApplicationBase::setInstance(nullptr);
    // Passing null takes the test's application away again; an instance must still be there
    // afterwards.
    ASSERT_NE(zemCore::cNativeApplicationBase::getInstance(), nullptr);
    EXPECT_EQ(result, 3);
    EXPECT_FALSE(frame->isDisplayable());
}

TEST_F(cModalFrameTest, VetoedCancelKeepsTheFrameUpWithItsResult) {
    auto frame = makeFrame(u"Dialog");
    bool keep = true;
    // The handler vetoes through its reference parameter. It reads keep by reference too, so the
    // loop body can lift the veto later and let the frame close.
    frame->closeRequestedWillChange.addHandler([&](bool& close) {
        if (keep) close = false;
    });
    whileUp(*frame, [&] {
        frame->cancel();
        EXPECT_TRUE(frame->isDisplayable());
        EXPECT_EQ(frame->getResult(), 3);
        keep = false;
        // This request sets no result of its own, so the 3 that runModal answers is the one the
        // refused cancel left behind.
        frame->requestClose();
    });
    EXPECT_EQ(frame->runModal(), 3);
}

TEST_F(cModalFrameTest, NestedLoopsEndWithTheirOwnCodes) {
    auto outer = makeFrame(u"Outer");
    auto inner = makeFrame(u"Inner");
    zemCore::ExitStatus innerResult = 0;
    zemCore::ExitStatus again = 0;
    whileUp(*inner, [&] {
        // Runs while the inner loop is already up. The call returns before decline is reached, so
        // the 2 checked below is the answer to a refused second loop, not the code of the decline
        // that follows.
        again = inner->runModal();
        inner->decline();
    });
    whileUp(*outer, [&] {
        // The inner loop runs to its end inside the outer one's body. Its decline must neither
        // close the outer frame nor change the outer result, which is still 1 after accept.
        innerResult = inner->runModal();
        EXPECT_TRUE(outer->isDisplayable());
        outer->accept();
    });
    EXPECT_EQ(outer->runModal(), 1);
    EXPECT_EQ(innerResult, 2);
    EXPECT_EQ(again, 2) << "a frame whose loop runs does not start a second one";
    EXPECT_EQ(std::count(peers.log().begin(), peers.log().end(), "Inner loop"), 1);
}

TEST_F(cModalFrameTest, ShowModalCallsTheCompletionWhenHidden) {
    auto frame = makeFrame(u"Dialog");
    std::vector<zemCore::ExitStatus> results;
    // Unlike runModal, showModal returns while the frame is still up. The completion runs during
    // the Escape key's handling, exactly once and with cancel's code. The key cancels the frame
    // and yet is left unconsumed, whereas cTextDialog consumes it.
    frame->showModal([&](zemCore::ExitStatus result) { results.push_back(result); });
    EXPECT_TRUE(frame->isDisplayable());
    EXPECT_TRUE(results.empty());
    // Escape cancels a plain frame.
    EXPECT_EQ(type(*frame, kEscape, frame), KeyNotConsumed);
    EXPECT_EQ(results, (std::vector<zemCore::ExitStatus>{3}));
}

TEST_F(cModalFrameTest, DisplayOptionsFireOncePerChange) {
    auto frame = makeFrame(u"Dialog");
    std::vector<std::pair<int, int>> changes;
    frame->displayOptionsChanged.addHandler([&](int now, int old) { changes.emplace_back(now, old); });
    frame->setDisplayOptions(1);
    // Setting the same value again must not fire, so the list holds one change, from 0 to 1.
    // Option 1 also takes away resizing.
    frame->setDisplayOptions(1);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_FALSE(frame->isResizable());
}

// Tab order a, b, c, d; enabled as the case says. Each case types Tab once
// from a source and expects the component that takes the focus.
struct sTabCase {
    const char* name;
    std::string enabled;  // one of "1"/"0" per component
    int source;           // index of the source; -1: the frame itself
    bool shift;
    int lastIndex;        // the shared index the previous Tab left
    int expected;         // index focused; -1: nothing, the event passes
};

class cModalFrameTabTest : public cModalFrameTest, public testing::WithParamInterface<sTabCase> {};

TEST_P(cModalFrameTabTest, StepsToTheNextEnabledComponent) {
    const auto& c = GetParam();
    auto frame = makeFrame(u"Dialog");
    std::vector<std::shared_ptr<cTestComponent>> components;
    for (size_t i = 0; i < c.enabled.size(); ++i) {
        auto component = std::make_shared<cTestComponent>(std::string(1, static_cast<char>('a' + i)));
        // The index size_t(-1) appends, so a component's place in the vector is also its place in
        // the tab order. Its one-letter name is what the log shows.
        frame->insertComponent(component, size_t(-1));
        frame->addToTabOrder(component, size_t(-1));
        components.push_back(component);
    }
    // A longer frame leaves the shared index where the case wants it.
    auto other = makeFrame(u"Other");
    std::vector<std::shared_ptr<cTestComponent>> others;
    // Makes at least two components, because index 0 is reached by stepping back from index 1.
    for (int i = 0; i <= std::max(c.lastIndex, 1); ++i) {
        others.push_back(std::make_shared<cTestComponent>("o"));
        other->insertComponent(others.back(), size_t(-1));
        other->addToTabOrder(others.back(), size_t(-1));
    }
    // The last index is shared between frames, so a Tab in this frame sets it for the one under
    // test. For a wanted 2, Tab from component 1 of three lands on 2; for 6, Tab from 5 of seven
    // lands on 6; for 0, Shift+Tab from 1 lands on 0.
    type(*other, kTab, others[static_cast<size_t>(c.lastIndex == 0 ? 1 : c.lastIndex - 1)],
         c.lastIndex == 0 ? ShiftModifier : 0);
    for (size_t i = 0; i < c.enabled.size(); ++i) components[i]->setEnabled(c.enabled[i] == '1');

    // Drops the focus request of the preparing Tab, since the log is compared as a whole below.
    peers.log().clear();
    const std::shared_ptr<cComponent> source =
        c.source < 0 ? std::static_pointer_cast<cComponent>(frame) : components[static_cast<size_t>(c.source)];
    const KeyEventAction action = type(*frame, kTab, source, c.shift ? ShiftModifier : 0);
    std::vector<std::string> expected;
    if (c.expected >= 0) expected.push_back(std::string(1, static_cast<char>('a' + c.expected)) + " requestFocus");
    // Compares the complete log, so a second focus request or any other recorded call fails the
    // case too.
    EXPECT_EQ(peers.log(), expected);
    EXPECT_EQ(action, c.expected >= 0 ? KeyConsumed : KeyNotConsumed);
}

// In skipsDisabled the search leaves 0, passes 1 and 2 and stops at 3. In
// shiftFromFirstToLastEnabled it wraps from 0 back to 3, finds that disabled and stops at 2. In
// sharedIndexPastTheEnd the index 6 does not fit four components, so 0 is taken. The search may
// come back to its own source, which still counts as handled.
INSTANTIATE_TEST_SUITE_P(
    Cases, cModalFrameTabTest,
    testing::Values(sTabCase{"forward", "1111", 0, false, 0, 1},
                    sTabCase{"skipsDisabled", "1001", 0, false, 0, 3},
                    sTabCase{"wrapsForward", "1111", 3, false, 0, 0},
                    sTabCase{"shiftFromFirstToLastEnabled", "1110", 0, true, 0, 2},
                    // Outside the tab order: the shared index, without a step.
                    sTabCase{"outsideUsesSharedIndex", "1111", -1, false, 2, 2},
                    // The shared index came from a longer tab order: the first.
                    sTabCase{"sharedIndexPastTheEnd", "1111", -1, false, 6, 0},
                    // Only the source is enabled: it keeps the focus.
                    sTabCase{"onlySourceEnabled", "0100", 1, false, 0, 1},
                    // Nothing enabled: the search ends and the event passes.
                    sTabCase{"allDisabled", "0000", 0, false, 0, -1},
                    sTabCase{"allDisabledBackward", "0000", 2, true, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(cModalFrameTest, OnlyTypedKeysAreHandled) {
    auto frame = makeFrame(u"Dialog");
    // Shown without a loop, so the test can go on and look at the frame. Escape would cancel it if
    // the kind of event were ignored, hiding it and changing the result from its starting 1 to 3.
    frame->setDisplayable(true);
    for (const auto kind : {KeyEventKind::Pressed, KeyEventKind::Released}) {
        KeyEventAction action = KeyNotConsumed;
        frame->keyPressed(cKeyEvent(kind, 0, kEscape, 0, false, frame), action);
    }
    EXPECT_TRUE(frame->isDisplayable());
    EXPECT_EQ(frame->getResult(), 1);
}

// Results 1 to 3 become the loop codes 0 to 2 and come back unchanged. The rest do not survive the
// round trip: 4 shares code 0 with accept and comes back as 1, and 7 becomes 255, which also comes
// back as 1.
TEST(cModalFrameCodesTest, LoopCodesMapBothWays) {
    const std::pair<zemCore::ExitStatus, int> toLoop[] = {{1, 0}, {2, 1}, {3, 2}, {4, 0}, {0, 255}, {7, 255}};
    for (const auto& [result, code] : toLoop) EXPECT_EQ(cModalFrame::loopCodeForResult(result), code) << result;
    const std::pair<int, zemCore::ExitStatus> fromLoop[] = {{0, 1}, {1, 2}, {2, 3}, {255, 1}, {-1, 1}};
    for (const auto& [code, result] : fromLoop) EXPECT_EQ(cModalFrame::resultForLoopCode(code), result) << code;
}

}  // namespace
}  // namespace zemUITest
