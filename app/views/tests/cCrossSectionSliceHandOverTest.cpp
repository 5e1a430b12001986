// The slice generators' threads hand their images to the main thread while
// the views paint, as the paint benchmark's views do: one view per axis,
// painted as the images come (never waiting for a run to end) until each
// shows its slice; and a view whose frame takes an image before its run has
// ended. The ThreadSanitizer build runs them for the hand-over's races.

#include "app/views/tests/CrossSectionAreaTestSupport.h"

#include "core/testing/MessagePump.h"
#include "scenes/cCrossSectionSliceImages.h"
#include "volume/cCoordinatedSliceImageGenerator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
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

// A plane's move brings a nearest run whose thread is held in its listeners
// after publishing, past the wait of the frame that takes its image, as a
// loaded machine may hold it: the frame shows the nearest slice and cannot
// refine it yet. With no other input the run's end asks the view for a
// frame, and from it the view reaches the refined slice of the resting plane.
TEST_F(cCrossSectionSliceHandOverTest, AViewReachesItsRefinedSliceHoweverLateTheRunEnds) {
    auto& images = view->getScene()->getSliceImages();
    zemImaging::cCoordinatedSliceImageGenerator& colour = *images.getColorGenerator();
    paintSettled();
    ASSERT_TRUE(colour.isRefined());

    constexpr std::uint64_t kHoldListener = 2;
    std::mutex lock;
    std::condition_variable signal;
    bool entered = false;
    bool open = false;
    colour.imageGenerated.addListener(kHoldListener, [&](auto&&...) {
        std::unique_lock held(lock);
        entered = true;
        signal.notify_all();
        signal.wait_for(held, std::chrono::milliseconds(kWaitMs), [&] { return open; });
    });
    int frames = 0;
    const auto counter = reinterpret_cast<std::uintptr_t>(&frames);
    view->getScene()->sceneChanged.addListener(counter, [&](bool) { ++frames; });

    const float movedZ = kSliceZ + 1.0f;
    data->dataset->setPlaneTransform(zemVolumeApp::cVolumeAppDataset::Transform({8.0f, 8.0f, movedZ}, {}));
    {
        std::unique_lock held(lock);
        ASSERT_TRUE(signal.wait_for(held, std::chrono::milliseconds(kWaitMs), [&] { return entered; }));
    }
    ASSERT_TRUE(images.getMaskGenerator()->waitUntilFinished(kWaitMs));
    handlePendingMessages();
    view->paint();
    EXPECT_FALSE(colour.hasNewImage()) << "the nearest slice taken";
    EXPECT_FALSE(colour.isRefined());
    EXPECT_FALSE(colour.getDelayTimer().isRunning());

    frames = 0;
    {
        std::lock_guard held(lock);
        open = true;
        signal.notify_all();
    }
    ASSERT_TRUE(colour.waitUntilFinished(kWaitMs));
    EXPECT_TRUE(zemCoreTest::pumpMessagesUntil([&] { return frames > 0; }, std::chrono::milliseconds(kWaitMs)))
        << "the run's end asks for a frame";
    paintSettled();
    EXPECT_TRUE(colour.isRefined());
    EXPECT_FLOAT_EQ(colour.getLastTransform().getTranslation().z, movedZ);
    EXPECT_FALSE(colour.hasNewImage());
    view->getScene()->sceneChanged.removeListener(counter);
    colour.imageGenerated.removeListener(kHoldListener);
}

}  // namespace
