/*
 * Renders one frame of an overlay scene into an off-screen canvas and counts pixels of the fill
 * colour to check how far the progress bars are filled. The same objects are built once for each
 * theme: three loose bars at the top, then a window with a titled panel, then a window with a bare
 * panel. Control runs from global setup (theme, timer check) through building, drawing and copying
 * the frame into an image, to the counts and an optional PNG. The theme and the timer check are
 * process-wide, so the test puts them back at its end.
 */
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlProgressBar.h"
#include "ui/overlay/cOverlayControlProgressPanel.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayControlWindow.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/overlay/cOverlayController.h"
#include "ui/overlay/cProgressTimeEstimation.h"

#include "system/cConcreteProgress.h"
#include "system/cTimer.h"

#include "canvas/cGraphics2D.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/image/cPngStreamIO.h"

#include "io/cFileOutputStream.h"

#include "testing/MainLoopTestSupport.h"

#include "host/window/headless/cHeadlessDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using zemCore::cString;
using zemMath::Rectangle;
using zemUtilities::cConcreteProgress;

// The scene must fit in this size: the lower window reaches down to 232 + 76 = 308 and the windows
// reach right to 12 + 516 = 528.
constexpr int kGalleryWidth = 540;
constexpr int kGalleryHeight = 320;

std::shared_ptr<cConcreteProgress> galleryProgress(float value) {
    auto progress = std::make_shared<cConcreteProgress>(cString(), 1);
    progress->setProgress(value);
    return progress;
}

// Counts the pixels inside the bars' outline, on one row, that have the
// colour, as 0xRRGGBB.
int countInRow(const zemImaging::cImage& image, int y, std::uint32_t rgb) {
    // The bars run from x = 20 to 519, so 21 to 518 leaves out one outline pixel at either end and
    // gives 498 columns.
    int count = 0;
    for (int x = 21; x < 519; ++x) {
        // Steps by rowBytes, because a row may be longer than width * 4. The bytes are read in the
        // order blue, green, red, so the image has to be BGRA; alpha is ignored.
        const std::uint8_t* p = image.data() + static_cast<std::size_t>(y) * image.rowBytes() + x * 4;
        const std::uint32_t pixel = static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
        if (pixel == rgb) ++count;
    }
    return count;
}

// An overlay window with a titled progress panel at 42 % and a time
// estimate, one with a bare panel at 70 %, over bars at 0, 0.5 and 1, in the light and the dark Windows
// theme: drawn as a user sees them, and saved as "overlay-progress-light.png"
// and "overlay-progress-dark.png" in the folder LUMIVOR_SNAPSHOTS names.
class OverlayProgressGalleryTest : public testing::TestWithParam<bool> {};

TEST_P(OverlayProgressGalleryTest, ProgressWindowAndBars) {
    const bool light = GetParam();
    // Declared first and so destroyed last: the controller and the themes below go away while the
    // display still exists.
    host::cHeadlessDisplay display;
    zemUI::cOverlayControlWindowsTheme lightTheme;
    zemUI::cOverlayControlWindowsDarkTheme darkTheme;
    zemUI::cOverlayControlTheme* const savedTheme = zemUI::getCurrentTheme();
    // The cast gives both arms of the conditional the base pointer type. The current theme is a
    // plain pointer to a local object, which is why it has to be replaced before the test returns.
    zemUI::setCurrentTheme(light ? static_cast<zemUI::cOverlayControlTheme*>(&lightTheme) : &darkTheme);
    zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
    auto controller = std::make_shared<zemUI::cOverlayController>();
    // The clock does not move between attaching the windows and rendering, so a fade would have no
    // time to finish.
    controller->setFadeLayers(false);
    controller->setViewport({0, 0, kGalleryWidth, kGalleryHeight});

    auto bars = std::make_shared<zemUI::cOverlayControlContainer>(Rectangle<int>(0, 0, kGalleryWidth, kGalleryHeight));
    const float values[] = {0.0f, 0.5f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        auto bar = zemUI::makeProgressBar();
        bar->setBounds({20, 10 + 24 * i, 500, 16});
        bar->setProgress(galleryProgress(values[i]));
        bars->insertControl(bar, zemUI::cOverlayControlContainer::kAppend);
    }
    controller->addControl(bars, static_cast<std::size_t>(-1));

    auto source = std::make_shared<cConcreteProgress>(cString("Downloading the head and neck"), 1);
    source->setRunning(true);
    auto estimation = std::make_shared<zemUI::cProgressTimeEstimation>(source, 48000000, false);
    // Updated while the source is still at 0, before the clock moves on by 90 s and the progress
    // jumps to 0.42, so that there is elapsed time and progress to estimate from.
    estimation->update();
    display.clock().advance(std::chrono::seconds(90));
    source->setProgress(0.42f);

    auto window = std::make_shared<zemUI::cOverlayControlWindow>(Rectangle<int>(0, 0, 516, 116), controller);
    auto panel = std::make_shared<zemUI::cOverlayControlProgressPanel>(Rectangle<int>(8, 8, 500, 100));
    panel->setOptions(zemUI::cOverlayControlProgressPanel::kShowsTitle |
                      zemUI::cOverlayControlProgressPanel::kShowsPercentage);
    panel->setTitle(cString("Opening the atlas"));
    panel->setProgress(estimation);
    window->insertControl(panel, zemUI::cOverlayControlContainer::kAppend);
    window->attachToController();
    // With the panel's offset of 8 the panel starts at x = 12 + 8 = 20, in line with the loose
    // bars.
    window->setBounds({12, 100, 516, 116});

    auto bare = std::make_shared<cConcreteProgress>(cString("Reading the slices"), 1);
    bare->setProgress(0.7f);
    auto bareWindow = std::make_shared<zemUI::cOverlayControlWindow>(Rectangle<int>(0, 0, 516, 76), controller);
    auto barePanel = std::make_shared<zemUI::cOverlayControlProgressPanel>(Rectangle<int>(8, 8, 500, 60));
    barePanel->setOptions(0);
    barePanel->setProgress(bare);
    bareWindow->insertControl(barePanel, zemUI::cOverlayControlContainer::kAppend);
    bareWindow->attachToController();
    // The panel's top is at 232 + 8 = 240 and its left edge at 20, so countInRow's columns fit its
    // bar too. Row 250 is ten pixels below that top, and 0.7 of 498 columns gives about 349.
    bareWindow->setBounds({12, 232, 516, 76});

    const auto& canvas = controller->getRenderer()->getGraphics();
    canvas->beginDraw({0, 0, kGalleryWidth, kGalleryHeight});
    controller->render({0.2f, 0.2f, 0.2f, 1.0f});
    canvas->endDraw();
    zemImaging::cImage image(zemImaging::RowOrder::TopDown, {kGalleryWidth, kGalleryHeight},
                             zemImaging::PixelFormat::BGRA, 0);
    canvas->copyOffscreenOutputToImage(image);

    // Taken from the theme in use, so the same counts hold for light and dark.
    const zemMath::Color4<float> fill = bars->getThemeColor(41);
    // Rounds to the nearest byte, 0.5 giving 128. countInRow compares exactly, so a channel that
    // is off by one would make the counts drop to 0.
    const auto channel = [](float value) { return static_cast<std::uint32_t>(value * 255.0f + 0.5f); };
    const std::uint32_t fillPixel = channel(fill.red) << 16 | channel(fill.green) << 8 | channel(fill.blue);
    // Through the middle of each bar: none, about half and all of 498.
    const int filled[] = {countInRow(image, 18, fillPixel), countInRow(image, 42, fillPixel),
                          countInRow(image, 66, fillPixel)};
    // These are EXPECTs, so a failure still reaches the picture and the cleanup below.
    EXPECT_EQ(filled[0], 0);
    EXPECT_NEAR(filled[1], 249, 3);
    EXPECT_NEAR(filled[2], 498, 3);
    // The bare panel's bar sits at its top, with no title above it.
    EXPECT_NEAR(countInRow(image, 250, fillPixel), 349, 3);

    if (const char* folder = std::getenv("LUMIVOR_SNAPSHOTS")) {
        zemIO::cFileOutputStream out(
            cString(std::string(folder) + (light ? "/overlay-progress-light.png" : "/overlay-progress-dark.png")),
            false);
        zemImaging::cPngStreamIO().writeImage(image, out, 0);
    }

    // Work that detaching leaves in the queue gets 20 ms of clock time and is handled here, while
    // the controller, the themes and the display still exist.
    window->detachFromController();
    bareWindow->detachFromController();
    display.clock().advance(std::chrono::milliseconds(20));
    lumivorTesting::handlePendingMessages();
    zemUtilities::cTimer::setUIApplicationCheck(nullptr);
    zemUI::setCurrentTheme(savedTheme);
}

// Bool() yields false and true, so the instances are named Dark and Light.
INSTANTIATE_TEST_SUITE_P(Themes, OverlayProgressGalleryTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Light" : "Dark"; });

}  // namespace
