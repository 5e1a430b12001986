/*
 * Tests modal frames together with their native windows on a headless display. A frame runs either
 * through runModal, which blocks in a nested message loop and returns the result, or through
 * showModal, which returns at once and reports through a callback. In both cases the owner is
 * disabled while the frame is up and enabled again when it closes, whichever way that happens. The
 * remaining tests cover window styles, the default button, the first focus, and frames hosted by a
 * foreign native window, which is asked by registered messages to disable and enable itself.
 */
#include "platform/win32/dialogs/cNativeModalFrame.h"
#include "platform/win32/installNativePeers.h"

#include "ui/windows/cFrame.h"
#include "ui/cNativeHandleAccessor.h"
#include "ui/dialogs/cModalFrame.h"
#include "ui/dialogs/cOKCancelModalFrame.h"
#include "ui/input/cKeyEvent.h"
#include "ui/widgets/cButton.h"

#include "core/threads/cThreadBoundary.h"

#include "testing/MainLoopTestSupport.h"

#include "host/window/icons.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <utility>

namespace {

using namespace zemUI;

class cNativeModalFrameTest : public testing::Test {
protected:
    void SetUp() override {
        installNativePeers();
        owner = cFrame::create(u"Owner");
        // The frame is only built here; each test chooses when its native window is made and how
        // it is shown.
        frame = std::make_shared<cModalFrame>(u"Dialog", owner);
        owner->setBounds({0, 0, 300, 200});
        owner->setDisplayable(true);
        frame->setBounds({20, 20, 160, 100});
    }

    // First member, so it outlives the owner and the frame, whose native windows live on it.
    host::cHeadlessDisplay display;
    std::shared_ptr<cFrame> owner;
    std::shared_ptr<cModalFrame> frame;
};

// The native window follows the flag: the close box, a destroyed window and
// the frame's own close all end the nested loop with the frame's code.
TEST_F(cNativeModalFrameTest, CloseBoxEndsTheLoopAndGivesTheOwnerBack) {
    // Starts as true, so the test also fails when the handler never runs.
    bool ownerEnabledWhileUp = true;
    frame->displayableChanged.addHandler([&](bool displayable) {
        if (!displayable) return;
        ownerEnabledWhileUp = owner->isEnabled();
        // Posted, not sent: the handler runs while the frame is still being shown, and the message
        // waits until the loop picks it up.
        host::postMessage(frame->getNativeHandle(), host::WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(frame->runModal(), 1);
    EXPECT_FALSE(ownerEnabledWhileUp);
    EXPECT_TRUE(owner->isEnabled());
    EXPECT_EQ(frame->getNativeHandle(), nullptr);
}

TEST_F(cNativeModalFrameTest, FrameClosedWhileShownDoesNotWaitForever) {
    // The frame closes inside its own show notification, with no message posted to wake a loop.
    // runModal has to notice that and return the code of decline, 2.
    frame->displayableChanged.addHandler([&](bool displayable) {
        if (displayable) frame->decline();
    });
    EXPECT_EQ(frame->runModal(), 2);
    EXPECT_TRUE(owner->isEnabled());
}

TEST_F(cNativeModalFrameTest, RunModalFromAnotherThreadWaitsForTheMainThread) {
    zemCore::cThreadBoundary boundary;
    // Both are atomic because they cross threads: shown is polled by the closer thread and result
    // by the main thread while the worker writes it.
    std::atomic<bool> shown{false};
    std::atomic<int> result{0};
    bool ownerEnabledWhileUp = true;
    frame->displayableChanged.addHandler([&](bool displayable) {
        if (displayable) shown = true;
    });
    std::thread worker([&] { result = frame->runModal(); });
    std::thread closer([&] {
        ASSERT_TRUE(lumivorTesting::waitUntil([&] { return shown.load(); }));
        // The closer does not touch the frame or its owner itself; it posts the work, which runs
        // when the main thread pumps its messages.
        boundary.post([&] {
            ownerEnabledWhileUp = owner->isEnabled();
            frame->cancel();
        });
    });
    // 0 stands for "not returned yet", which works because the codes runModal gives here are not
    // 0. The main thread has to keep pumping, since the worker's runModal depends on it; joining
    // the worker first would block both.
    EXPECT_TRUE(lumivorTesting::pumpUntil([&] { return result.load() != 0; }));
    closer.join();
    worker.join();
    EXPECT_EQ(result.load(), 3);
    EXPECT_FALSE(ownerEnabledWhileUp);
    EXPECT_TRUE(owner->isEnabled());
}

TEST_F(cNativeModalFrameTest, DisplayOptionOneRemovesTheCaptionAtOnce) {
    frame->ensurePeer();
    frame->setDisplayable(true);
    const auto captioned = [&] {
        const auto style = static_cast<host::DWORD>(host::getWindowLongPtr(frame->getNativeHandle(), host::GWL_STYLE));
        // WS_CAPTION consists of two bits, one of them WS_BORDER. The whole mask is compared, as a
        // test for non-zero would also accept a window with only a thin border.
        return (style & host::WS_CAPTION) == host::WS_CAPTION;
    };
    EXPECT_TRUE(captioned());
    frame->setDisplayOptions(1);
    EXPECT_FALSE(captioned());
    frame->setDisplayable(false);
}

TEST_F(cNativeModalFrameTest, DisplayOptionsSwitchBetweenCaptionAndThinBorder) {
    // Set before the native window exists, so this covers creation with the option; the switch
    // back to 0 further down covers the change on a window already shown.
    frame->setDisplayOptions(1);
    frame->ensurePeer();
    frame->setDisplayable(true);
    const auto style = [&] {
        return static_cast<host::DWORD>(host::getWindowLongPtr(frame->getNativeHandle(), host::GWL_STYLE));
    };
    // Made borderless: a popup with a thin border, no caption; its system
    // menu shows nowhere without one.
    const host::DWORD stateBits = host::WS_VISIBLE | host::WS_DISABLED;
    EXPECT_EQ(style() & host::WS_CAPTION, host::WS_BORDER);
    EXPECT_EQ(style() & ~stateBits, 0x84880000u);
    frame->setDisplayOptions(0);
    EXPECT_EQ(style() & host::WS_CAPTION, host::WS_CAPTION);
    // Differs from the borderless value by 0x00400000, the second bit of WS_CAPTION; everything
    // else in the style stays the same.
    EXPECT_EQ(style() & ~stateBits, 0x84C80000u);
    EXPECT_EQ(host::getClassName(frame->getNativeHandle()), u"ZEM_cModalFrame");
    // The program's icon, without a small one.
    EXPECT_EQ(host::getClassLongPtr(frame->getNativeHandle(), host::GCLP_HICON),
              reinterpret_cast<std::uintptr_t>(host::loadIcon(101)));
    // Icons are read from the window class, not from the single window, so they hold for each
    // window of that class.
    EXPECT_EQ(host::getClassLongPtr(frame->getNativeHandle(), host::GCLP_HICONSM), 0u);
    EXPECT_EQ(static_cast<host::DWORD>(host::getWindowLongPtr(frame->getNativeHandle(), host::GWL_EXSTYLE)),
              0x10004u);
    frame->setDisplayable(false);
}

// A modal frame whose result the test chooses before it closes.
class cResultFrame : public cModalFrame {
public:
    using cModalFrame::cModalFrame;
    using cModalFrame::setResult;
};

// The result goes through the loop's end code and back: the codes of 4 and
// of results outside the table both come back as 1.
TEST_F(cNativeModalFrameTest, TheResultTravelsThroughTheLoop) {
    const std::pair<zemCore::ExitStatus, zemCore::ExitStatus> cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 1}, {7, 1}};
    for (const auto& [chosen, answer] : cases) {
        // A plain copy, because a lambda cannot capture a structured binding in C++17.
        const zemCore::ExitStatus result = chosen;
        SCOPED_TRACE(result);
        auto dialog = std::make_shared<cResultFrame>(u"Dialog", owner);
        dialog->setBounds({20, 20, 160, 100});
        // The inner dialog is a raw pointer; a shared one stored in the frame's own signal would
        // form a cycle and the frame would never be freed.
        dialog->displayableChanged.addHandler([&, dialog = dialog.get()](bool displayable) {
            if (!displayable) return;
            // Set before the close is posted. The close keeps it: 2 comes back as 2, not as the 1
            // that the close box gives on an untouched frame.
            dialog->setResult(result);
            host::postMessage(dialog->getNativeHandle(), host::WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(dialog->runModal(), answer);
        EXPECT_TRUE(owner->isEnabled());
    }
}

TEST_F(cNativeModalFrameTest, AFrameShownWithoutALoopPostsNoQuit) {
    std::optional<zemCore::ExitStatus> answer;
    // Returns while the frame is still up, so nothing waits in a loop and the result can only
    // arrive through the callback.
    frame->showModal([&](zemCore::ExitStatus result) { answer = result; });
    display.runUntilIdle();
    ASSERT_TRUE(frame->isDisplayable());
    frame->decline();
    // The optional tells a callback that never ran from one that brought a wrong code. No messages
    // are pumped in between, so decline has to report before it returns.
    EXPECT_EQ(answer, std::optional<zemCore::ExitStatus>(2));
    // Empties the queue. A quit message left here would end the next loop to run, although this
    // frame never had one of its own.
    host::MSG message;
    while (host::peekMessage(message, host::PM_REMOVE)) EXPECT_NE(message.message, host::WM_QUIT);
    EXPECT_TRUE(owner->isEnabled());
}

// Hidden while its loop runs, the frame ends the loop and gives the owner
// back, also when it refuses the close its hiding asks for first.
TEST_F(cNativeModalFrameTest, HidingTheFrameEndsItsLoop) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        auto dialog = std::make_shared<cModalFrame>(u"Dialog", owner);
        dialog->setBounds({20, 20, 160, 100});
        bool closeAsked = false;
        // The flag comes by reference, and a handler refuses the close by clearing it.
        dialog->closeRequestedWillChange.addHandler([&](bool& closing) {
            closeAsked = true;
            if (refused) closing = false;
        });
        zemCore::cThreadBoundary boundary;
        dialog->displayableChanged.addHandler([&, dialog = dialog.get()](bool displayable) {
            // Posted so that the frame is hidden from inside the running loop and not while it is
            // still being shown.
            if (displayable) boundary.post([dialog] { dialog->setDisplayable(false); });
        });
        // The answer is 1 in both rounds: hiding asks for the close, but a refusal does not keep
        // the loop alive.
        EXPECT_EQ(dialog->runModal(), 1);
        EXPECT_TRUE(closeAsked);
        EXPECT_TRUE(owner->isEnabled());
        EXPECT_EQ(dialog->getNativeHandle(), nullptr);
    }
}

TEST_F(cNativeModalFrameTest, ARefusedCloseLeavesTheOwnerDisabled) {
    bool refuse = true;
    frame->closeRequestedWillChange.addHandler([&](bool& closing) {
        if (refuse) closing = false;
    });
    frame->showModal({});
    display.runUntilIdle();
    // True although the frame refuses, so this return value does not say whether the window
    // closed; the checks below do.
    ASSERT_TRUE(display.requestClose(frame->getNativeHandle()));
    display.runUntilIdle();
    EXPECT_TRUE(frame->isDisplayable());
    EXPECT_NE(frame->getNativeHandle(), nullptr);
    EXPECT_FALSE(owner->isEnabled());
    // The handler captured refuse by reference, so the same handler now lets the second close
    // through.
    refuse = false;
    ASSERT_TRUE(display.requestClose(frame->getNativeHandle()));
    display.runUntilIdle();
    EXPECT_FALSE(frame->isDisplayable());
    EXPECT_TRUE(owner->isEnabled());
}

// The activation key (Enter) presses the default button only while that is
// enabled, and then takes the key.
TEST_F(cNativeModalFrameTest, TheActivationKeyPressesAnEnabledDefaultButton) {
    auto button = std::make_shared<cButton>(u"OK");
    button->setBounds({10, 10, 60, 24});
    frame->insertComponent(button, cContainer::kAppend);
    frame->setDefaultButton(button);
    int presses = 0;
    button->actionPerformed.addHandler([&] { ++presses; });
    frame->showModal({});
    display.runUntilIdle();
    // The disabled round comes first, so presses must still be 0 there and become 1 only in the
    // enabled round.
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        button->setEnabled(enabled);
        KeyEventAction action = KeyNotConsumed;
        frame->keyEvent.fire(cKeyEvent(KeyEventKind::Pressed, 0x0D, 25, 0, false, frame), action);
        EXPECT_EQ(presses, enabled ? 1 : 0);
        EXPECT_EQ(action, enabled ? KeyConsumed : KeyNotConsumed);
    }
    KeyEventAction action = KeyNotConsumed;
    // The button is still enabled from the last round, so the key is the only difference from the
    // press that worked.
    frame->keyEvent.fire(cKeyEvent(KeyEventKind::Pressed, 0x20, 32, 0, false, frame), action);
    EXPECT_EQ(presses, 1) << "other keys are left alone";
    frame->setDisplayable(false);
}

// A host window standing for a native window of another part of the
// program that hosts a frame: it counts the registered disable and enable
// messages and answers the disable message with 10 from the answerAt-th
// one on (never for 0).
struct sHostLog {
    int answerAt = 0;
    int disables = 0;
    int enables = 0;
    bool enabledWhenToldEnabled = false;
};
// Global because a window procedure is a plain function and cannot capture the log. Each case
// resets it.
sHostLog hostLog;

host::LRESULT hostProcedure(host::HWND window, host::UINT message, host::WPARAM wParam, host::LPARAM lParam) {
    // Registering the same name gives the same message number throughout the session. That is how
    // both sides agree on a message without sharing a constant, so the two names must match those
    // the frame's side uses.
    static const host::UINT disable = host::registerWindowMessage(u"ZEM_DisableWindow");
    static const host::UINT enable = host::registerWindowMessage(u"ZEM_EnableWindow");
    // Counts first and compares afterwards: with answerAt 3 the third message gets 10, and with 0
    // none does, as the count is already 1 at the first comparison.
    if (message == disable) return ++hostLog.disables == hostLog.answerAt ? 10 : 0;
    if (message == enable) {
        ++hostLog.enables;
        // Records the state at the moment of the message, which shows whether the window was
        // enabled before it was told.
        hostLog.enabledWhenToldEnabled = host::isWindowEnabled(window);
        return 0;
    }
    return host::defWindowProc(window, message, wParam, lParam);
}

// Lends out a window handle without owning it; whoever made the window destroys it.
class cHostWindowAccessor : public cNativeHandleAccessor {
public:
    explicit cHostWindowAccessor(host::HWND window) : mWindow(window) {}
    host::HWND getNativeHandle() const override { return mWindow; }

private:
    host::HWND mWindow;
};

// The first of the tab order takes the focus once the window shows, unless
// the frame gave it to one of its controls itself meanwhile.
TEST_F(cNativeModalFrameTest, TheFirstFocusWaitsForTheWindowAndLeavesAFocusTheFrameGave) {
    for (const bool focusOnActivation : {false, true}) {
        SCOPED_TRACE(focusOnActivation);
        auto dialog = std::make_shared<cModalFrame>(u"Dialog", owner);
        dialog->setBounds({20, 20, 200, 100});
        auto first = std::make_shared<cButton>(u"First");
        auto second = std::make_shared<cButton>(u"Second");
        first->setBounds({10, 10, 80, 24});
        second->setBounds({100, 10, 80, 24});
        dialog->insertComponent(first, cContainer::kAppend);
        dialog->insertComponent(second, cContainer::kAppend);
        dialog->addToTabOrder(first, cContainer::kAppend);
        dialog->addToTabOrder(second, cContainer::kAppend);
        // Asks for the focus as soon as the frame becomes active, which is where the automatic
        // first focus could overwrite it.
        dialog->activeChanged.addHandler([&](bool active) {
            if (active && focusOnActivation) second->requestFocus();
        });
        dialog->showModal({});
        display.runUntilIdle();
        EXPECT_EQ(host::getFocus(), (focusOnActivation ? second : first)->getNativeHandle());
        dialog->setDisplayable(false);
        // Handles what the hiding left in the queue while the buttons captured by reference still
        // exist.
        display.runUntilIdle();
    }
}

// The owner handle: the accessor's window while the accessor lives, else
// the owner window's (none here: no owner and no application main window).
TEST_F(cNativeModalFrameTest, TheOwnerHandleIsTheAccessorsWhileItLivesElseTheOwnersWindow) {
    frame->ensurePeer();
    const auto ownerHandle = [](cModalFrame& dialog) {
        // The cast to a reference throws if the peer is of another type, so the test fails there
        // instead of reading through a null pointer.
        return dynamic_cast<cNativeModalFrame&>(*dialog.getPeer()).getOwnerWindowHandle();
    };
    EXPECT_EQ(ownerHandle(*frame), owner->getNativeHandle());
    const host::HWND paneWindow = owner->getNativeHandle();
    auto accessor = std::make_shared<cHostWindowAccessor>(paneWindow);
    // The cast to the accessor type selects the constructor for hosted frames; this frame has no
    // owner window.
    auto hosted = std::make_shared<cModalFrame>(u"Hosted", std::shared_ptr<cNativeHandleAccessor>(accessor));
    hosted->ensurePeer();
    EXPECT_EQ(ownerHandle(*hosted), paneWindow);
    // Drops the test's only reference. The handle turning null shows that the frame does not keep
    // the accessor alive.
    accessor.reset();
    EXPECT_EQ(ownerHandle(*hosted), nullptr);
}

TEST_F(cNativeModalFrameTest, HostedFrameAsksItsParentToDisableAndGivesItBack) {
    // A static, so the class is registered once per process; registering the same name again would
    // fail.
    static const bool registered = [] {
        host::WNDCLASSEXW windowClass;
        windowClass.lpszClassName = u"cNativeModalFrameTestHost";
        windowClass.lpfnWndProc = &hostProcedure;
        return host::registerClassEx(windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
    // Asking stops at the first 10: answerAt 3 means three messages. With 11 the answer would come
    // one message after the limit, so the count stays at ten, just as for a parent that never
    // answers.
    struct sCase {
        int answerAt;
        int disablesSent;
    };
    // The parent that never answers 10 is asked ten times, no more.
    for (const auto& c : {sCase{1, 1}, sCase{3, 3}, sCase{0, 10}, sCase{11, 10}}) {
        SCOPED_TRACE(c.answerAt);
        // Sets answerAt and puts the counters and the flag back to zero, so no case sees the
        // messages of the one before.
        hostLog = sHostLog{c.answerAt};
        const host::HWND parentWindow = host::createWindowEx(0, u"cNativeModalFrameTestHost", u"",
                                                              host::WS_POPUP | host::WS_VISIBLE, 0, 0, 64, 64,
                                                              nullptr, 0, nullptr);
        ASSERT_NE(parentWindow, nullptr);
        auto parent = std::make_shared<cHostWindowAccessor>(parentWindow);
        auto hosted = std::make_shared<cOKCancelModalFrame>(u"Hosted", std::shared_ptr<cNativeHandleAccessor>(parent));
        hosted->setBounds({10, 10, 200, 120});
        bool parentEnabledWhileUp = true;
        host::HWND ownerWhileUp = nullptr;
        hosted->displayableChanged.addHandler([&](bool displayable) {
            if (!displayable) return;
            parentEnabledWhileUp = host::isWindowEnabled(parentWindow);
            ownerWhileUp = host::getWindow(hosted->getNativeHandle(), host::GW_OWNER);
            host::postMessage(hosted->getNativeHandle(), host::WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(hosted->runModal(), 3) << "the close box cancels an OK/Cancel frame";
        EXPECT_EQ(hostLog.disables, c.disablesSent);
        // Holds in the cases without a 10 as well: the parent ends up disabled whatever it
        // answers.
        EXPECT_FALSE(parentEnabledWhileUp);
        EXPECT_EQ(ownerWhileUp, parentWindow);
        EXPECT_TRUE(host::isWindowEnabled(parentWindow));
        // One enable message, however many disable messages were sent.
        EXPECT_EQ(hostLog.enables, 1);
        EXPECT_TRUE(hostLog.enabledWhenToldEnabled);
        EXPECT_TRUE(owner->isEnabled()) << "a hosted frame leaves the owner alone";
        EXPECT_EQ(hosted->getNativeHandle(), nullptr);
        // Done by the test because the accessor owns nothing, and only after runModal has returned
        // and used the parent for the last time.
        host::destroyWindow(parentWindow);
    }
}

}  // namespace
