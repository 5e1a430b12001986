/*
 * Gives a progress source known values at known times and checks the rate, the text and the time
 * left that the estimation derives from them. start() takes the first sample at 0; report() moves
 * the time before the value, since setting the value is what triggers the next sample. rate() is
 * in bytes per millisecond, while the text shows it per second. Size formatting is tested by
 * itself at the end.
 */
#include "ui/overlay/cProgressTimeEstimation.h"

#include "ui/input/tests/InputTestSupport.h"

#include "system/cConcreteProgress.h"
#include "system/cTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;
using zemCore::cString;
using zemUI::cProgressTimeEstimation;
using zemUI::formatDataSize;
using zemUtilities::cConcreteProgress;

const std::string kEstimatingSuffix = "\r\nEstimating...";

class cProgressTimeEstimationTest : public zemUITest::cInputClockTest {
protected:
    // An estimation of total bytes over a running source at 0, started.
    std::unique_ptr<cProgressTimeEstimation> start(std::int64_t total, bool withTimer = false) {
        // The source must stand at 0 here, because update() takes the starting sample from it;
        // tests that use it again reset it first.
        source->setRunning(true);
        auto estimation = std::make_unique<cProgressTimeEstimation>(source, total, withTimer);
        estimation->update();
        return estimation;
    }
    // The source moves to the value after the given time.
    void report(std::chrono::milliseconds after, float value) {
        advance(after);
        source->setProgress(value);
    }

    std::shared_ptr<cConcreteProgress> source = std::make_shared<cConcreteProgress>(cString("Downloading"), 7);
};

TEST_F(cProgressTimeEstimationTest, DescribesAmountsRateAndTimeLeft) {
    auto estimation = start(5000000);
    EXPECT_EQ(estimation->suffix(), kEstimatingSuffix);
    EXPECT_EQ(estimation->text(), "Downloading" + kEstimatingSuffix);
    EXPECT_EQ(estimation->weight(), 7);
    report(10s, 0.5f);
    // 2500000 bytes in 10000 ms. In the text this is 250000 / 1024 = 244 KB a second and 2500000 /
    // 1048576 = 2.4 MB, with 10 seconds left for the other half.
    EXPECT_EQ(estimation->rate(), 250.0f);
    const std::string expected =
        "\r\n2.4 MB of 4.8 MB (244 KB/sec) - less than one minute remaining";
    EXPECT_EQ(estimation->suffix(), expected);
    EXPECT_EQ(estimation->text(), "Downloading" + expected);
    EXPECT_EQ(estimation->progress(), 0.5f);
    source->setText(cString("Unpacking"));
    EXPECT_EQ(estimation->text(), "Unpacking" + expected);
}

TEST_F(cProgressTimeEstimationTest, WritesTheTimeLeftByItsSize) {
    struct sRemainingCase {
        std::chrono::milliseconds left;
        const char* expected;
    };
    // Half done in `left`, at exactly one byte per millisecond: as much again
    // is left.
    const sRemainingCase cases[] = {
        {59999ms, " - less than one minute remaining"},
        {75s, " - 01:15 remaining"},
        {3723s, " - 1:02:03 remaining"},
        {93790s, " - 26:03:10 remaining"},
    };
    for (const sRemainingCase& item : cases) {
        SCOPED_TRACE(item.expected);
        source->setProgress(0.0f);
        // For 75 s the total is 150000 bytes, half of them done in 75000 ms, which leaves 75000
        // ms, or 01:15. Hours are not turned into days: 93790 s is 26 h, 3 min and 10 s.
        auto estimation = start(2 * item.left.count());
        report(item.left, 0.5f);
        EXPECT_EQ(estimation->rate(), 1.0f);
        const std::string suffix = estimation->suffix().toStdString();
        const std::string expected = item.expected;
        ASSERT_GE(suffix.size(), expected.size());
        EXPECT_EQ(suffix.substr(suffix.size() - expected.size()), expected);
    }
}

TEST_F(cProgressTimeEstimationTest, SamplesAtLeastOneSecondApart) {
    auto estimation = start(5000000);
    for (auto early : {0ms, 500ms, 999ms}) {
        SCOPED_TRACE(early.count());
        source->setProgress(0.0f);
        auto fresh = start(5000000);
        report(early, 0.25f);
        EXPECT_EQ(fresh->suffix(), kEstimatingSuffix);
        EXPECT_EQ(fresh->rate(), 0.0f);
    }
    // The one-second spacing counts from the last sample, not the last call.
    source->setProgress(0.0f);
    auto sampled = start(5000000);
    report(10s, 0.5f);
    const cString first = sampled->suffix();
    // At 999 ms nothing is sampled and the spacing does not start again, so 1 ms later the full
    // second is reached.
    report(999ms, 0.75f);
    EXPECT_EQ(sampled->suffix(), first);
    report(1ms, 0.8f);
    EXPECT_NE(sampled->suffix(), first);
}

TEST_F(cProgressTimeEstimationTest, LaterSamplesMoveTheRateSlowlyAndStallsDropIt) {
    auto estimation = start(5000000);
    report(10s, 0.5f);
    ASSERT_EQ(estimation->rate(), 250.0f);
    // 5000 bytes a millisecond for a second moves the rate by 1 % of it.
    report(1s, 0.5f + 5000000.0f / 5000000.0f * 0.001f);
    // 0.001 of 5000000 bytes is 5000 in 1000 ms, a rate of 5. The old rate keeps 99 %: 247.5 +
    // 0.05 = 247.55. The first sample, in contrast, set the rate directly.
    EXPECT_NEAR(estimation->rate(), 250.0f * 0.99f + 5.0f * 0.01f, 0.01f);
    // Three stalled samples in a row leave a positive rate; the fourth sets it to 0.
    for (int stalled = 1; stalled <= 4; ++stalled) {
        SCOPED_TRACE(stalled);
        advance(1s);
        estimation->update();
        if (stalled < 4)
            EXPECT_GT(estimation->rate(), 0.0f);
        else
            EXPECT_EQ(estimation->rate(), 0.0f);
    }
    // At a rate of 0 no time left can be worked out, so that part is missing.
    EXPECT_EQ(estimation->suffix(), "\r\n2.4 MB of 4.8 MB (0 bytes/sec)");
}

TEST_F(cProgressTimeEstimationTest, FinishesAndStartsOverOnTheNextUpdate) {
    auto estimation = start(5000000, true);
    ASSERT_NE(estimation->timer(), nullptr);
    EXPECT_TRUE(estimation->timer()->isRunning());
    // Full progress is not enough: the source must also stop running, and that stops the timer
    // too.
    source->setProgress(1.0f);
    EXPECT_NE(estimation->suffix(), "\r\nFinished") << "still running";
    source->setRunning(false);
    EXPECT_EQ(estimation->suffix(), "\r\nFinished");
    EXPECT_FALSE(estimation->timer()->isRunning());
    // The source is not set running again; a value below 1 is enough to start over.
    source->setProgress(0.5f);
    EXPECT_EQ(estimation->suffix(), kEstimatingSuffix);
    EXPECT_TRUE(estimation->timer()->isRunning());
}

TEST_F(cProgressTimeEstimationTest, TheTimerKeepsTheEstimateMovingWhileTheSourceIsSilent) {
    auto estimation = start(5000000, true);
    advance(1s);
    source->setProgress(0.5f);
    const cString sampled = estimation->suffix();
    EXPECT_NE(sampled, kEstimatingSuffix);
    // Each tick samples the unchanged value, and 2 s is more than the one-second spacing, so none
    // is skipped.
    for (int tick = 0; tick < 4; ++tick) advance(2s);
    EXPECT_EQ(estimation->rate(), 0.0f) << "four silent ticks are four stalled samples";
}

TEST_F(cProgressTimeEstimationTest, ForwardsCancellingAndFollowsAReplacedSource) {
    source->setCancellable(true);
    auto estimation = start(1000);
    EXPECT_TRUE(estimation->isCancellable());
    estimation->cancel();
    EXPECT_TRUE(source->isCancelled());

    // Without a source cancel() does nothing. The fixture still holds the old source, so its text
    // change below does happen but must not arrive.
    estimation->setSource(nullptr);
    EXPECT_FALSE(estimation->isRunning());
    EXPECT_FALSE(estimation->isCancellable());
    EXPECT_EQ(estimation->weight(), 0);
    EXPECT_NO_THROW(estimation->cancel());
    source->setText(cString("gone"));
    EXPECT_FALSE(estimation->text().contains(cString("gone")));
}

TEST(formatDataSizeTest, ChoosesTheUnitAndItsDecimals) {
    struct sSizeCase {
        double value;
        int decimals;
        bool unitDecimals;
        const char* expected;
    };
    const double kilo = 1024.0;
    // A unit is kept up to and including 1024 of it: 1024 stays in bytes, 1025 becomes 1 KB. TB is
    // the last unit, so larger values just grow. With unitDecimals, KB has no decimals of its own,
    // MB one, GB two and TB three.
    const sSizeCase cases[] = {
        {0, 0, true, "0 bytes"},
        {1024, 0, true, "1024 bytes"},
        {1025, 0, true, "1 KB"},
        {kilo * kilo, 0, true, "1024 KB"},
        {kilo * kilo + 1, 0, true, "1.0 MB"},
        {kilo * kilo * kilo, 0, true, "1024.0 MB"},
        {kilo * kilo * kilo + 1, 0, true, "1.00 GB"},
        {kilo * kilo * kilo * kilo, 0, true, "1024.00 GB"},
        {kilo * kilo * kilo * kilo * 1.5, 0, true, "1.500 TB"},
        {kilo * kilo * kilo * kilo * kilo * 2, 0, true, "2048.000 TB"},
        {kilo * kilo * 1.25, 0, false, "1 MB"},
        {1536, 2, false, "1.50 KB"},
        {1536, 1, true, "1.5 KB"},
    };
    for (const sSizeCase& item : cases) {
        SCOPED_TRACE(item.expected);
        EXPECT_EQ(formatDataSize(item.value, item.decimals, item.unitDecimals), item.expected);
    }
}

}  // namespace
