/*
 * Checks a progress object through its public calls: its starting values, cancelling, a call made
 * through the base class, and copying. Listeners that record what they receive show how often an
 * event fired and with which value.
 */
#include "system/cConcreteProgress.h"

#include <gtest/gtest.h>

#include <vector>

using zemCore::cString;
using zemUtilities::cConcreteProgress;

namespace {

TEST(cConcreteProgressTest, StartsWithTheGivenTextAndWeight) {
    const cConcreteProgress progress(cString("Downloading"), 7);
    EXPECT_EQ(progress.text().toStdString(), "Downloading");
    EXPECT_EQ(progress.weight(), 7);
    EXPECT_EQ(progress.progress(), 0.0f);
    EXPECT_FALSE(progress.isCancellable());
    EXPECT_FALSE(progress.isCancelled());
}

TEST(cConcreteProgressTest, CancelWorksOnceAndOnlyWhenCancellable) {
    struct sCancelCase {
        const char* name;
        bool cancellable;
        std::vector<bool> fired;  // after two cancels
    };
    // When cancellable, the first cancel fires true and the second fires nothing, so two calls
    // leave {true}. Otherwise both calls are ignored and the list stays empty.
    const sCancelCase cases[] = {{"NotCancellable", false, {}}, {"Cancellable", true, {true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cConcreteProgress progress(cString(), 1);
        progress.setCancellable(c.cancellable);
        std::vector<bool> fired;
        progress.cancelledEvent.addListener(1, [&](bool value) { fired.push_back(value); });
        progress.cancel();
        progress.cancel();
        EXPECT_EQ(fired, c.fired);
        EXPECT_EQ(progress.isCancelled(), c.cancellable);
    }
}

TEST(cConcreteProgressTest, CancelThroughTheBaseReachesTheOverride) {
    cConcreteProgress progress(cString(), 1);
    progress.setCancellable(true);
    zemCore::cProgress& base = progress;
    base.cancel();
    EXPECT_TRUE(base.isCancelled());
}

TEST(cConcreteProgressTest, CopyIsASnapshotWithoutListeners) {
    cConcreteProgress progress(cString("Step"), 3);
    progress.setProgress(0.5f);
    progress.setCancellable(true);
    progress.cancel();
    int calls = 0;
    progress.progressEvent.addListener(1, [&](float) { ++calls; });

    // The copy takes the values of this moment, the cancelled state included. The listener stays
    // with the original, so setting the copy's progress to 1.0 leaves calls at 0.
    cConcreteProgress snapshot(progress);
    EXPECT_EQ(snapshot.progress(), 0.5f);
    EXPECT_EQ(snapshot.text().toStdString(), "Step");
    EXPECT_EQ(snapshot.weight(), 3);
    EXPECT_TRUE(snapshot.isCancelled());
    snapshot.setProgress(1.0f);
    EXPECT_EQ(calls, 0);
}

}  // namespace
