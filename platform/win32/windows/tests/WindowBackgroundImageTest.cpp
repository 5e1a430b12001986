// A window's background image, drawn over the background colour at the
// size each resize policy gives it in a 64 × 64 client area, and gone again
// when the image is.

#include "platform/win32/installNativePeers.h"
#include "platform/win32/tests/SnapshotFolder.h"

#include "ui/cNativePeerFactory.h"
#include "ui/windows/cAboutWindow.h"
#include "ui/windows/cMonitorDescriptor.h"

#include "canvas/image/cImage.h"

#include "host/gdi/snapshots.h"
#include "host/window/headless/cHeadlessDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;

struct sPaintedColour {
    int red, green, blue;
    bool operator==(const sPaintedColour&) const = default;
};

sPaintedColour paintedColourAt(const host::sSnapshot& snapshot, int x, int y) {
    const std::uint8_t* pixel = &snapshot.pixels[static_cast<std::size_t>(y * snapshot.width + x) * 4];
    return {pixel[2], pixel[1], pixel[0]};
}

// 32 × 16, top-down BGRA: a red left half and a blue right half.
std::shared_ptr<zemImaging::cImage> halvesImage() {
    std::vector<std::uint8_t> pixels(32 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            std::uint8_t* pixel = &pixels[static_cast<std::size_t>(y * 32 + x) * 4];
            pixel[0] = x < 16 ? 0 : 255;
            pixel[1] = 0;
            pixel[2] = x < 16 ? 255 : 0;
            pixel[3] = 255;
        }
    return std::make_shared<zemImaging::cImage>(zemMath::Dimension2<unsigned>{32, 16}, zemImaging::PixelFormat::BGRA,
                                                zemImaging::componentType8Bit, pixels.data());
}

TEST(WindowBackgroundImageTest, EachPolicyDrawsTheImageAtItsSizeOverTheBackground) {
    host::cHeadlessDisplay display({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 96}});
    installNativePeers();
    cMonitorDescriptor::refreshMonitors();
    // A borderless window: its client area is the whole 64 × 64.
    auto window = std::make_shared<cAboutWindow>();
    window->ensurePeer();
    window->setBounds({0, 0, 64, 64});
    window->setDisplayable(true);
    const host::HWND handle = window->getNativeHandle();
    ASSERT_NE(handle, nullptr);
    display.runUntilIdle();
    const auto plain = host::takeSnapshot(handle);
    ASSERT_TRUE(plain);
    const sPaintedColour background = paintedColourAt(*plain, 1, 1);
    window->setBackgroundImage(halvesImage());

    const sPaintedColour red{255, 0, 0}, blue{0, 0, 255};
    ASSERT_NE(background, red);
    struct sCase {
        ResizePolicy policy;
        const char* name;
        int width, height;  // the drawn size
    };
    for (const sCase& c : {sCase{ResizePolicy::Stretch, "Stretch", 64, 64}, sCase{ResizePolicy::FitWidth, "FitWidth", 64, 32},
                           sCase{ResizePolicy::FitHeight, "FitHeight", 128, 64},
                           sCase{ResizePolicy::FitInside, "FitInside", 64, 32},
                           sCase{ResizePolicy::Original, "Original", 32, 16}}) {
        SCOPED_TRACE(c.name);
        window->setBackgroundPolicy(c.policy);
        display.runUntilIdle();
        zemUITest::saveSnapshot(handle, std::string("backgroundImage") + c.name);
        const auto snapshot = host::takeSnapshot(handle);
        ASSERT_TRUE(snapshot);
        ASSERT_EQ(snapshot->width, 64);
        ASSERT_EQ(snapshot->height, 64);
        // The left half red from the corner, the right half blue where it
        // shows, the background beyond the drawn size.
        EXPECT_EQ(paintedColourAt(*snapshot, 1, 1), red);
        // (Away from the halves' seam, which the smooth stretch blends.)
        const int bottom = std::min(c.height, 64) - 2;
        EXPECT_EQ(paintedColourAt(*snapshot, 1, bottom), red);
        const int inRightHalf = 3 * c.width / 4;
        EXPECT_EQ(paintedColourAt(*snapshot, std::min(inRightHalf, 56), bottom), inRightHalf < 64 ? blue : red);
        if (c.width < 64)
            EXPECT_EQ(paintedColourAt(*snapshot, c.width + 1, 1), background);
        if (c.height < 64)
            EXPECT_EQ(paintedColourAt(*snapshot, 1, c.height + 1), background);
    }
    // Without the image only the background colour is left.
    window->setBackgroundImage(nullptr);
    display.runUntilIdle();
    const auto cleared = host::takeSnapshot(handle);
    ASSERT_TRUE(cleared);
    EXPECT_EQ(paintedColourAt(*cleared, 1, 1), background);
    EXPECT_EQ(paintedColourAt(*cleared, 40, 40), background);

    window->setDisplayable(false);
    display.runUntilIdle();
    installNativePeerFactory(nullptr);
    cMonitorDescriptor::refreshMonitors();
}

}  // namespace
