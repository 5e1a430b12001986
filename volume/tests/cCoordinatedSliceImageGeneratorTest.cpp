#include "volume/cCoordinatedSliceImageGenerator.h"
#include "volume/cUncompressedVolume.h"
#include "volume/tests/VolumeTestSupport.h"

#include "canvas/image/PixelFormat.h"
#include "system/cTimer.h"
#include "testing/MainLoopTestSupport.h"

#include "host/time/clock.h"
#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <set>
#include <vector>

using namespace zemImaging;
using namespace std::chrono_literals;
using zemCore::cString;
using zemImagingTest::cGateVolume;
using zemImagingTest::Vector3f;
using Transform = zemMath::RigidBodyTransformT<float>;

namespace {

// Each test runs on a message clock that stands still until moved, with the
// delay timer on the main thread (the test's), so that moving the clock and
// handling the messages fires it exactly when due.
class cCoordinatedGeneratorTest : public testing::Test {
protected:
    void SetUp() override {
        host::setMessageClock(clock);
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        volume->close();
    }
    void TearDown() override {
        volume->release();
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        host::setMessageClock(nullptr);
    }

    std::unique_ptr<cCoordinatedSliceImageGenerator> make(int mode) {
        auto generator =
            std::make_unique<cCoordinatedSliceImageGenerator>(volume, RowOrder::TopDown, mode, 2, true, cString("Test"));
        generator->generationStarted.addListener(
            1, [this](cSliceImageGenerator*, const zemMath::TransformT<float>&, bool refined) {
                ++started;
                lastRefined = refined;
            });
        generator->setImageSize({16, 16}, 4, 0, false);
        generator->setPixelSize(1.0f);
        generator->setPlaneTransform(Transform(volume->getCenter(), zemMath::IdentityRotation));
        return generator;
    }

    // Lets the run in flight finish and waits for it.
    void finishRun(cCoordinatedSliceImageGenerator& generator) {
        volume->release();
        ASSERT_TRUE(generator.waitUntilFinished(zemImagingTest::kRunGuardMs));
        volume->close();
    }

    void advance(std::chrono::milliseconds step) {
        clock->advance(step);
        lumivorTesting::handlePendingMessages();
    }

    std::shared_ptr<host::cManualClock> clock = std::make_shared<host::cManualClock>();
    std::shared_ptr<cGateVolume> volume =
        std::make_shared<cGateVolume>(3, zemMath::Vector3<std::uint32_t>{16, 16, 16}, 9);
    std::atomic<int> started{0};
    std::atomic<bool> lastRefined{false};
};

}  // namespace

TEST_F(cCoordinatedGeneratorTest, IgnoresSettingsWithinTheirTolerances) {
    volume->release();
    auto generator = make(0);
    generator->enabled = true;
    struct sStep {
        const char* name;
        std::function<void()> change;
        bool requests;
    };
    const Vector3f centre = volume->getCenter();
    const sStep steps[] = {
        {"height 9", [&] { generator->setImageSize({32, 9}, 4, 0, true); }, false},
        {"width 0", [&] { generator->setImageSize({0, 32}, 4, 0, true); }, false},
        {"the same size", [&] { generator->setImageSize({16, 16}, 4, 0, true); }, false},
        {"a new size", [&] { generator->setImageSize({20, 16}, 4, 0, true); }, true},
        {"pixel size 1.005", [&] { generator->setPixelSize(1.005f); }, false},
        {"pixel size 1.02", [&] { generator->setPixelSize(1.02f); }, true},
        {"plane moved 0.005 on each axis",
         [&] { generator->setPlaneTransform(Transform(centre + Vector3f(0.005f, 0.005f, 0.005f), {})); }, false},
        {"plane moved 0.02 along x", [&] { generator->setPlaneTransform(Transform(centre + Vector3f(0.02f, 0, 0), {})); },
         true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = started;
        step.change();
        ASSERT_TRUE(generator->waitUntilFinished(zemImagingTest::kRunGuardMs));
        EXPECT_EQ(started - before, step.requests ? 1 : 0);
        if (generator->hasNewImage()) {
            cImage shown(RowOrder::TopDown, {1, 1}, PixelFormat::BGRA, componentType8Bit);
            zemMath::TransformT<float> pose;
            generator->takeLastImage(shown, pose);
        }
    }
}

// Three requests during one run coalesce into one pending request, which
// starts 100 ms after the view took the image and called refine; then one
// refined run follows, and nothing after it.
TEST_F(cCoordinatedGeneratorTest, CoalescesRequestsAndRefinesOnceThePlaneRests) {
    auto generator = make(0);
    generator->enabled = true;
    generator->requestGeneration(false);
    EXPECT_EQ(started, 1);
    for (int request = 0; request < 3; ++request) generator->requestGeneration(false);
    EXPECT_TRUE(generator->isPending());
    EXPECT_EQ(started, 1);

    finishRun(*generator);
    EXPECT_TRUE(generator->hasNewImage());
    generator->requestGeneration(false);  // published, not yet taken: still pending
    EXPECT_EQ(started, 1);

    cImage shown(RowOrder::TopDown, {1, 1}, PixelFormat::BGRA, componentType8Bit);
    zemMath::TransformT<float> pose;
    generator->takeLastImage(shown, pose);
    EXPECT_FALSE(generator->hasNewImage());
    EXPECT_EQ(shown.width(), 16u);
    EXPECT_EQ(shown.pixelFormat(), PixelFormat::BGRA);
    EXPECT_EQ(shown.data()[0], 9);
    EXPECT_FLOAT_EQ(pose.getScaleFactor().x, 16.0f);
    EXPECT_FLOAT_EQ(pose.getScaleFactor().z, 0.0f);

    generator->refine();
    advance(99ms);
    EXPECT_EQ(started, 1);
    advance(1ms);
    EXPECT_EQ(started, 2);
    EXPECT_FALSE(lastRefined);
    finishRun(*generator);
    generator->takeLastImage(shown, pose);

    generator->refine();
    advance(100ms);
    EXPECT_EQ(started, 3);
    EXPECT_TRUE(lastRefined);
    finishRun(*generator);
    generator->takeLastImage(shown, pose);

    generator->refine();
    advance(500ms);
    EXPECT_EQ(started, 3);
}

TEST_F(cCoordinatedGeneratorTest, LabelAndCopyGeneratorsNeverRefine) {
    volume->release();
    for (int mode : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        started = 0;
        auto generator = make(mode);
        generator->enabled = true;
        generator->requestGeneration(false);
        ASSERT_TRUE(generator->waitUntilFinished(zemImagingTest::kRunGuardMs));
        cImage shown(RowOrder::TopDown, {1, 1}, PixelFormat::BGRA, componentType8Bit);
        zemMath::TransformT<float> pose;
        generator->takeLastImage(shown, pose);
        generator->refine();
        EXPECT_FALSE(generator->getDelayTimer().isRunning());
        advance(200ms);
        EXPECT_EQ(started, 1);
    }
}

TEST_F(cCoordinatedGeneratorTest, StopDiscardsAnImageNotYetTaken) {
    volume->release();
    auto generator = make(0);
    generator->enabled = true;
    generator->requestGeneration(false);
    ASSERT_TRUE(generator->waitUntilFinished(zemImagingTest::kRunGuardMs));
    EXPECT_TRUE(generator->hasNewImage());
    generator->stop();
    EXPECT_FALSE(generator->hasNewImage());
    // Nothing waits now: a request runs at once.
    generator->requestGeneration(false);
    EXPECT_EQ(started, 2);
    ASSERT_TRUE(generator->waitUntilFinished(zemImagingTest::kRunGuardMs));
}

// A view holds the image it took (the 16-bit samples it shows) while the
// next runs: no run writes into a held image, a held image costs no new
// one each run (the generator's images go round among at most a few), and
// one let go serves a later run. Every image taken is its own plane's
// slice, as a plain generator cuts it.
TEST_F(cCoordinatedGeneratorTest, AHeldImageIsNotWrittenAndTheImagesGoRound) {
    std::mt19937 random(4021);
    auto voxels = std::make_shared<cUncompressedVolume>(cUncompressedVolume::Colour24,
                                                        zemMath::Vector3<std::uint32_t>{21, 17, 13},
                                                        zemMath::Vector3<std::int32_t>{}, Vector3f(1.0f, 1.0f, 1.0f));
    zemImagingTest::fillRandomVoxels(*voxels, random);
    const auto planeAt = [&](int step) {
        return Transform(voxels->getCenter() + Vector3f(0.0f, 0.0f, static_cast<float>(step % 5 - 2)),
                         zemMath::IdentityRotation);
    };
    cSliceImageGenerator plain(voxels, RowOrder::TopDown, 0, 1, cString("Plain"));
    const auto sliceAt = [&](int step) {
        plain.generate({16, 16}, 3, planeAt(step), {16.0f, 16.0f}, false, 0);
        EXPECT_TRUE(plain.waitUntilFinished(zemImagingTest::kRunGuardMs));
        const cImage& image = plain.getImage();
        return std::vector<std::uint8_t>(image.data(), image.data() + image.bufferSize());
    };
    const auto pixelsOf = [](const cImage& image) {
        return std::vector<std::uint8_t>(image.data(), image.data() + image.bufferSize());
    };

    cCoordinatedSliceImageGenerator generator(voxels, RowOrder::TopDown, 0, 2, true, cString("Held"));
    generator.setImageSize({16, 16}, 3, 0, false);
    generator.setPixelSize(1.0f);
    const auto take = [&](int step) {
        generator.setPlaneTransform(planeAt(step));
        generator.requestGeneration(false);
        EXPECT_TRUE(generator.waitUntilFinished(zemImagingTest::kRunGuardMs));
        EXPECT_TRUE(generator.hasNewImage());
        zemMath::TransformT<float> pose;
        auto image = generator.takeLastImage(pose);
        EXPECT_EQ(pixelsOf(*image), sliceAt(step)) << "step " << step;
        return image;
    };

    std::shared_ptr<const cImage> first = take(0);
    const auto firstPixels = pixelsOf(*first);
    std::shared_ptr<const cImage> shown = first;
    std::set<const cImage*> used{first.get()};
    for (int step = 1; step <= 12; ++step) {
        shown = take(step);
        used.insert(shown.get());
        EXPECT_NE(shown.get(), first.get());
        EXPECT_EQ(pixelsOf(*first), firstPixels) << "the held image was written at step " << step;
    }
    EXPECT_LE(used.size(), 4u) << "the held one and three that go round";

    // Let go, the first image serves one of the next runs.
    const cImage* const firstImage = first.get();
    first.reset();
    bool served = false;
    for (int step = 13; step <= 17 && !served; ++step) {
        shown = take(step);
        served = shown.get() == firstImage;
    }
    EXPECT_TRUE(served);
}

// The scene's planes have the delay timer on a thread of its own: the
// pending request it serves there reads the requested settings while the
// main thread sets the next ones. Each round leaves a request pending, lets
// the timer fire and sets a new size at once; every request starts, and
// under ThreadSanitizer the settings' hand-over shows no race.
TEST_F(cCoordinatedGeneratorTest, SettingsSetWhileTheTimerOnItsThreadRequests) {
    volume->release();
    cCoordinatedSliceImageGenerator generator(volume, RowOrder::TopDown, 0, 2, false, cString("OwnTimer"));
    generator.generationStarted.addListener(1, [this](auto&&...) { ++started; });
    generator.setImageSize({16, 16}, 4, 0, false);
    generator.setPixelSize(1.0f);
    generator.setPlaneTransform(Transform(volume->getCenter(), zemMath::IdentityRotation));
    ASSERT_TRUE(generator.getDelayTimer().hasOwnThread());
    generator.requestGeneration(false);
    cImage shown(RowOrder::TopDown, {1, 1}, PixelFormat::BGRA, componentType8Bit);
    zemMath::TransformT<float> pose;
    constexpr int kRounds = 8;
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        ASSERT_TRUE(generator.waitUntilFinished(zemImagingTest::kRunGuardMs));
        generator.requestGeneration(false);  // the image waits: pending
        ASSERT_TRUE(generator.isPending());
        generator.takeLastImage(shown, pose);
        generator.refine();
        clock->advance(100ms);
        generator.setImageSize({round % 2 == 0 ? 16u : 20u, 16}, 4, 0, false);
        generator.setPlaneTransform(
            Transform(volume->getCenter() + Vector3f(0.0f, 0.0f, static_cast<float>(round % 3)), {}));
        ASSERT_TRUE(lumivorTesting::waitUntil([&] { return started == round + 1; }));
    }
    ASSERT_TRUE(generator.waitUntilFinished(zemImagingTest::kRunGuardMs));
}
