/*
 * Tests the hand-over between a slice generator, whose results can arrive on a worker thread, and
 * the main thread, which collects them before a frame. A result moves the set to ImageWaits and
 * runs the callback; handOver then takes the image, and once the generator is idle it releases the
 * held-back request and moves to PendingStarted. Most tests drive this with a fake generator by
 * calling its stored handler, so order and timing are set by hand. The last one runs the scene's
 * own generator on a manual clock and blocks its worker on purpose.
 */
#include "scenes/sImageGeneratorSet.h"

#include "volume/cCoordinatedSliceImageGenerator.h"
#include "volume/cUncompressedVolume.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "system/cTimer.h"
#include "testing/MainLoopTestSupport.h"

#include "host/time/clock.h"
#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using zemImaging::cImage;
using zemVolumeApp::sImageGeneratorSet;

// A generator whose run, image and idleness the test sets by hand.
class cSetFakeGenerator : public zemVolumeApp::cPlaneSliceGenerator {
public:
    void setResultHandler(ResultHandler handler) override { resultHandler = std::move(handler); }
    void setRunEndHandler(ResultHandler handler) override { runEndHandler = std::move(handler); }
    bool isEnabled() const override { return enabled; }
    void setEnabled(bool value) override { enabled = value; }
    void requestImage() override { ++requests; }
    void setVolumeTransform(const zemMath::RigidBodyTransformT<float>&) override {}
    void setPixelSize(float) override {}
    zemMath::TransformT<float> getSlice() const override { return {}; }
    void setSlice(const zemMath::RigidBodyTransformT<float>&) override {}
    zemMath::Dimension2<unsigned> getImageSize() const override { return {}; }
    void setImageSize(const zemMath::Dimension2<unsigned>&, bool) override {}
    bool hasNewImage() const override { return newImage; }
    bool isRunning() const override { return running; }
    bool announceRunEnd() override {
        if (running) ++endsAsked;
        return running;
    }
    bool waitUntilFinished(int milliseconds) override {
        waitedFor = milliseconds;
        return finishesInTime;
    }
    void takeImage(cImage& target, zemMath::TransformT<float>& transform) override {
        target.reshape({image.width(), image.height()}, target.pixelFormat(), target.componentType(), false);
        target.copyFrom(image, 255);
        transform.setTranslation(sliceTranslation);
        newImage = false;
        ++takes;
    }
    void startPendingRequest() override {
        ++pendingStarts;
        // Lets a test act in the middle of handOver, at the moment the held-back request is
        // started.
        if (duringStart) duringStart();
    }

    ResultHandler resultHandler;
    ResultHandler runEndHandler;
    int endsAsked = 0;
    bool enabled = false;
    int requests = 0;
    bool newImage = false;
    bool running = false;
    bool finishesInTime = true;
    int waitedFor = -1;
    int takes = 0;
    int pendingStarts = 0;
    std::function<void()> duringStart;
    cImage image{zemImaging::RowOrder::TopDown, {2, 1}, zemImaging::PixelFormat::BGRA, zemImaging::componentType8Bit};
    zemMath::Vector3<float> sliceTranslation{1, 2, 3};
};

struct sSetFixture {
    sSetFixture() {
        auto owned = std::make_unique<cSetFakeGenerator>();
        // The set takes ownership next; this raw pointer keeps the fake reachable and is valid
        // only while the set lives.
        fake = owned.get();
        set = std::make_unique<sImageGeneratorSet>(std::move(owned), [this] { ++afterResults; });
    }
    bool handOver() { return set->handOver({&target}, transform); }

    cSetFakeGenerator* fake = nullptr;
    // Atomic because one test reports a result from a worker thread. Declared before the set,
    // whose callback counts here, so that it is destroyed after it.
    std::atomic<int> afterResults{0};
    std::unique_ptr<sImageGeneratorSet> set;
    cImage target{zemImaging::RowOrder::BottomUp, {0, 0}, zemImaging::PixelFormat::BGRA,
                  zemImaging::componentType8Bit};
    zemMath::TransformT<float> transform;
};

// One step of the generator's life and what the main thread's hand-over
// before the next frame makes of it.
using State = sImageGeneratorSet::State;

struct sHandOverStep {
    const char* name;
    bool result;  // a result arrives before the frame
    bool newImage, running, finishesInTime;
    bool taken;
    int pendingStarts;  // in total so far
    State state;
};

TEST(sImageGeneratorSetTest, StatesFollowResultsAndIdleness) {
    sSetFixture f;
    // Rows build on each other, and pendingStarts is a running total. In the third row the
    // generator is busy, so the image is taken but no request is started. The fifth runs out of
    // time: the image is still taken, the state stays Idle and the run's end is asked for. In the
    // sixth the fake still says it is running, yet the request goes, because the wait reported the
    // run as finished.
    const sHandOverStep steps[] = {
        {"nothing yet, idle: the held-back request goes", false, false, false, true, false, 1, State::PendingStarted},
        {"nothing new, idle: not started again", false, false, false, true, false, 1, State::PendingStarted},
        {"a result while the generator still runs", true, false, true, true, true, 1, State::Idle},
        {"idle again: the held-back request goes", false, false, false, true, false, 2, State::PendingStarted},
        {"a new image and a run not done within 1 ms", true, true, true, false, true, 2, State::Idle},
        {"a new image, the run ends in time", true, true, true, true, true, 3, State::PendingStarted},
    };
    for (const sHandOverStep& s : steps) {
        SCOPED_TRACE(s.name);
        f.fake->newImage = s.newImage;
        f.fake->running = s.running;
        f.fake->finishesInTime = s.finishesInTime;
        if (s.result) {
            f.fake->resultHandler();
            EXPECT_EQ(f.set->getState(), State::ImageWaits);
        }
        EXPECT_EQ(f.handOver(), s.taken);
        EXPECT_EQ(f.fake->pendingStarts, s.pendingStarts);
        EXPECT_EQ(f.set->getState(), s.state);
        if (s.newImage) EXPECT_EQ(f.fake->waitedFor, 1);
    }
    EXPECT_EQ(f.fake->takes, 3);
    EXPECT_EQ(f.afterResults.load(), 3);
    EXPECT_EQ(f.fake->endsAsked, 1) << "only the run still busy past its wait";
    EXPECT_EQ(f.transform.getTranslation().z, 3.0f);
}

TEST(sImageGeneratorSetTest, TakenImageIsOpaqueAndAnnouncedWhole) {
    sSetFixture f;
    // The taken pixel keeps its alpha byte of 0, yet the target must report no transparency.
    // Opaque is thus a property of the image here, not a rewrite of its pixels.
    const std::uint8_t seeThrough[4] = {10, 20, 30, 0};
    f.fake->image.setPixel(1, 0, seeThrough);
    int announcements = 0;
    f.target.imageChanged.addHandler([&](cImage*, unsigned first, unsigned last) {
        ++announcements;
        EXPECT_EQ(first, 0u);
        EXPECT_EQ(last, 1u);
    });
    f.fake->resultHandler();
    ASSERT_TRUE(f.handOver());
    EXPECT_FALSE(f.target.hasTransparency());
    EXPECT_GE(announcements, 1);
    std::uint8_t pixel[4];
    ASSERT_TRUE(f.target.getPixel(1, 0, pixel));
    EXPECT_EQ(pixel[3], 0);
}

TEST(sImageGeneratorSetTest, GreySampleGoesThroughTheWindowOutsideTransparent) {
    sSetFixture f;
    const std::int16_t outside = -1000;
    f.fake->image = cImage(zemImaging::RowOrder::BottomUp, {2, 1}, zemImaging::PixelFormat::Grey,
                           zemImaging::componentType16Bit);
    const std::int16_t samples[2] = {outside, 300};
    std::memcpy(f.fake->image.data(), samples, sizeof samples);
    cImage grey(zemImaging::RowOrder::TopDown, {0, 0}, zemImaging::PixelFormat::Grey, zemImaging::componentType16Bit);
    f.fake->resultHandler();
    // Window 0 .. 400: 300 is three quarters up.
    ASSERT_TRUE(f.set->handOver({&f.target, &grey, 200, 400, static_cast<std::uint16_t>(outside)}, f.transform));
    std::uint8_t pixel[4];
    ASSERT_TRUE(f.target.getPixel(0, 0, pixel));
    EXPECT_EQ(pixel[3], 0);
    ASSERT_TRUE(f.target.getPixel(1, 0, pixel));
    EXPECT_EQ(pixel[0], 300 * 255 / 400);
    EXPECT_EQ(pixel[3], 255);
    EXPECT_FALSE(f.target.hasTransparency());
}

// The generator's worker reports its next result while the main thread is
// starting the held-back request: the result must survive the change to 3.
TEST(sImageGeneratorSetTest, ResultDuringThePendingStartIsKept) {
    sSetFixture f;
    std::thread worker;
    // The worker is joined after handOver, not here, so its result may land before or after the
    // set's own state change; either order must end in ImageWaits.
    f.fake->duringStart = [&] { worker = std::thread([&] { f.fake->resultHandler(); }); };
    f.fake->resultHandler();
    ASSERT_TRUE(f.handOver());
    worker.join();
    // The next handOver may start a request again. With the hook still set, that would leave a
    // thread nobody joins, and destroying such a thread ends the program.
    f.fake->duringStart = nullptr;
    EXPECT_EQ(f.set->getState(), State::ImageWaits);
    EXPECT_EQ(f.afterResults.load(), 2);
    EXPECT_TRUE(f.handOver());
}

// The scene's own generator, its delay timer on its thread, on a message
// clock that stands still until moved. Its first run is held in its result
// listener past the hand-over's 1 ms wait (as a loaded machine may hold the
// run's thread) and no other frame is asked for: the run's end alone asks for
// the frame that lets the refined run go, and the refined image follows once
// the delay has passed.
TEST(sImageGeneratorSetTest, ARunEndingAfterTheHandOverStillLeadsToTheRefinedSlice) {
    auto clock = std::make_shared<host::cManualClock>();
    host::setMessageClock(clock);
    zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
    {
        auto volume = std::make_shared<zemImaging::cUncompressedVolume>(
            zemImaging::cUncompressedVolume::Colour24, zemMath::Vector3<std::uint32_t>{16, 16, 16},
            zemMath::Vector3<std::int32_t>{}, zemMath::Vector3<float>{1.0f, 1.0f, 1.0f});
        auto generator = zemVolumeApp::makeCoordinatedPlaneSliceGenerator(volume, zemCore::cString("3D-Held"));
        generator->setPixelSize(1.0f);
        generator->setImageSize({16, 16}, false);
        generator->setSlice(zemMath::RigidBodyTransformT<float>(volume->getCenter(), zemMath::IdentityRotation));

        // These four are declared before the set because its callback uses them from the worker;
        // the set is destroyed first.
        std::mutex lock;
        std::condition_variable changed;
        int asks = 0;
        bool open = false;
        // Checks the condition under the lock that guards asks and open, and gives up after the
        // guard time, returning false instead of hanging.
        const auto waitFor = [&](const std::function<bool()>& done) {
            std::unique_lock held(lock);
            return changed.wait_for(held, lumivorTesting::kMainLoopGuard, done);
        };
        sImageGeneratorSet set(std::move(generator), [&] {
            std::unique_lock held(lock);
            ++asks;
            changed.notify_all();
            // Only the first call blocks, and it does so inside the run's result listener, so the
            // run cannot end before open is set or the guard time is over. Waiting releases the
            // lock, which lets the main thread read asks meanwhile.
            if (asks == 1) changed.wait_for(held, lumivorTesting::kMainLoopGuard, [&] { return open; });
        });
        cImage target(zemImaging::RowOrder::BottomUp, {0, 0}, zemImaging::PixelFormat::BGRA,
                      zemImaging::componentType8Bit);
        zemMath::TransformT<float> slice;
        set.colorGenerator->setEnabled(true);
        set.colorGenerator->requestImage();
        ASSERT_TRUE(waitFor([&] { return asks == 1; }));
        // The first image is handed over while its run is still blocked, so the 1 ms wait runs out
        // and the next request cannot start yet.
        ASSERT_TRUE(set.handOver({&target}, slice));
        EXPECT_EQ(target.width(), 16u);
        EXPECT_NE(set.getState(), State::PendingStarted) << "the run was still busy";

        {
            std::lock_guard held(lock);
            open = true;
            changed.notify_all();
        }
        ASSERT_TRUE(set.colorGenerator->waitUntilFinished(static_cast<int>(lumivorTesting::kMainLoopGuard.count())));
        // The second ask brings no image; it comes from the run's end. The hand-over after it
        // returns false but releases the held-back request.
        ASSERT_TRUE(waitFor([&] { return asks == 2; })) << "the run's end asks for a frame";
        EXPECT_FALSE(set.handOver({&target}, slice));
        EXPECT_EQ(set.getState(), State::PendingStarted);

        clock->advance(std::chrono::milliseconds(zemImaging::cCoordinatedSliceImageGenerator::delayMilliseconds));
        ASSERT_TRUE(waitFor([&] { return asks == 3; })) << "the refined run's image";
        EXPECT_TRUE(set.handOver({&target}, slice));
    }
    // The inner scope ends first, so the set and its generator are gone before the check and the
    // clock they ran under are withdrawn.
    zemUtilities::cTimer::setUIApplicationCheck(nullptr);
    host::setMessageClock(nullptr);
}

}  // namespace
