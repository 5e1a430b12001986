#include "platform/win32/installNativePeers.h"

#include "ui/cNativePeerFactory.h"
#include "ui/widgets/cButton.h"
#include "ui/windows/cApplicationAboutWindow.h"
#include "ui/windows/cMonitorDescriptor.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/gdi/gdi.h"
#include "host/gdi/snapshots.h"
#include "host/window/windowPos.h"
#include "platform/win32/tests/SnapshotFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using namespace zemUI;
using zemCore::cProgress;

struct sRgb {
    int red, green, blue;
};

sRgb colourAt(const host::sSnapshot& snapshot, int x, int y) {
    const std::uint8_t* pixel = &snapshot.pixels[static_cast<std::size_t>(y * snapshot.width + x) * 4];
    return {pixel[2], pixel[1], pixel[0]};
}

// The about window as the user sees it at 96 DPI: the double-size picture
// drawn at half scale fills the 500 × 388 window; a cancellable progress
// adds the bar and the Cancel button over it.
TEST(ApplicationAboutWindowSnapshotTest, ShowsThePictureAndTheProgressOverIt) {
    host::cHeadlessDisplay display{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 96}}};
    installNativePeers();
    cMonitorDescriptor::refreshMonitors();
    auto about = std::make_shared<cApplicationAboutWindow>(cString());
    about->ensurePeer();
    auto progress = std::make_shared<cProgress>();
    progress->setProgress(0.5f);
    progress->setCancellable(true);
    progress->setText(u"Loading the term database");
    about->setProgress(progress);
    about->setVisible(true);
    display.runUntilIdle();

    const host::HWND window = about->getNativeHandle();
    ASSERT_NE(window, nullptr);
    zemUITest::saveSnapshot(window, "aboutWindow");
    const auto snapshot = host::takeSnapshot(window);
    ASSERT_TRUE(snapshot);
    ASSERT_EQ(snapshot->width, 500);
    ASSERT_EQ(snapshot->height, 388);

    // Probes in the picture: the dark ground at the top left, the white
    // stem of the name's L, the coral cut through the figure's chest.
    const sRgb ground = colourAt(*snapshot, 6, 6);
    EXPECT_LT(ground.red + ground.green + ground.blue, 120);
    const sRgb name = colourAt(*snapshot, 32, 95);
    EXPECT_GT(name.red, 200);
    EXPECT_GT(name.blue, 200);
    const sRgb cut = colourAt(*snapshot, 400, 124);
    EXPECT_GT(cut.red, 200);
    EXPECT_LT(cut.blue, 160);

    // The bar's first half is filled from x 30; the button sits at 395.
    EXPECT_EQ(host::rgb(colourAt(*snapshot, 60, 300).red, colourAt(*snapshot, 60, 300).green,
                        colourAt(*snapshot, 60, 300).blue),
              host::getSysColor(host::COLOR_HIGHLIGHT));
    host::RECT button;
    ASSERT_TRUE(host::getWindowRect(about->getCancelButton()->getNativeHandle(), button));
    host::RECT frame;
    ASSERT_TRUE(host::getWindowRect(window, frame));
    EXPECT_EQ(button.left - frame.left, 395);
    EXPECT_EQ(button.top - frame.top, 289);

    about->setDisplayable(false);
    display.runUntilIdle();
    installNativePeerFactory(nullptr);
    cMonitorDescriptor::refreshMonitors();
}

}  // namespace
