/*
 * Runs a threaded action with a progress window on an overlay controller and follows the window
 * from its showing to its removal. The work waits on a promise held by the test, so it stays half
 * done while the window is examined. What the worker reports is awaited by pumping the main loop.
 */
#include "ui/overlay/cOverlayProgressWindow.h"

#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlProgressPanel.h"
#include "ui/overlay/cOverlayControlWindow.h"
#include "ui/overlay/cOverlayController.h"

#include "system/cThreadedProgress.h"
#include "system/cThreadedProgressAction.h"
#include "system/cTimer.h"

#include "testing/MainLoopTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>

namespace {

using zemCore::cString;
using zemMath::Rectangle;
using zemUtilities::cThreadedProgressAction;

TEST(cOverlayProgressWindowTest, ShowsTheActionsProgressOnTheControllerWhileTheWorkRuns) {
    zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
    auto controller = std::make_shared<zemUI::cOverlayController>();
    controller->getRoot()->setBounds({0, 0, 1000, 700});
    std::promise<void> release;
    // Shared, since the work's lambda captures a copy, which a plain future does not allow.
    std::shared_future<void> released = release.get_future().share();
    std::optional<cThreadedProgressAction::Status> finished;
    cThreadedProgressAction::start(
        [released](std::shared_ptr<zemCore::cProgress> progress) {
            // Set before the progress: the test waits for 0.5 and then reads the text without
            // waiting again.
            progress->setText(cString("Reading"));
            progress->setProgress(0.5f);
            // Bounded, so that a failing test ends instead of hanging.
            released.wait_for(lumivorTesting::kMainLoopGuard);
            return cThreadedProgressAction::Status();
        },
        cString("Loading the atlas"), zemUI::cOverlayProgressWindow::makerFor(controller),
        [&finished](cThreadedProgressAction::Status status) { finished = std::move(status); });

    ASSERT_EQ(controller->getLayers().size(), 1u) << "shown before the work starts";
    auto window = std::dynamic_pointer_cast<zemUI::cOverlayControlWindow>(controller->getLayers()[0]);
    ASSERT_NE(window, nullptr);
    // The 500 x 100 panel plus 8 on each side gives 516 x 116, centred in the root: (1000 - 516) /
    // 2 = 242 and (700 - 116) / 2 = 292.
    EXPECT_EQ(window->getBounds(), Rectangle<int>(242, 292, 516, 116));
    ASSERT_EQ(window->getChildren().size(), 1u);
    auto panel = std::dynamic_pointer_cast<zemUI::cOverlayControlProgressPanel>(window->getChildren()[0]);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getBounds(), Rectangle<int>(8, 8, 500, 100));
    EXPECT_EQ(panel->getTitle(), "Loading the atlas");
    ASSERT_NE(std::dynamic_pointer_cast<zemUI::cThreadedProgress>(panel->getProgress()), nullptr);
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return panel->getProgress()->progress() == 0.5f; }));
    EXPECT_EQ(panel->getProgress()->text(), "Reading");

    release.set_value();
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return finished.has_value(); }));
    // Needs a wait of its own, because the window may still be there when the finish callback has
    // run.
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return controller->getLayers().empty(); }))
        << "taken off the controller a turn after the work ends";
    EXPECT_EQ(window->getParent(), nullptr);
    zemUtilities::cTimer::setUIApplicationCheck(nullptr);
}

}  // namespace
