/*
 * Checks through snapshots that a progress viewer draws its progress's text within its first text
 * region and that clearing the text removes it. After the setup the test changes just the
 * progress, so each new picture depends on the viewer following it.
 */
#include "ViewSnapshotSupport.h"

#include "ui/views/cProgressImageViewer.h"

#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"
#include "core/cProgress.h"

#include <gtest/gtest.h>

#include <memory>

namespace zemWin32Test {
namespace {

class cProgressImageViewerSnapshotTest : public cViewSnapshotTest {
protected:
    // Pixels brighter than mid grey inside and outside a logical rectangle.
    struct sLight {
        int inside = 0;
        int outside = 0;
    };
    // Samples one pixel per logical point, 1024 in all; the last, 31, maps to pixel 62 at 192 DPI,
    // still inside the 64-pixel top-level. The root's 0x80 grey counts as light, so a point the
    // viewer leaves uncovered shows up too.
    sLight lightPixels(const Rectangle<int>& area) {
        sLight light;
        const host::sSnapshot shot = snapshot();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const std::uint32_t rgb = pixelAt(shot, x, y);
                // Green alone will do, as the text is white on black.
                if (((rgb >> 8) & 0xFF) < 0x80) continue;
                // Half-open: {2, 14, 28, 16} takes x from 2 to 29 and y from 14 to 29.
                const bool in = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
                (in ? light.inside : light.outside) += 1;
            }
        return light;
    }
};

// White text of the progress on the viewer's black, inside its region.
TEST_P(cProgressImageViewerSnapshotTest, TheFirstRegionShowsTheProgressText) {
    auto viewer = std::make_shared<cProgressImageViewer>();
    const Rectangle<int> area{2, 14, 28, 16};
    auto& region = *viewer->getTextRegions().front();
    region.setBounds({2, 14, 28, 16}, true);
    region.setFont(std::make_shared<zemGraphics::cFont>(zemCore::cString("Arial"), 14, true, false));
    auto progress = std::make_shared<zemCore::cProgress>();
    viewer->setProgress(progress);
    root->insertComponent(viewer, 0);
    viewer->setBounds({0, 0, 32, 32});
    display.runUntilIdle();
    EXPECT_EQ(lightPixels(area).inside, 0) << "no text yet";

    progress->setText(zemCore::cString("Hi"));
    display.runUntilIdle();
    save("progressImageViewer");
    const sLight light = lightPixels(area);
    EXPECT_GT(light.inside, 4);
    EXPECT_EQ(light.outside, 0);

    progress->setText(zemCore::cString());
    display.runUntilIdle();
    EXPECT_EQ(lightPixels(area).inside, 0) << "the region's box was painted again";
}

INSTANTIATE_TEST_SUITE_P(Dpi, cProgressImageViewerSnapshotTest, testing::Values(96u, 144u, 192u));

}  // namespace
}  // namespace zemWin32Test
