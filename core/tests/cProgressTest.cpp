#include "core/cProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zemCore::cProgress;
using zemCore::cString;

namespace {

// Writes every event of a progress into one ordered log.
class cProgressLog {
public:
    explicit cProgressLog(cProgress& progress) {
        progress.progressEvent.addListener(1, [this](float value) { entries.push_back("progress " + std::to_string(value)); });
        progress.textEvent.addListener(1, [this](const cString& text) { entries.push_back("text " + text.toStdString()); });
        progress.runningEvent.addListener(1, [this](bool value) { entries.push_back(flag("running", value)); });
        progress.cancellableEvent.addListener(1, [this](bool value) { entries.push_back(flag("cancellable", value)); });
        progress.cancelledEvent.addListener(1, [this](bool value) { entries.push_back(flag("cancelled", value)); });
    }

    std::vector<std::string> entries;

private:
    static std::string flag(const char* name, bool value) { return std::string(name) + (value ? " true" : " false"); }
};

using Entries = std::vector<std::string>;

TEST(cProgressTest, NewProgressIsEmpty) {
    const cProgress progress;
    EXPECT_EQ(progress.progress(), 0.0f);
    EXPECT_TRUE(progress.text().isEmpty());
    EXPECT_FALSE(progress.isRunning());
    EXPECT_FALSE(progress.isCancellable());
    EXPECT_FALSE(progress.isCancelled());
    EXPECT_EQ(progress.weight(), 1);
}

struct sProgressCase {
    const char* name;
    std::vector<float> values;  // handed to setProgress in turn
    std::vector<float> fired;
    float last;
};

class cProgressValueTest : public testing::TestWithParam<sProgressCase> {};

TEST_P(cProgressValueTest, ClampsAndFiresOnlyOnRealChange) {
    const auto& c = GetParam();
    cProgress progress;
    std::vector<float> fired;
    progress.progressEvent.addListener(1, [&](float value) { fired.push_back(value); });
    for (float value : c.values)
        progress.setProgress(value);
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(progress.progress(), c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, cProgressValueTest,
    testing::Values(sProgressCase{"AboveOneTwice", {1.5f, 1.2f}, {1.0f}, 1.0f},
                    sProgressCase{"BelowZeroOnNew", {-0.1f}, {}, 0.0f},
                    sProgressCase{"SameValueTwice", {0.25f, 0.25f}, {0.25f}, 0.25f},
                    sProgressCase{"UpAndBackDown", {0.5f, 0.75f, -3.0f}, {0.5f, 0.75f, 0.0f}, 0.0f},
                    sProgressCase{"ExactBounds", {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f}, 0.0f}),
    [](const testing::TestParamInfo<sProgressCase>& info) { return std::string(info.param.name); });

TEST(cProgressTest, AddProgressClampsLikeSetProgress) {
    cProgress progress;
    std::vector<float> fired;
    progress.progressEvent.addListener(1, [&](float value) { fired.push_back(value); });
    progress.addProgress(0.5f);
    progress.addProgress(0.75f);
    progress.addProgress(0.1f);
    progress.addProgress(-2.0f);
    EXPECT_EQ(fired, (std::vector<float>{0.5f, 1.0f, 0.0f}));
}

TEST(cProgressTest, TextAndFlagsFireOnlyOnRealChange) {
    cProgress progress;
    cProgressLog log(progress);
    progress.setText(cString("Loading"));
    progress.setText(cString("Loading"));
    progress.setText(cString("loading"));  // ordinal: case counts
    progress.setRunning(false);
    progress.setRunning(true);
    progress.setRunning(true);
    progress.setCancellable(true);
    progress.setCancellable(true);
    progress.setCancellable(false);
    EXPECT_EQ(log.entries, (Entries{"text Loading", "text loading", "running true", "cancellable true",
                                    "cancellable false"}));
    EXPECT_EQ(progress.text().toStdString(), "loading");
    EXPECT_TRUE(progress.isRunning());
    EXPECT_FALSE(progress.isCancellable());
}

TEST(cProgressTest, TextListenerReceivesTheStoredText) {
    cProgress progress;
    const cString* received = nullptr;
    progress.textEvent.addListener(1, [&](const cString& text) { received = &text; });
    progress.setText(cString("step"));
    EXPECT_EQ(received, &progress.text());
}

TEST(cProgressTest, BaseCancelReportsTheFlagAndChangesNothing) {
    cProgress progress;
    progress.setCancellable(true);
    cProgressLog log(progress);
    progress.cancel();
    progress.cancel();
    EXPECT_EQ(log.entries, (Entries{"cancelled false", "cancelled false"}));
    EXPECT_FALSE(progress.isCancelled());
}

// A progress that can be cancelled, to give copyFrom a cancelled source.
class cCancelledProgress : public cProgress {
public:
    cCancelledProgress() { mCancelled = true; }
};

TEST(cProgressTest, CopyFromTakesOverInOrderAndFiresOnlyWhatDiffers) {
    cCancelledProgress source;
    source.setProgress(0.4f);
    source.setRunning(true);
    source.setCancellable(true);
    source.setText(cString("Copying"));

    cProgress target;
    target.setCancellable(true);
    cProgressLog log(target);
    target.copyFrom(source);
    EXPECT_EQ(log.entries, (Entries{"progress 0.400000", "running true", "text Copying", "cancelled true"}));
    EXPECT_TRUE(target.isCancelled());

    log.entries.clear();
    target.copyFrom(source);
    EXPECT_TRUE(log.entries.empty());

    // A fresh source takes everything back, the cancelled flag included.
    target.copyFrom(cProgress());
    EXPECT_EQ(log.entries, (Entries{"progress 0.000000", "running false", "cancellable false", "text ",
                                    "cancelled false"}));
}

TEST(cProgressTest, CopyTakesValuesButNotListeners) {
    cCancelledProgress source;
    source.setProgress(0.5f);
    source.setText(cString("half"));
    source.setRunning(true);
    int calls = 0;
    source.progressEvent.addListener(1, [&](float) { ++calls; });

    cProgress copy(source);
    EXPECT_EQ(copy.progress(), 0.5f);
    EXPECT_EQ(copy.text().toStdString(), "half");
    EXPECT_TRUE(copy.isRunning());
    EXPECT_TRUE(copy.isCancelled());
    copy.setProgress(0.75f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(copy.progressEvent.hasListeners());
}

}  // namespace
