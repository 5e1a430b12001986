#include "platform/win32/NativePeers.h"

#include "ui/cFrame.h"
#include "ui/dialogs/cModalFrame.h"

#include "core/cThreadBoundary.h"

#include "testing/MainLoopTestSupport.h"

#include "platform/host/cHeadlessDisplay.h"
#include "platform/host/messages.h"
#include "platform/host/windows.h"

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

}  // namespace
