#include "volume/cSliceImageGenerator.h"
#include "volume/cUncompressedVolume.h"
#include "volume/tests/VolumeTestSupport.h"

#include "canvas/image/PixelFormat.h"
#include "testing/MainLoopTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <cmath>
#include <future>
#include <memory>
#include <mutex>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace zemImaging;
using zemCore::cString;
using zemImagingTest::cGateVolume;
using zemImagingTest::kRunGuardMs;
using zemImagingTest::fillRandomVoxels;
using zemImagingTest::Vector3f;
using Transform = zemMath::RigidBodyTransformT<float>;

namespace {

// What imageGenerated reported, one entry per publication.
struct sPublication {
    Vector3f translation;
    bool refined;
    std::vector<std::uint8_t> pixels;
};

class cPublications {
public:
    explicit cPublications(cSliceImageGenerator& generator) {
        generator.imageGenerated.addListener(
            1, [this](cSliceImageGenerator*, const cImage& image, const zemMath::TransformT<float>& pose, bool refined) {
                std::lock_guard held(lock);
                entries.push_back({pose.getTranslation(), refined,
                                   std::vector<std::uint8_t>(image.data(), image.data() + image.bufferSize())});
            });
        generator.generationStarted.addListener(
            1, [this](cSliceImageGenerator*, const zemMath::TransformT<float>& pose, bool refined) {
                std::lock_guard held(lock);
                started.push_back({pose.getTranslation(), refined, {}});
            });
    }
    std::vector<sPublication> published() const {
        std::lock_guard held(lock);
        return entries;
    }
    std::vector<sPublication> requested() const {
        std::lock_guard held(lock);
        return started;
    }

private:
    mutable std::mutex lock;
    std::vector<sPublication> entries;
    std::vector<sPublication> started;
};

std::shared_ptr<cUncompressedVolume> randomColourVolume(zemMath::Vector3<std::int32_t> offset = {}) {
    std::mt19937 random(6801);
    auto volume = std::make_shared<cUncompressedVolume>(cUncompressedVolume::Colour24,
                                                        zemMath::Vector3<std::uint32_t>{21, 17, 13}, offset,
                                                        Vector3f(1.0f, 1.0f, 1.0f));
    fillRandomVoxels(*volume, random);
    return volume;
}

// A plane through the volume's centre turned about two axes.
Transform obliquePlane(const c3DImage& volume) {
    const auto turn = zemMath::Quaternion::fromAxisAngle(0.4f, {1, 0, 0}) *
                      zemMath::Quaternion::fromAxisAngle(-0.3f, {0, 1, 0});
    return Transform(volume.getCenter() + Vector3f(0.3f, -0.7f, 0.2f), turn);
}

// The image that sampleSlice gives for the runnable's steps and parts, all
// rows at once, on a cleared image of the same format.
std::vector<std::uint8_t> sampledDirectly(const cSliceImageGenerator& generator, const c3DImage& volume,
                                          unsigned pixelBytes, int interpolation) {
    const auto runnable = generator.getRunnable();
    const cImage& image = generator.getImage();
    std::vector<std::uint8_t> pixels(image.bufferSize());
    std::uint8_t outside[32] = {};
    volume.getOutsideValue(outside);
    for (std::size_t i = 0; i < pixels.size(); i += pixelBytes) std::memcpy(&pixels[i], outside, pixelBytes);
    const auto& first = runnable->getParts().front();
    volume.sampleSlice(pixels.data(), pixelBytes, first.start, runnable->getUStep(), runnable->getVStep(),
                       image.width(), 0, image.height(), interpolation, nullptr);
    return pixels;
}

std::vector<std::string> eventLogTexts(const lumivorTesting::cScopedEventLog& log) {
    std::vector<std::string> texts;
    for (const auto& entry : log.entries()) texts.push_back(entry.text);
    return texts;
}

bool anyContains(const std::vector<std::string>& texts, const std::string& part) {
    for (const auto& text : texts)
        if (text.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(cSliceImageGeneratorTest, NamesItsThreadsAfterTheRequestAndItsWorkersAfterTheVolume) {
    auto volume = std::make_shared<cGateVolume>(3, zemMath::Vector3<std::uint32_t>{512, 512, 300});
    cSliceImageGenerator generator(volume, RowOrder::TopDown, 0, 4, cString());
    EXPECT_EQ(generator.getRunnable()->getName().toStdString(), "cSliceImageGenerator(512,512,300: 3)");
    generator.generate({640, 480}, 4, Transform(volume->getCenter(), zemMath::IdentityRotation), {640, 480}, false, 0);
    ASSERT_TRUE(generator.waitUntilFinished(kRunGuardMs));
    EXPECT_EQ(generator.getThreadName().toStdString(), "cSliceImageGenerator(640, 480: 4)");
    // The request's thread samples the first rows itself.
    EXPECT_EQ(volume->readerNames(),
              (std::set<std::string>{"cSliceImageGenerator(640, 480: 4)", "cSliceImageGenerator(512,512,300: 3)[1]",
                                     "cSliceImageGenerator(512,512,300: 3)[2]",
                                     "cSliceImageGenerator(512,512,300: 3)[3]"}));

    // A named generator names all three after its name; a single worker
    // samples on the request's own thread.
    auto small = std::make_shared<cGateVolume>(2, zemMath::Vector3<std::uint32_t>{8, 8, 8});
    cSliceImageGenerator named(small, RowOrder::TopDown, 1, 1, cString("Mask-Axial"));
    named.generate({16, 16}, 1, Transform(small->getCenter(), zemMath::IdentityRotation), {8, 8}, false, 1);
    ASSERT_TRUE(named.waitUntilFinished(kRunGuardMs));
    EXPECT_EQ(named.getThreadName().toStdString(), "Mask-Axial");
    EXPECT_EQ(named.getRunnable()->getName().toStdString(), "Mask-Axial");
    EXPECT_EQ(small->readerNames(), (std::set<std::string>{"Mask-Axial"}));
}

TEST(cSliceImageGeneratorTest, SplitsRowsEvenlyWithTheRestToTheLastWorker) {
    auto volume = randomColourVolume();
    cSliceImageGenerator generator(volume, RowOrder::TopDown, 0, 4, cString("Parts"));
    generator.generate({7, 10}, 4, Transform(volume->getCenter(), zemMath::IdentityRotation), {7, 10}, false, 0);
    ASSERT_TRUE(generator.waitUntilFinished(kRunGuardMs));
    const auto runnable = generator.getRunnable();
    std::vector<std::pair<unsigned, unsigned>> rows;
    for (const auto& part : runnable->getParts()) rows.push_back({part.firstRow, part.rowCount});
    EXPECT_EQ(rows, (std::vector<std::pair<unsigned, unsigned>>{{0, 2}, {2, 2}, {4, 2}, {6, 4}}));
    // One world unit per pixel on a plane facing +z through the centre: unit
    // steps along x and y, the corner half the extent back.
    const auto& parts = runnable->getParts();
    EXPECT_NEAR(runnable->getUStep().x, 1.0f, 1e-5f);
    EXPECT_NEAR(runnable->getVStep().y, 1.0f, 1e-5f);
    EXPECT_NEAR(parts[0].start.x, volume->getCenter().x - 3.5f, 1e-4f);
    EXPECT_NEAR(parts[0].start.y, volume->getCenter().y - 5.0f, 1e-4f);
    EXPECT_NEAR(parts[3].start.y, parts[0].start.y + 6.0f, 1e-4f);
}

// A small slice along the volume's rows is sampled on the request's thread
// alone, with the parts it would have been split into; a larger one, or one
// across the rows, goes to the workers too.
TEST(cSliceImageGeneratorTest, SmallSlicesAlongTheRowsStayOnTheRequestThread) {
    struct sCase {
        int mode;
        zemMath::Quaternion turn;
        unsigned side;
        bool alone;
    };
    const auto sagittal = zemMath::Quaternion::fromAxisAngle(std::numbers::pi_v<float> / 2, {0, 1, 0});
    const auto coronal = zemMath::Quaternion::fromAxisAngle(std::numbers::pi_v<float> / 2, {1, 0, 0});
    const auto oblique = zemMath::Quaternion::fromAxisAngle(0.4f, {1, 0, 0});
    for (const sCase c : {sCase{0, zemMath::IdentityRotation, 30, true}, sCase{1, coronal, 30, true},
                          sCase{2, zemMath::IdentityRotation, 30, true}, sCase{0, zemMath::IdentityRotation, 600, false},
                          sCase{0, sagittal, 30, false}, sCase{0, oblique, 30, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", side " << c.side << ", alone " << c.alone);
        auto volume = std::make_shared<cGateVolume>(2, zemMath::Vector3<std::uint32_t>{32, 32, 32});
        cSliceImageGenerator generator(volume, RowOrder::TopDown, c.mode, 3, cString("Rows"));
        // Every part's rows cut the volume, so that every part reads voxels.
        generator.generate({c.side, c.side}, 1, Transform(volume->getCenter(), c.turn), {30.0f, 30.0f}, false, 1);
        ASSERT_TRUE(generator.waitUntilFinished(kRunGuardMs));
        EXPECT_EQ(generator.getRunnable()->getParts().size(), 3u);
        const std::set<std::string> workers{"Rows", "Rows[1]", "Rows[2]"};
        EXPECT_EQ(volume->readerNames(), c.alone ? std::set<std::string>{"Rows"} : workers);
    }
}

// Every mode's image equals the sampler's own output for the same steps,
// with a volume transform in play.
TEST(cSliceImageGeneratorTest, ImagesAreWhatTheSamplerGives) {
    auto volume = randomColourVolume({4, -3, 2});
    struct sCase {
        int mode;
        bool refinedRequest;
        int interpolation;
        bool refinedReported;
    };
    for (const sCase c : {sCase{0, false, 0, false}, sCase{0, true, 1, true}, sCase{1, true, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", refined " << c.refinedRequest);
        cSliceImageGenerator generator(volume, RowOrder::TopDown, c.mode, 3, cString("Compare"));
        generator.volumeTransform.setRotation(zemMath::Quaternion::fromAxisAngle(0.5f, {0, 0, 1}));
        cPublications publications(generator);
        generator.generate({33, 29}, 4, obliquePlane(*volume), {26, 22}, c.refinedRequest, 0);
        ASSERT_TRUE(generator.waitUntilFinished(kRunGuardMs));
        ASSERT_EQ(publications.published().size(), 1u);
        EXPECT_EQ(publications.published()[0].refined, c.refinedReported);
        EXPECT_EQ(generator.isRefined(), c.refinedReported);
        EXPECT_EQ(generator.getImage().pixelFormat(), PixelFormat::BGRA);
        EXPECT_EQ(publications.published()[0].pixels, sampledDirectly(generator, *volume, 4, c.interpolation));
    }
}

TEST(cSliceImageGeneratorTest, AxisCopiesReportTheSnappedPoseAndCountFromTheFirstVoxel) {
    // Voxel (x, y, z) relative holds a colour that names it; the volume sits
    // at an origin offset.
    auto volume = std::make_shared<cUncompressedVolume>(cUncompressedVolume::Colour24,
                                                        zemMath::Vector3<std::uint32_t>{9, 8, 7},
                                                        zemMath::Vector3<std::int32_t>{10, 20, 30},
                                                        Vector3f(1.0f, 1.0f, 1.0f));
    for (std::uint32_t z = 0; z < 7; ++z)
        for (std::uint32_t y = 0; y < 8; ++y)
            for (std::uint32_t x = 0; x < 9; ++x) {
                const std::uint8_t cell[3] = {std::uint8_t(x + 1), std::uint8_t(y + 1), std::uint8_t(z + 1)};
                volume->setVoxelRel(x, y, z, cell);
            }
    cSliceImageGenerator generator(volume, RowOrder::TopDown, 2, 2, cString("Copy"));
    cPublications publications(generator);
    // Through voxel (14, 24, 33.3): the plane facing +z snaps to z = 33.
    generator.generate({4, 4}, 4, Transform({14.2f, 24.4f, 33.3f}, zemMath::IdentityRotation), {4, 4}, false, 0);
    ASSERT_TRUE(generator.waitUntilFinished(kRunGuardMs));
    ASSERT_EQ(publications.requested().size(), 1u);
    EXPECT_FLOAT_EQ(publications.requested()[0].translation.z, 33.3f);
    ASSERT_EQ(publications.published().size(), 1u);
    EXPECT_FLOAT_EQ(publications.published()[0].translation.z, 33.0f);
    EXPECT_FLOAT_EQ(publications.published()[0].translation.x, 14.2f);
    // The centre pixel (2, 2) is the voxel at the plane's centre: absolute
    // (14, 24, 33), relative (4, 4, 3).
    const auto pixels = publications.published()[0].pixels;
    const std::size_t centre = (2 * 4 + 2) * 4;
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin() + centre, pixels.begin() + centre + 4),
              (std::vector<std::uint8_t>{5, 5, 4, 255}));
    // Pixel (0, 0): two voxels back on each axis.
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 4), (std::vector<std::uint8_t>{3, 3, 4, 255}));
}

// A plane whose position is no number or lies far beyond any volume cuts an
// image of the outside value in every mode, converting no such coordinate to
// an integer on the way.
TEST(cSliceImageGeneratorTest, APlaneAtNoNumberOrFarAwayCutsNothing) {
    const auto volume = randomColourVolume({3, -2, 1});
    const float far = 3.0e38f;
    const Vector3f places[] = {{std::nanf(""), 5.0f, 5.0f},
                               {5.0f, std::numeric_limits<float>::infinity(), 5.0f},
                               {5.0f, 5.0f, -far},
                               {far, far, far}};
    for (int mode : {0, 1, 2}) {
        for (const Vector3f& place : places) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " at " << place.x << ", " << place.y << ", " << place.z);
            cSliceImageGenerator generator(volume, RowOrder::TopDown, mode, 2, cString("Far"));
            generator.generate({8, 6}, 3, Transform(place, zemMath::IdentityRotation), {8, 6}, false, 0);
            ASSERT_TRUE(generator.waitUntilFinished(-1));
            const cImage& image = generator.getImage();
            ASSERT_EQ(image.width(), 8u);
            EXPECT_EQ(std::count(image.data(), image.data() + image.bufferSize(), 0),
                      static_cast<std::ptrdiff_t>(image.bufferSize()));
        }
    }
}

TEST(cSliceImageGeneratorTest, ANewGeneratorIsFinishedAndAFailedRunPublishesNothing) {
    auto volume = randomColourVolume();
    cSliceImageGenerator generator(volume, RowOrder::TopDown, 0, 2, cString("Fail"));
    EXPECT_FALSE(generator.isGenerating());
    EXPECT_TRUE(generator.waitUntilFinished(kRunGuardMs));

    lumivorTesting::cScopedEventLog log;
    cPublications publications(generator);
    const Transform plane(volume->getCenter(), zemMath::IdentityRotation);
    generator.generate({16, 16}, 5, plane, {16, 16}, false, 0);
    ASSERT_TRUE(generator.waitUntilFinished(kRunGuardMs));
    EXPECT_TRUE(publications.published().empty());
    EXPECT_TRUE(anyContains(eventLogTexts(log), "Number of channels must be between 1 and 4"));
    // The next request runs on a fresh runnable and publishes.
    generator.generate({16, 16}, 4, plane, {16, 16}, false, 0);
    ASSERT_TRUE(generator.waitUntilFinished(kRunGuardMs));
    EXPECT_EQ(publications.published().size(), 1u);

    // A mode-2 copy into pixels narrower than a voxel fails the same way.
    cSliceImageGenerator copier(volume, RowOrder::TopDown, 2, 2, cString("Narrow"));
    cPublications copies(copier);
    copier.generate({8, 8}, 2, plane, {8, 8}, false, 0);
    ASSERT_TRUE(copier.waitUntilFinished(kRunGuardMs));
    EXPECT_TRUE(copies.published().empty());
    EXPECT_TRUE(anyContains(eventLogTexts(log), "Target image pixel size less than voxel size."));
}

TEST(cSliceImageGeneratorTest, ARequestDuringARunCancelsItAndOnlyTheNewRunPublishes) {
    auto volume = std::make_shared<cGateVolume>(3, zemMath::Vector3<std::uint32_t>{16, 16, 16});
    volume->close();
    cSliceImageGenerator generator(volume, RowOrder::TopDown, 0, 2, cString("Replace"));
    cPublications publications(generator);
    const Transform first(Vector3f(8, 8, 4), zemMath::IdentityRotation);
    const Transform second(Vector3f(8, 8, 9), zemMath::IdentityRotation);
    generator.generate({16, 16}, 4, first, {16, 16}, false, 0);
    ASSERT_TRUE(lumivorTesting::waitUntil([&] { return volume->waitingReaders() > 0; }));
    {
        lumivorTesting::cWorkerThread requester([&] {
            generator.generate({16, 16}, 4, second, {16, 16}, false, 0);
        });
        // The first run is cancelled before its rows may go on.
        ASSERT_TRUE(lumivorTesting::waitUntil([&] { return generator.isStopping(); }));
        volume->release();
    }
    ASSERT_TRUE(generator.waitUntilFinished(kRunGuardMs));
    const auto published = publications.published();
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].translation.z, 9.0f);
}

// Two threads requesting at once (a view's delay timer and the main thread)
// with different sizes: each run samples with the parts and image of its own
// request, never with those another request has begun to write.
TEST(cSliceImageGeneratorTest, TwoRequestersAtOnceKeepEachRunWhole) {
    std::mt19937 random(4417);
    auto volume = std::make_shared<cUncompressedVolume>(cUncompressedVolume::Colour24,
                                                        zemMath::Vector3<std::uint32_t>{48, 40, 36},
                                                        zemMath::Vector3<std::int32_t>{}, Vector3f(1.0f, 1.0f, 1.0f));
    fillRandomVoxels(*volume, random);
    cSliceImageGenerator generator(volume, RowOrder::TopDown, 0, 4, cString("Requesters"));
    const Transform plane = obliquePlane(*volume);
    const auto request = [&](unsigned width, unsigned height) {
        for (int i = 0; i < 300; ++i)
            generator.generate({width, height}, 4, plane, {static_cast<float>(width), static_cast<float>(height)},
                               i % 2 == 1, 0);
    };
    {
        lumivorTesting::cWorkerThread timer([&] { request(64, 48); });
        request(8, 96);
    }
    ASSERT_TRUE(generator.waitUntilFinished(kRunGuardMs));
    const cImage& image = generator.getImage();
    EXPECT_TRUE((image.width() == 64 && image.height() == 48) || (image.width() == 8 && image.height() == 96));
}

// The image a listener reads stays as it was until the listener returns: the
// run is not over before then, and a new request waits for it.
TEST(cSliceImageGeneratorTest, ARunEndsOnlyAfterItsListenersReturn) {
    auto volume = randomColourVolume();
    cSliceImageGenerator generator(volume, RowOrder::TopDown, 0, 2, cString("Listeners"));
    std::atomic<bool> entered{false};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<unsigned> widthAfterRelease{0};
    generator.imageGenerated.addListener(
        1, [&](cSliceImageGenerator*, const cImage& image, const zemMath::TransformT<float>&, bool) {
            if (entered.exchange(true)) return;
            // Bounded, so that a failing test ends instead of hanging.
            released.wait_for(lumivorTesting::kMainLoopGuard);
            widthAfterRelease = image.width();
        });
    const Transform plane(volume->getCenter(), zemMath::IdentityRotation);
    generator.generate({16, 12}, 4, plane, {16, 12}, false, 0);
    ASSERT_TRUE(lumivorTesting::waitUntil([&] { return entered.load(); }));
    EXPECT_TRUE(generator.isGenerating());
    EXPECT_FALSE(generator.waitUntilFinished(0));
    {
        std::atomic<bool> requested{false};
        lumivorTesting::cWorkerThread requester([&] {
            generator.generate({24, 8}, 4, plane, {24, 8}, false, 0);
            requested = true;
        });
        EXPECT_TRUE(lumivorTesting::waitUntil([&] { return generator.isStopping(); }));
        EXPECT_FALSE(requested.load());
        release.set_value();
    }
    EXPECT_EQ(widthAfterRelease.load(), 16u);
    ASSERT_TRUE(generator.waitUntilFinished(kRunGuardMs));
    EXPECT_EQ(generator.getImage().width(), 24u);
}

// A run found busy (here held in its listener after publishing) announces
// its end once, on its thread, when it no longer counts as generating; no
// run announces an end nobody asked for, and nothing is busy to ask about
// before the first run or after the last.
TEST(cSliceImageGeneratorTest, ARunFoundBusyAnnouncesItsEnd) {
    auto volume = randomColourVolume();
    cSliceImageGenerator generator(volume, RowOrder::TopDown, 0, 2, cString("Ends"));
    std::atomic<int> publications{0};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    generator.imageGenerated.addListener(1, [&](auto&&...) {
        // Bounded, so that a failing test ends instead of hanging.
        if (publications.fetch_add(1) == 0) released.wait_for(lumivorTesting::kMainLoopGuard);
    });
    struct sEnd {
        bool generating;
        bool onRequestThread;
    };
    std::mutex lock;
    std::vector<sEnd> ends;
    generator.runEnded.addListener(1, [&](cSliceImageGenerator* ended) {
        const sEnd end{ended->isGenerating(), host::threadName(host::currentThreadId()) == "Ends"};
        std::lock_guard held(lock);
        ends.push_back(end);
    });
    const auto endCount = [&] {
        std::lock_guard held(lock);
        return ends.size();
    };
    EXPECT_FALSE(generator.announceRunEnd());

    const Transform plane(volume->getCenter(), zemMath::IdentityRotation);
    generator.generate({16, 12}, 4, plane, {16, 12}, false, 0);
    ASSERT_TRUE(lumivorTesting::waitUntil([&] { return publications.load() == 1; }));
    EXPECT_TRUE(generator.announceRunEnd());
    EXPECT_TRUE(generator.announceRunEnd());
    EXPECT_EQ(endCount(), 0u);
    release.set_value();
    ASSERT_TRUE(lumivorTesting::waitUntil([&] { return endCount() == 1; }));
    EXPECT_FALSE(generator.announceRunEnd());

    // Unasked, then asked: the request thread takes them in turn, so the
    // second's end comes after the first would have.
    generator.generate({16, 12}, 4, plane, {16, 12}, false, 0);
    ASSERT_TRUE(generator.waitUntilFinished(kRunGuardMs));
    generator.generate({16, 12}, 4, plane, {16, 12}, false, 0);
    const bool asked = generator.announceRunEnd();
    ASSERT_TRUE(generator.waitUntilFinished(kRunGuardMs));
    if (asked) ASSERT_TRUE(lumivorTesting::waitUntil([&] { return endCount() == 2; }));
    std::lock_guard held(lock);
    ASSERT_EQ(ends.size(), asked ? 2u : 1u);
    for (const sEnd& end : ends) {
        EXPECT_FALSE(end.generating);
        EXPECT_TRUE(end.onRequestThread);
    }
}

TEST(cSliceImageGeneratorTest, SetVolumeWaitsForTheRunAndLetsItPublish) {
    auto volume = std::make_shared<cGateVolume>(3, zemMath::Vector3<std::uint32_t>{8, 8, 8});
    volume->close();
    cSliceImageGenerator generator(volume, RowOrder::TopDown, 0, 1, cString("Swap"));
    cPublications publications(generator);
    generator.generate({8, 8}, 4, Transform(volume->getCenter(), zemMath::IdentityRotation), {8, 8}, false, 0);
    ASSERT_TRUE(lumivorTesting::waitUntil([&] { return volume->waitingReaders() > 0; }));
    auto next = randomColourVolume();
    {
        lumivorTesting::cWorkerThread swapper([&] { generator.setVolume(next); });
        EXPECT_TRUE(generator.isGenerating());
        volume->release();
    }
    EXPECT_EQ(publications.published().size(), 1u);
    EXPECT_EQ(generator.getVolume(), next);
    EXPECT_EQ(generator.getRunnable()->getWorkerCount(), 4);
    // A count given keeps the workers a generator was sized with.
    generator.setVolume(volume, 2);
    EXPECT_EQ(generator.getRunnable()->getWorkerCount(), 2);
    const std::uint8_t machine = cSliceImageGenerator::machineWorkerCount();
    EXPECT_GE(machine, 1);
    EXPECT_LE(machine, 8);
}

TEST(cSliceImageGeneratorTest, ARunIgnoringCancellationIsLeftToFinishAndPublishesNothing) {
    auto stuck = std::make_shared<cGateVolume>(3, zemMath::Vector3<std::uint32_t>{8, 8, 8});
    stuck->close();
    lumivorTesting::cScopedEventLog log;
    cSliceImageGenerator generator(stuck, RowOrder::TopDown, 0, 1, cString("Stuck"));
    generator.setStopWaitLimit(std::chrono::milliseconds(20));
    cPublications publications(generator);
    generator.generate({8, 8}, 4, Transform(stuck->getCenter(), zemMath::IdentityRotation), {8, 8}, false, 0);
    ASSERT_TRUE(lumivorTesting::waitUntil([&] { return stuck->waitingReaders() > 0; }));
    generator.stop();
    EXPECT_FALSE(generator.isGenerating());
    EXPECT_TRUE(anyContains(eventLogTexts(log), "did not stop within 20 ms"));

    // The generator goes on with a new runnable while the old run waits.
    auto next = randomColourVolume();
    generator.setVolume(next);
    generator.generate({8, 8}, 4, Transform(next->getCenter(), zemMath::IdentityRotation), {8, 8}, false, 0);
    ASSERT_TRUE(generator.waitUntilFinished(kRunGuardMs));
    EXPECT_EQ(publications.published().size(), 1u);

    // Released, the old run finishes into its own image and lets go of the
    // volume, publishing nothing.
    stuck->release();
    EXPECT_TRUE(lumivorTesting::waitUntil([&] { return stuck.use_count() == 1; }));
    EXPECT_EQ(publications.published().size(), 1u);
}
