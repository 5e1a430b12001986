#include "platform/win32/installNativePeers.h"

#include "ui/windows/cFrame.h"
#include "ui/cNativeHandleAccessor.h"
#include "ui/dialogs/cModalFrame.h"
#include "ui/dialogs/cOKCancelModalFrame.h"

#include "core/threads/cThreadBoundary.h"

#include "testing/MainLoopTestSupport.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace zemUI;

class cNativeModalFrameTest : public testing::Test {
protected:
    void SetUp() override {
        installNativePeers();
        owner = cFrame::create(u"Owner");
        frame = std::make_shared<cModalFrame>(u"Dialog", owner);
        owner->setBounds({0, 0, 300, 200});
        owner->setDisplayable(true);
        frame->setBounds({20, 20, 160, 100});
    }

    host::cHeadlessDisplay display;
    std::shared_ptr<cFrame> owner;
    std::shared_ptr<cModalFrame> frame;
};

// The native window follows the flag: the close box, a destroyed window and
// the frame's own close all end the nested loop with the frame's code.
TEST_F(cNativeModalFrameTest, CloseBoxEndsTheLoopAndGivesTheOwnerBack) {
    bool ownerEnabledWhileUp = true;
    frame->displayableChanged.addHandler([&](bool displayable) {
        if (!displayable) return;
        ownerEnabledWhileUp = owner->isEnabled();
        host::postMessage(frame->getNativeHandle(), host::WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(frame->runModal(), 1);
    EXPECT_FALSE(ownerEnabledWhileUp);
    EXPECT_TRUE(owner->isEnabled());
    EXPECT_EQ(frame->getNativeHandle(), nullptr);
}

TEST_F(cNativeModalFrameTest, FrameClosedWhileShownDoesNotWaitForever) {
    frame->displayableChanged.addHandler([&](bool displayable) {
        if (displayable) frame->decline();
    });
    EXPECT_EQ(frame->runModal(), 2);
    EXPECT_TRUE(owner->isEnabled());
}

TEST_F(cNativeModalFrameTest, RunModalFromAnotherThreadWaitsForTheMainThread) {
    zemCore::cThreadBoundary boundary;
    std::atomic<bool> shown{false};
    std::atomic<int> result{0};
    bool ownerEnabledWhileUp = true;
    frame->displayableChanged.addHandler([&](bool displayable) {
        if (displayable) shown = true;
    });
    std::thread worker([&] { result = frame->runModal(); });
    std::thread closer([&] {
        ASSERT_TRUE(lumivorTesting::waitUntil([&] { return shown.load(); }));
        boundary.post([&] {
            ownerEnabledWhileUp = owner->isEnabled();
            frame->cancel();
        });
    });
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
        return (style & host::WS_CAPTION) == host::WS_CAPTION;
    };
    EXPECT_TRUE(captioned());
    frame->setDisplayOptions(1);
    EXPECT_FALSE(captioned());
    frame->setDisplayable(false);
}

TEST_F(cNativeModalFrameTest, DisplayOptionsSwitchBetweenCaptionAndThinBorder) {
    frame->setDisplayOptions(1);
    frame->ensurePeer();
    frame->setDisplayable(true);
    const auto style = [&] {
        return static_cast<host::DWORD>(host::getWindowLongPtr(frame->getNativeHandle(), host::GWL_STYLE));
    };
    // Made borderless: no caption, no system menu, a thin border.
    EXPECT_EQ(style() & host::WS_CAPTION, host::WS_BORDER);
    EXPECT_EQ(style() & host::WS_SYSMENU, 0u);
    frame->setDisplayOptions(0);
    EXPECT_EQ(style() & host::WS_CAPTION, host::WS_CAPTION);
    EXPECT_NE(style() & host::WS_SYSMENU, 0u);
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
sHostLog hostLog;

host::LRESULT hostProcedure(host::HWND window, host::UINT message, host::WPARAM wParam, host::LPARAM lParam) {
    static const host::UINT disable = host::registerWindowMessage(u"ZEM_DisableWindow");
    static const host::UINT enable = host::registerWindowMessage(u"ZEM_EnableWindow");
    if (message == disable) return ++hostLog.disables == hostLog.answerAt ? 10 : 0;
    if (message == enable) {
        ++hostLog.enables;
        hostLog.enabledWhenToldEnabled = host::isWindowEnabled(window);
        return 0;
    }
    return host::defWindowProc(window, message, wParam, lParam);
}

class cHostWindowAccessor : public cNativeHandleAccessor {
public:
    explicit cHostWindowAccessor(host::HWND window) : mWindow(window) {}
    host::HWND getNativeHandle() const override { return mWindow; }

private:
    host::HWND mWindow;
};

TEST_F(cNativeModalFrameTest, HostedFrameAsksItsParentToDisableAndGivesItBack) {
    static const bool registered = [] {
        host::WNDCLASSEXW windowClass;
        windowClass.lpszClassName = u"cNativeModalFrameTestHost";
        windowClass.lpfnWndProc = &hostProcedure;
        return host::registerClassEx(windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
    struct sCase {
        int answerAt;
        int disablesSent;
    };
    // The parent that never answers 10 is asked ten times, no more.
    for (const auto& c : {sCase{1, 1}, sCase{3, 3}, sCase{0, 10}, sCase{11, 10}}) {
        SCOPED_TRACE(c.answerAt);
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
        EXPECT_FALSE(parentEnabledWhileUp);
        EXPECT_EQ(ownerWhileUp, parentWindow);
        EXPECT_TRUE(host::isWindowEnabled(parentWindow));
        EXPECT_EQ(hostLog.enables, 1);
        EXPECT_TRUE(hostLog.enabledWhenToldEnabled);
        EXPECT_TRUE(owner->isEnabled()) << "a hosted frame leaves the owner alone";
        EXPECT_EQ(hosted->getNativeHandle(), nullptr);
        host::destroyWindow(parentWindow);
    }
}

}  // namespace
