#include "host/browser/webkit/detail/boundedWaits.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>

using host::webkit::drainMainContext;
using host::webkit::waitAnswering;
using Clock = std::chrono::steady_clock;

namespace {

gboolean countOnce(gpointer data) {
    ++*static_cast<int*>(data);
    return G_SOURCE_REMOVE;
}

gboolean countAndRearm(gpointer data) {
    ++*static_cast<int*>(data);
    return G_SOURCE_CONTINUE;
}

// What GTK has left once the loop ends is run; a source that re-arms itself
// is given up at the deadline instead of running for ever.
TEST(boundedWaitsTest, TheDrainRunsWhatIsReadyAndGivesUpOnASourceThatComesBack) {
    GMainContext* context = g_main_context_new();
    int once = 0;
    for (int i = 0; i < 3; ++i) {
        GSource* source = g_idle_source_new();
        g_source_set_callback(source, countOnce, &once, nullptr);
        g_source_attach(source, context);
        g_source_unref(source);
    }
    EXPECT_TRUE(drainMainContext(context, Clock::now() + std::chrono::seconds(5)));
    EXPECT_EQ(once, 3);

    int again = 0;
    GSource* rearming = g_idle_source_new();
    g_source_set_callback(rearming, countAndRearm, &again, nullptr);
    g_source_attach(rearming, context);
    const auto began = Clock::now();
    EXPECT_FALSE(drainMainContext(context, began + std::chrono::milliseconds(50)));
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(5));
    EXPECT_GT(again, 1);
    g_source_destroy(rearming);
    g_source_unref(rearming);
    g_main_context_unref(context);
}

// The stop waits for the browser thread while it answers that thread, and
// only until its deadline.
TEST(boundedWaitsTest, TheWaitForTheBrowserThreadAnswersItAndEndsAtItsDeadline) {
    std::promise<void> finished;
    const std::future<void> future = finished.get_future();
    int answered = 0;
    const auto began = Clock::now();
    EXPECT_FALSE(waitAnswering(future, began + std::chrono::milliseconds(50), [&answered] { ++answered; }));
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(5));
    EXPECT_GT(answered, 0);

    finished.set_value();
    EXPECT_TRUE(waitAnswering(future, Clock::now() + std::chrono::seconds(5), [] {}));
}

}  // namespace
