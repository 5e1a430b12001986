#include "scenes/cCrossSectionSliceImages.h"

#include "scenes/testing/cSceneTestDataset.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"
#include "volume/c3DImage.h"
#include "volume/cCoordinatedSliceImageGenerator.h"
#include "volume/cVolumeAppDataset.h"
#include "render/cSliceVisualization.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "canvas/image/cImage.h"
#include "system/cTimer.h"
#include "core/math/Point2.h"
#include "core/threads/MainThread.h"
#include "testing/MainLoopTestSupport.h"

#include "host/time/clock.h"
#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

using zemImaging::cCoordinatedSliceImageGenerator;
using zemImaging::cImage;
using zemVolumeApp::cCrossSectionSliceImages;
using zemVolumeApp::cVolumeAppDataset;
using Transform = zemMath::RigidBodyTransformT<float>;

namespace {

// How long a test waits for a generator's run before it fails.
constexpr int kSliceImagesWaitMs = static_cast<int>(lumivorTesting::kMainLoopGuard.count());
// A view of 20 mm square centred on the section's origin.
constexpr cCrossSectionSliceImages::sSectionView kSliceImagesView{{0.0f, 0.0f}, {10.0f, 10.0f}};

// Holds a generator's run inside its imageGenerated listeners, after it has
// published: the image is new but its run is still busy.
class cSliceImagesRunGate {
public:
    void hold(cCoordinatedSliceImageGenerator& generator) {
        generator.imageGenerated.addListener(2, [this](auto&&...) {
            std::unique_lock held(mLock);
            mEntered = true;
            mChanged.notify_all();
            mChanged.wait_for(held, lumivorTesting::kMainLoopGuard, [this] { return mOpen; });
        });
    }
    bool waitEntered() {
        std::unique_lock held(mLock);
        return mChanged.wait_for(held, lumivorTesting::kMainLoopGuard, [this] { return mEntered; });
    }
    void open() {
        std::lock_guard held(mLock);
        mOpen = true;
        mChanged.notify_all();
    }
    ~cSliceImagesRunGate() { open(); }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    bool mEntered = false;
    bool mOpen = false;
};

// The delay timers tick on the main thread (the test's) on a message clock
// that stands still, so no refined run starts unless a test moves it.
class cCrossSectionSliceImagesTest : public testing::Test {
protected:
    void SetUp() override {
        host::setMessageClock(clock);
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
    }
    void TearDown() override {
        images.reset();
        lumivorTesting::handlePendingMessages();
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        host::setMessageClock(nullptr);
    }

    // Without withMask the dataset's mask is not passed on: the generators
    // of a dataset without a mask volume.
    void start(std::shared_ptr<cVolumeAppDataset> dataset, bool withMask = true) {
        images = std::make_unique<cCrossSectionSliceImages>(
            zemCore::cString("transverse"), slice, [this](bool immediate) {
                changes.push_back({immediate, zemCore::isMainThread()});
            });
        std::shared_ptr<zemImaging::c3DImage> mask = withMask ? dataset->getMaskVolume() : nullptr;
        images->createGenerators(std::move(dataset), std::move(mask));
    }
    // Square images of 32 pixels of 1 mm.
    void request() {
        images->updateImageSize({32, 32}, 1.0f);
        images->setGeneratorsEnabled(true);
    }

    struct sChange {
        bool immediate;
        bool onMainThread;
    };

    std::shared_ptr<host::cManualClock> clock = std::make_shared<host::cManualClock>();
    std::shared_ptr<zemGraphics::cSliceVisualization> slice =
        std::make_shared<zemGraphics::cSliceVisualization>(zemCore::cString(), zemCore::cString("transverse"));
    std::vector<sChange> changes;
    std::unique_ptr<cCrossSectionSliceImages> images;
};

std::shared_ptr<zemVolumeAppTest::cSceneTestDataset> makeSceneDataset() {
    return std::make_shared<zemVolumeAppTest::cSceneTestDataset>(std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>(),
                                                                 Transform({8.0f, 8.0f, 0.0f}, {}));
}

}  // namespace

TEST_F(cCrossSectionSliceImagesTest, MakesTheGeneratorsTheDatasetCalls) {
    struct sCase {
        const char* name;
        std::size_t colorVolumeIndex;
        bool withMask;
        bool colorVolume;
        bool greySamples;
    };
    auto scene = makeSceneDataset();
    const sCase cases[] = {
        {"16-bit colours and a mask", 0, true, true, true},
        {"a colour volume index past the volumes", 3, true, false, false},
        {"no mask volume", 0, false, true, true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        start(scene->dataset, c.withMask);
        images->setColorVolumeIndex(c.colorVolumeIndex);
        images->updateColorVolume();
        const cCoordinatedSliceImageGenerator* colour = images->getColorGenerator();
        ASSERT_NE(colour, nullptr);
        EXPECT_EQ(colour->getMode(), 0);
        EXPECT_FALSE(colour->getDelayTimer().hasOwnThread());
        EXPECT_EQ(colour->getVolume() != nullptr, c.colorVolume);
        // Sized to the machine, also after the volume was set.
        EXPECT_EQ(colour->getRunnable()->getWorkerCount(), cCoordinatedSliceImageGenerator::machineWorkerCount());
        EXPECT_EQ(images->getGreySampleImage() != nullptr, c.greySamples);
        EXPECT_FALSE(images->areGeneratorsEnabled());
        const cCoordinatedSliceImageGenerator* mask = images->getMaskGenerator();
        ASSERT_EQ(mask != nullptr, c.withMask);
        if (mask) {
            EXPECT_EQ(mask->getMode(), 1);
            EXPECT_FALSE(mask->getDelayTimer().hasOwnThread());
            EXPECT_EQ(mask->getVolume(), scene->dataset->getMaskVolume());
        }
        images.reset();
    }
}

// Both runs finish and announce themselves on the main thread; without
// synchronised hand-over a mask image whose run is still busy is taken too,
// with it nothing is taken until both runs are done.
TEST_F(cCrossSectionSliceImagesTest, HandsFinishedImagesOverToTheTextures) {
    struct sCase {
        const char* name;
        bool synchronised;
        bool takenWhileMaskBusy;
    };
    const sCase cases[] = {{"taken as they come", false, true}, {"synchronised", true, false}};
    auto scene = makeSceneDataset();
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        start(scene->dataset);
        images->setSynchronisedHandOver(c.synchronised);
        images->updatePlaneTransform(cCrossSectionSliceImages::sectionTransform(*scene->dataset, 2), kSliceImagesView);
        cSliceImagesRunGate maskGate;
        maskGate.hold(*images->getMaskGenerator());
        request();
        ASSERT_TRUE(images->getColorGenerator()->waitUntilFinished(kSliceImagesWaitMs));
        ASSERT_TRUE(maskGate.waitEntered());
        ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return !changes.empty(); }));
        for (const sChange& change : changes) {
            EXPECT_FALSE(change.immediate);
            EXPECT_TRUE(change.onMainThread);
        }

        images->takeImages();
        const unsigned expectedWidth = c.takenWhileMaskBusy ? 32u : 1u;
        EXPECT_EQ(slice->colorTexture->image()->width(), expectedWidth);
        EXPECT_EQ(slice->maskTexture->image()->width(), expectedWidth);

        maskGate.open();
        ASSERT_TRUE(images->getMaskGenerator()->waitUntilFinished(kSliceImagesWaitMs));
        images->takeImages();
        EXPECT_EQ(slice->colorTexture->image()->width(), 32u);
        EXPECT_EQ(slice->maskTexture->image()->width(), 32u);
        EXPECT_FLOAT_EQ(slice->transform->getScaleFactor().x, 32.0f);
        EXPECT_FLOAT_EQ(slice->transform->getScaleFactor().z, 1.0f);
        EXPECT_FALSE(images->getColorGenerator()->hasNewImage());
        EXPECT_FALSE(images->getMaskGenerator()->hasNewImage());
        images.reset();
        slice = std::make_shared<zemGraphics::cSliceVisualization>(zemCore::cString(), zemCore::cString("transverse"));
    }
}

TEST_F(cCrossSectionSliceImagesTest, ShowsColourSlicesOfADatasetWithoutAMask) {
    auto scene = makeSceneDataset();
    start(scene->dataset, false);
    images->setSynchronisedHandOver(true);
    images->updatePlaneTransform(cCrossSectionSliceImages::sectionTransform(*scene->dataset, 2), kSliceImagesView);
    request();
    ASSERT_TRUE(images->getColorGenerator()->waitUntilFinished(kSliceImagesWaitMs));
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return !changes.empty(); }));
    images->takeImages();
    EXPECT_EQ(slice->colorTexture->image()->width(), 32u);
    EXPECT_EQ(slice->maskTexture->image()->width(), 1u);
}

// Window level 100 and width 50: samples at or below 75 are black, above
// 125 white, in between (v - 75) * 255 / 50; the outside value is clear.
TEST_F(cCrossSectionSliceImagesTest, TurnsGreySamplesIntoColoursThroughTheWindow) {
    auto scene = makeSceneDataset();
    start(scene->dataset);
    images->updatePlaneTransform(cCrossSectionSliceImages::sectionTransform(*scene->dataset, 2), kSliceImagesView);
    request();
    ASSERT_TRUE(images->getColorGenerator()->waitUntilFinished(kSliceImagesWaitMs));
    ASSERT_TRUE(images->getMaskGenerator()->waitUntilFinished(kSliceImagesWaitMs));
    images->takeImages();

    changes.clear();
    scene->dataset->getWindowCenter().setValue(100);
    scene->dataset->getWindowWidth().setValue(50);
    images->onWindowChanged();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(changes[0].immediate);

    struct sGreyCase {
        std::int32_t sample;  // -1: the volume's outside value
        std::uint8_t grey;
        std::uint8_t alpha;
    };
    std::uint8_t outside[2];
    scene->dataset->getColorVolume(0)->getOutsideValue(outside);
    const std::int32_t outsideValue = outside[0] | (outside[1] << 8);
    const sGreyCase cases[] = {{75, 0, 255}, {100, 127, 255}, {125, 255, 255}, {126, 255, 255}, {-1, 0, 0}};
    const cImage& samples = *images->getGreySampleImage();
    const cImage& colours = *slice->colorTexture->image();
    ASSERT_EQ(samples.width(), colours.width());
    for (const sGreyCase& c : cases) {
        SCOPED_TRACE(c.sample);
        const std::int32_t wanted = c.sample < 0 ? outsideValue : c.sample;
        bool found = false;
        for (unsigned y = 0; y < samples.height() && !found; ++y)
            for (unsigned x = 0; x < samples.width() && !found; ++x) {
                std::uint8_t sample[2], colour[4];
                samples.getPixel(x, y, sample);
                if ((sample[0] | (sample[1] << 8)) != wanted) continue;
                found = true;
                colours.getPixel(x, y, colour);
                EXPECT_EQ(colour[0], c.grey);
                EXPECT_EQ(colour[1], c.grey);
                EXPECT_EQ(colour[2], c.grey);
                EXPECT_EQ(colour[3], c.alpha);
            }
        EXPECT_TRUE(found);
    }
}

// A plane move while an image waits, and a restart, ask for an immediate
// repaint; a restart requests both images again, enabled or not.
TEST_F(cCrossSectionSliceImagesTest, AsksForAnImmediateRepaintWhenImagesWaitOrRestart) {
    auto scene = makeSceneDataset();
    start(scene->dataset);
    std::atomic<int> started{0};
    for (auto* generator : {images->getColorGenerator(), images->getMaskGenerator()})
        generator->generationStarted.addListener(3, [&](auto&&...) { ++started; });
    request();
    EXPECT_TRUE(images->areGeneratorsEnabled());
    EXPECT_EQ(started, 2);
    images->setGeneratorsEnabled(true);
    EXPECT_EQ(started, 2);
    ASSERT_TRUE(images->getColorGenerator()->waitUntilFinished(kSliceImagesWaitMs));
    ASSERT_TRUE(images->getMaskGenerator()->waitUntilFinished(kSliceImagesWaitMs));
    lumivorTesting::handlePendingMessages();

    changes.clear();
    images->updatePlaneTransform(Transform({8.0f, 8.0f, 3.0f}, {}), kSliceImagesView);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].immediate);

    images->setGeneratorsEnabled(false);
    EXPECT_FALSE(images->areGeneratorsEnabled());
    changes.clear();
    started = 0;
    images->restartGenerators();
    EXPECT_EQ(started, 2);
    ASSERT_FALSE(changes.empty());
    EXPECT_TRUE(changes[0].immediate);
}

// The 32 mm slice of each generator is kept while the section only slides
// within its plane and the slice still covers the view (another plane moved
// the planes' common point); anything else asks both generators for a new one.
TEST_F(cCrossSectionSliceImagesTest, KeepsTheSliceOfASectionThatOnlySlidWithinItsPlane) {
    using zemMath::Vector3;
    struct sCase {
        const char* name;
        Vector3<float> slide;  // along the section's axes
        float turn;
        cCrossSectionSliceImages::sSectionView view;
        bool asks;
    };
    const sCase cases[] = {
        {"slid, the view staying where it was", {5.0f, 0.0f, 0.0f}, 0.0f, {{-5.0f, 0.0f}, {10.0f, 10.0f}}, false},
        {"slid with the view inside the slice", {5.0f, 0.0f, 0.0f}, 0.0f, kSliceImagesView, false},
        {"slid with the view past the slice's edge", {0.0f, 7.0f, 0.0f}, 0.0f, kSliceImagesView, true},
        {"moved along its normal", {0.0f, 0.0f, 0.02f}, 0.0f, kSliceImagesView, true},
        {"turned about its normal", {0.0f, 0.0f, 0.0f}, 0.01f, kSliceImagesView, true},
    };
    auto scene = makeSceneDataset();
    const Transform base = cCrossSectionSliceImages::sectionTransform(*scene->dataset, 2);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        start(scene->dataset);
        images->updatePlaneTransform(base, kSliceImagesView);
        request();
        std::atomic<int> started{0};
        const std::vector<cCoordinatedSliceImageGenerator*> generators = {images->getColorGenerator(),
                                                                         images->getMaskGenerator()};
        for (cCoordinatedSliceImageGenerator* generator : generators) {
            ASSERT_TRUE(generator->waitUntilFinished(kSliceImagesWaitMs));
            generator->generationStarted.addListener(3, [&](auto&&...) { ++started; });
        }
        images->takeImages();

        const Transform moved(base.getTranslation() + base.getRotation().rotate(c.slide),
                              base.getRotation() * zemMath::Quaternion::fromAxisAngle(c.turn, Vector3<float>(0, 0, 1)));
        changes.clear();
        images->updatePlaneTransform(moved, c.view);
        // A kept slice of a moved section still repaints the view.
        EXPECT_EQ(changes.size(), c.asks ? 0u : 1u);
        for (const sChange& change : changes) EXPECT_FALSE(change.immediate);
        for (cCoordinatedSliceImageGenerator* generator : generators) {
            EXPECT_EQ(started > 0 || generator->isPending(), c.asks);
            const Transform& wanted = c.asks ? moved : base;
            EXPECT_TRUE(generator->getRequestedPlane().isEqual(wanted, 1e-4f));
        }
        images.reset();
    }
}

// A point of the plane picks, in the label image, the label of the voxel
// whose colour the colour image shows at the same pixel: both images are laid
// onto the slice the same way up. The plane lies off the volume's middle so
// that neither image can match the other turned over.
TEST_F(cCrossSectionSliceImagesTest, PicksTheLabelOfTheVoxelWhoseColourIsDrawnThere) {
    auto scene = makeSceneDataset();
    start(scene->dataset);
    images->setSynchronisedHandOver(true);
    const Transform transverse = cCrossSectionSliceImages::sectionTransform(*scene->dataset, 2);
    images->updatePlaneTransform(Transform({6.0f, 11.0f, 4.0f}, transverse.getRotation()), kSliceImagesView);
    request();
    ASSERT_TRUE(images->getColorGenerator()->waitUntilFinished(kSliceImagesWaitMs));
    ASSERT_TRUE(images->getMaskGenerator()->waitUntilFinished(kSliceImagesWaitMs));
    images->takeImages();
    const cImage& samples = *images->getGreySampleImage();
    ASSERT_EQ(samples.width(), 32u);
    ASSERT_TRUE(slice->hasMaskImage());

    struct sVoxel {
        int x, y;
    };
    const sVoxel voxels[] = {{2, 3}, {13, 1}, {4, 12}, {11, 14}, {0, 15}, {15, 0}};
    for (const sVoxel& voxel : voxels) {
        SCOPED_TRACE(testing::Message() << "voxel " << voxel.x << ", " << voxel.y);
        const float x = static_cast<float>(voxel.x) + 0.5f, y = static_cast<float>(voxel.y) + 0.5f;
        float t = 0.0f;
        zemMath::Point2<std::int32_t> pixel;
        ASSERT_TRUE(slice->pickPixel({x, y, 10.0f}, {x, y, -10.0f}, t, pixel));
        std::uint8_t sample[2];
        samples.getPixel(static_cast<unsigned>(pixel.x), static_cast<unsigned>(pixel.y), sample);
        EXPECT_EQ(sample[0] | (sample[1] << 8), voxel.x + 16 * voxel.y + 256 * 4);
        const int label = 1 + (voxel.x >= 8 ? 1 : 0) + (voxel.y >= 8 ? 2 : 0);
        EXPECT_EQ(slice->maskValueAt(pixel), label);
    }
}

// Waiting for the generators, a move asked for while a run is busy is held
// back, and the latest one is asked for once both are idle; without the
// wait the move is asked for at once.
TEST_F(cCrossSectionSliceImagesTest, WaitingForTheGeneratorsHoldsAMoveBackUntilBothAreIdle) {
    auto scene = makeSceneDataset();
    const Transform base = cCrossSectionSliceImages::sectionTransform(*scene->dataset, 2);
    const auto along = [&](float z) {
        return Transform(base.getTranslation() + base.getRotation().rotate(zemMath::Vector3<float>(0, 0, z)),
                         base.getRotation());
    };
    for (const bool wait : {true, false}) {
        SCOPED_TRACE(wait ? "waiting" : "not waiting");
        start(scene->dataset);
        images->setWaitForGenerators(wait);
        images->updatePlaneTransform(base, kSliceImagesView);
        cSliceImagesRunGate maskGate;
        maskGate.hold(*images->getMaskGenerator());
        request();
        ASSERT_TRUE(maskGate.waitEntered());
        images->updatePlaneTransform(along(1.0f), kSliceImagesView);
        images->updatePlaneTransform(along(2.0f), kSliceImagesView);
        for (auto* generator : {images->getColorGenerator(), images->getMaskGenerator()})
            EXPECT_TRUE(generator->getRequestedPlane().isEqual(wait ? base : along(2.0f), 1e-4f));

        maskGate.open();
        for (auto* generator : {images->getColorGenerator(), images->getMaskGenerator()})
            ASSERT_TRUE(generator->waitUntilFinished(kSliceImagesWaitMs));
        images->takeImages();
        for (auto* generator : {images->getColorGenerator(), images->getMaskGenerator()})
            EXPECT_TRUE(generator->getRequestedPlane().isEqual(along(2.0f), 1e-4f));
        images.reset();
    }
}

// A take of images that finds the run of a new image still ending (held in
// its listeners past the take's wait, as a loaded machine may hold its
// thread) hears of that run's end: the owner is asked to repaint with no
// other change, and the take then makes both images current and refines the
// colour slice, whose refined run follows on the manual clock.
TEST_F(cCrossSectionSliceImagesTest, ARunEndingAfterTheTakeStillLeadsToTheRefinedSlice) {
    struct sCase {
        const char* name;
        bool holdMask;
        bool synchronised;
    };
    const sCase cases[] = {{"the colour run ends late", false, false},
                           {"the mask run ends late, synchronised", true, true}};
    auto scene = makeSceneDataset();
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        start(scene->dataset);
        images->setSynchronisedHandOver(c.synchronised);
        images->updatePlaneTransform(cCrossSectionSliceImages::sectionTransform(*scene->dataset, 2), kSliceImagesView);
        cCoordinatedSliceImageGenerator& colour = *images->getColorGenerator();
        cCoordinatedSliceImageGenerator& held = c.holdMask ? *images->getMaskGenerator() : colour;
        cCoordinatedSliceImageGenerator& other = c.holdMask ? colour : *images->getMaskGenerator();
        cSliceImagesRunGate gate;
        gate.hold(held);
        request();
        ASSERT_TRUE(gate.waitEntered());
        ASSERT_TRUE(other.waitUntilFinished(kSliceImagesWaitMs));
        ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return !changes.empty(); }));
        images->takeImages();
        EXPECT_EQ(slice->colorTexture->image()->width(), c.synchronised ? 1u : 32u);
        EXPECT_FALSE(colour.getDelayTimer().isRunning());

        changes.clear();
        gate.open();
        ASSERT_TRUE(held.waitUntilFinished(kSliceImagesWaitMs));
        ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return !changes.empty(); })) << "the run's end asks for a frame";
        for (const sChange& change : changes) EXPECT_TRUE(change.onMainThread);
        images->takeImages();
        EXPECT_EQ(slice->colorTexture->image()->width(), 32u);
        EXPECT_EQ(slice->maskTexture->image()->width(), 32u);
        ASSERT_TRUE(colour.getDelayTimer().isRunning()) << "the refined run is due";

        changes.clear();
        clock->advance(std::chrono::milliseconds(cCoordinatedSliceImageGenerator::delayMilliseconds));
        lumivorTesting::handlePendingMessages();
        ASSERT_TRUE(colour.waitUntilFinished(kSliceImagesWaitMs));
        EXPECT_TRUE(colour.isRefined());
        ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return !changes.empty(); }));
        images->takeImages();
        EXPECT_FALSE(colour.hasNewImage());
        images.reset();
        slice = std::make_shared<zemGraphics::cSliceVisualization>(zemCore::cString(), zemCore::cString("transverse"));
    }
}
