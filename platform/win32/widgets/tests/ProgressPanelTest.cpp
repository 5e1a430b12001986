#include "platform/win32/installNativePeers.h"
#include "platform/win32/cWIN32Component.h"

#include "ui/testing/RecordingPeers.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cProgressBar.h"
#include "ui/widgets/cProgressPanel.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/focus.h"
#include "host/gdi/gdi.h"
#include "host/gdi/snapshots.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"
#include "platform/win32/tests/HostWindowFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using namespace zemUI;
using zemCore::cProgress;
using zemUITest::cTestContainer;

// A progress panel filling a root of 520 × 180 pixels at 96 DPI under a
// plain host top-level: the smallest size it needs with its Cancel strip.
TEST(ProgressPanelTest, ShowsTheBarBelowTheStatusAndCancelAtTheBottomRight) {
    installNativePeers();
    host::cHeadlessDisplay display{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 96}}};
    const host::HWND top = zemUITest::makeHostTopLevel(u"ProgressPanelTestHost", 0, 0, 520, 180);
    ASSERT_NE(top, nullptr);
    auto root = std::make_shared<cTestContainer>("root", true);
    zemUITest::hostRoot(*root, top);
    root->setBounds({0, 0, 520, 180});

    auto panel = std::make_shared<cProgressPanel>();
    auto progress = std::make_shared<cProgress>();
    progress->setProgress(0.5f);
    progress->setCancellable(true);
    progress->setText(u"Reading");
    panel->setProgress(progress);
    root->insertComponent(panel, 0);
    root->setDisplayable(true);
    display.runUntilIdle();

    zemUITest::saveSnapshot(top, "progressPanel");
    const auto snapshot = host::takeSnapshot(top);
    ASSERT_TRUE(snapshot);
    auto colourAt = [&](int x, int y) { return zemUITest::pixelAt(*snapshot, x, y); };
    // The bar lies 30 below the content's top (30): x 30 to 480, y 60 to 84,
    // its first half filled.
    EXPECT_EQ(colourAt(100, 72), host::getSysColor(host::COLOR_HIGHLIGHT));
    EXPECT_EQ(colourAt(400, 72), host::getSysColor(host::COLOR_BTNFACE));
    progress->setProgress(1.0f);
    const auto full = host::takeSnapshot(top);
    ASSERT_TRUE(full);
    EXPECT_EQ(zemUITest::pixelAt(*full, 400, 72), host::getSysColor(host::COLOR_HIGHLIGHT));

    // The button's window: 75 × 23 at the bottom right, inside the insets.
    host::RECT button;
    ASSERT_TRUE(host::getWindowRect(panel->getCancelButton()->getNativeHandle(), button));
    EXPECT_EQ(button.left, 415);
    EXPECT_EQ(button.top, 141);
    EXPECT_EQ(button.right - button.left, 75);
    EXPECT_EQ(button.bottom - button.top, 23);
    EXPECT_TRUE(host::isWindowEnabled(panel->getCancelButton()->getNativeHandle()));

    zemUITest::closeHostRoot(*root, top, display);
}

}  // namespace
