/*
 * Tests how an image control takes its size from its image and how it draws it. Bounds are set
 * first, and setImage then replaces a width or height of -1 with the image's own. Drawing is
 * checked through the calls a recording canvas writes down, including how the control's opacity
 * combines with the one passed in.
 */
#include "ui/overlay/cOverlayControlImage.h"

#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/testing/RecordingGraphics2D.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zemMath::Rectangle;
using zemUI::cOverlayControlImage;

// The tests look at the size alone, never at pixels.
std::shared_ptr<zemImaging::cImage> imageOfSize(unsigned width, unsigned height) {
    return std::make_shared<zemImaging::cImage>(zemMath::Dimension2<unsigned>(width, height),
                                                zemImaging::PixelFormat::BGRA, 0, nullptr);
}

TEST(cOverlayControlImageTest, MinusOneSizesTakeTheImagesOwn) {
    struct sCase {
        Rectangle<int> bounds;
        Rectangle<int> expected;
    };
    // Each dimension is settled on its own, without keeping proportions: with a 32 x 16 image,
    // (-1, 20) becomes 32 x 20. Sizes given outright are left as they are.
    const sCase cases[] = {
        {{5, 5, -1, 20}, {5, 5, 32, 20}},
        {{5, 5, 40, -1}, {5, 5, 40, 16}},
        {{1, 2, -1, -1}, {1, 2, 32, 16}},
        {{1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const sCase& c : cases) {
        auto control = std::make_shared<cOverlayControlImage>();
        control->setBounds(c.bounds);
        control->setImage(imageOfSize(32, 16));
        EXPECT_EQ(control->getBounds(), c.expected);
    }

    auto root = std::make_shared<zemUI::cOverlayControlContainer>(Rectangle<int>(0, 0, 100, 100));
    auto control = std::make_shared<cOverlayControlImage>();
    root->insertControl(control, 0);
    control->setBounds({5, 5, -1, 20});
    control->setImage(imageOfSize(32, 16));
    // Cleared after the first image, so a dirty area found below can only come from removing it.
    control->clearDirtyArea();
    control->setImage(nullptr);
    // The -1 was replaced by 32 when the image was set, so taking the image away does not bring it
    // back.
    EXPECT_EQ(control->getBounds(), Rectangle<int>(5, 5, 32, 20)) << "none keeps the size";
    EXPECT_FALSE(control->getDirtyArea().isEmpty()) << "and repaints";
}

TEST(cOverlayControlImageTest, DrawsTheWholeImageIntoItsBoundsWithTheOpacity) {
    auto canvas = std::make_shared<zemUITest::cRecordingGraphics2D>();
    zemUI::cOverlayControlRenderer renderer(canvas);
    // A half transparent red left in the renderer on purpose: it must neither tint the image nor
    // enter the opacity. The result is 0.5 x 0.8 = 0.4, where counting this alpha too would give
    // 0.2.
    renderer.color = {1, 0, 0, 0.5f};
    auto control = std::make_shared<cOverlayControlImage>();
    control->setBounds({10, 20, 64, 8});
    control->setImage(imageOfSize(32, 16));
    control->setOpacity(0.5f);
    control->drawInto(renderer, true, 0.8f, {0, 0});
    // The 32 x 16 image is stretched to 64 x 8, each axis scaled separately, and clipped to the
    // same rectangle.
    EXPECT_EQ(canvas->take(), (std::vector<std::string>{"pushClip 10 20 64 8", "drawImage 32 16 10 20 64 8 0.4",
                                                        "popClip"}))
        << "in opaque white: only the opacity counts";
    EXPECT_FALSE(control->acceptsFocus());
    EXPECT_FALSE(control->fadesWhenInactive());
    EXPECT_FALSE(control->handlesTap());
}

}  // namespace
