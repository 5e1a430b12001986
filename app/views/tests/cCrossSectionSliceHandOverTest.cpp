// The slice generators' threads hand their images to the main thread while
// the views paint, as the paint benchmark's views do: one view per axis,
// painted as the images come (never waiting for a run to end) until each
// shows its slice. The ThreadSanitizer build runs it for the
// hand-over's races.

#include "app/views/tests/CrossSectionAreaTestSupport.h"

#include "core/testing/MessagePump.h"
#include "scenes/cCrossSectionSliceImages.h"
#include "volume/cCoordinatedSliceImageGenerator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using cCrossSectionSliceHandOverTest = LumivorTest::cCrossSectionAreaFixture;

TEST_F(cCrossSectionSliceHandOverTest, EveryAxisShowsItsSliceWhenPaintedAsTheImagesCome) {
    // The fixture's view shows axis 2.
    std::vector<std::shared_ptr<Lumivor::cCrossSectionArea>> areas{makeArea(0, 0), makeArea(1, 0)};
    std::vector<Lumivor::cCrossSectionView*> views{view.get()};
    for (const auto& made : areas) {
        views.push_back(made->getCrossSectionView().get());
        views.back()->setBounds({0, 0, kSide, kSide});
        showView(*views.back());
    }
    // The new areas take the dataset as a dataset switch gives it.
    application->activate(nullptr);
    application->activate(data->dataset);
    application->datasetManager->datasetReady.fire(data->dataset, nullptr);
    data->dataset->setPlaneTransform(zemVolumeApp::cVolumeAppDataset::Transform({8.0f, 8.0f, kSliceZ}, {}));
    // Until the generators' delay has passed twice on the fixture's clock
    // (what was asked for while a run was busy is served after it) and no
    // generator runs or holds an image not yet taken.
    std::chrono::milliseconds moved{0};
    const bool settled = zemCoreTest::pumpMessagesUntil(
        [&] {
            clock->advance(std::chrono::milliseconds(10));
            moved += std::chrono::milliseconds(10);
            bool all = moved.count() >= 2 * long(zemImaging::cCoordinatedSliceImageGenerator::delayMilliseconds);
            for (auto* shown : views) {
                shown->paint();
                const auto color = shown->getScene()->getSliceImages().getColorGenerator();
                all = all && color && !color->isGenerating() && !color->hasNewImage();
            }
            return all;
        },
        std::chrono::seconds(20));
    ASSERT_TRUE(settled) << "every view's slice, handed over and painted";
    for (std::size_t index = 0; index < views.size(); ++index) {
        SCOPED_TRACE(index);
        const host::sPresentedFrame& frame = host::presentedFrame(*views[index]->getRenderContext()->swapChain.get());
        ASSERT_EQ(frame.width, unsigned(kSide));
        // The volume's grey beside the middle of the view (off the plane
        // lines), never the black background around the slice.
        const std::uint8_t* pixel = frame.pixels.data() + (std::size_t(kSide / 2 + 4) * frame.width + kSide / 2 + 4) * 4;
        EXPECT_GT(int(pixel[0]) + pixel[1] + pixel[2], 0);
    }
}

}  // namespace
