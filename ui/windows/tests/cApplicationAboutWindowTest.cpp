/*
 * Exercises the about window against recording peers: its version texts, the layout it builds from
 * its picture, and the progress bar and cancel button that follow an attached progress. Making the
 * peer builds the viewer, texts, bar and button; the layout numbers filled in during that build
 * decide where they go. Attaching a progress then shows the bar, and its cancellable flag decides
 * whether the button takes part of the bar's width. The tests read the results back as
 * rounded-down bounds, visibility flags and listener state.
 */
#include "ui/windows/cApplicationAboutWindow.h"

#include "ui/widgets/cButton.h"
#include "ui/widgets/cProgressBar.h"
#include "ui/views/cProgressImageViewer.h"

#include "ui/testing/RecordingPeers.h"

#include "canvas/cFont.h"
#include "canvas/image/cImage.h"
#include "canvas/cTextRegion.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using namespace zemUI;
using zemCore::cProgress;
using zemCore::cVersion;
using zemUITest::cRecordingPeerScope;

// Counts the cancel calls and still passes them on, so the progress behaves as a real one while a
// test checks how often the button reached it.
class cCancelCountingProgress : public cProgress {
public:
    void cancel() override {
        ++cancels;
        cProgress::cancel();
    }
    int cancels = 0;
};

// Turns a rectangle into "x y width height", so that int and float bounds compare with the same
// kind of literal. The casts cut off fractions: 30.7 reads as 30, so a difference below one unit
// does not show.
template <typename T>
std::string placementText(const Rectangle<T>& r) {
    return std::to_string(static_cast<int>(r.x)) + " " + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.width)) + " " + std::to_string(static_cast<int>(r.height));
}

class cApplicationAboutWindowTest : public testing::Test {
protected:
    // The parts exist only once the window is built, so the getters used by the tests need this
    // call first.
    void SetUp() override { window->ensurePeer(); }

    // Declared before the window, so the recording peers are in place when it is constructed and
    // are still there when it is destroyed.
    cRecordingPeerScope scope;
    std::shared_ptr<cApplicationAboutWindow> window = std::make_shared<cApplicationAboutWindow>(cString());
};

TEST(cApplicationAboutWindowTextTest, VersionShowsThreeComponentsLessTrailingZerosAndTheFourthAsBuild) {
    struct sCase {
        const char* version;
        const char* line;
        const char* build;
    };
    const sCase cases[] = {
        {"4.1.0.123", "Version 4.1", "123"},
        {"4.1.2.7", "Version 4.1.2", "7"},
        {"4.1", "Version 4.1", "0"},
        {"4.0.0.0", "Version 4.0", "0"},
        {"6", "Version 6.0", "0"},
        {"5.0.3.0.9", "Version 5.0.3", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const cVersion version{cString(c.version)};
        EXPECT_EQ(cApplicationAboutWindow::versionLine(version).toStdString(), c.line);
        EXPECT_EQ(cApplicationAboutWindow::buildNumber(version).toStdString(), c.build);
    }
}

TEST_F(cApplicationAboutWindowTest, IsAsLargeAsThePlainPictureWithTheDoubleOneAtHalfScale) {
    EXPECT_EQ(window->getBounds().width, 500);
    EXPECT_EQ(window->getBounds().height, 388);
    const auto viewer = window->getImageViewer();
    // Fatal checks, because the following lines dereference the viewer and its image.
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(viewer->getImage());
    EXPECT_EQ(viewer->getImage()->width(), 1000);
    EXPECT_EQ(viewer->getImage()->height(), 776);
    // 1000 × 776 pixels at 0.5 give the 500 × 388 of the window bounds, so the sharper picture
    // does not enlarge the window.
    EXPECT_FLOAT_EQ(viewer->getScale(), 0.5f);
    // Hidden but displayable: whoever opens it shows it.
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->isDisplayable());

    // The viewer draws every text; each region is in its list once.
    const auto& regions = viewer->getTextRegions();
    // Must be fatal: the indexing below would read past the end of a shorter list. The order is
    // part of the expectation as well.
    ASSERT_EQ(regions.size(), 4u);
    EXPECT_EQ(regions[0], window->getProgressText());
    EXPECT_EQ(regions[1], window->getVersionText());
    EXPECT_EQ(regions[2], window->getNoticeText());
    EXPECT_EQ(regions[3], window->getBuildText());
    EXPECT_FALSE(window->getBuildText()->isVisible());
    EXPECT_EQ(placementText(window->getBuildText()->bounds()), "0 -5 490 388");
    EXPECT_EQ(window->getVersionText()->font()->family(), cString(u"Arial"));
    EXPECT_EQ(window->getProgressText()->font()->size(), 12);

    // Built once.
    window->ensurePeer();
    // A second ensurePeer has to keep the same viewer and must not append the four regions again.
    EXPECT_EQ(window->getImageViewer(), viewer);
    EXPECT_EQ(viewer->getTextRegions().size(), 4u);
}

TEST_F(cApplicationAboutWindowTest, FillsTheLayoutNumbersOfThePicture) {
    // The map is compared as a whole, so an additional or missing key fails just as a changed
    // number does. The layout is in window units, not picture pixels.
    const std::map<int, float> expected = {{0, 30},  {1, 300}, {2, 30},   {3, 253}, {4, 32},  {5, 20},  {6, 30},
                                           {7, 165}, {8, 80},  {9, 140},  {10, 324}, {11, 340}, {12, 54}, {13, 10}};
    EXPECT_EQ(window->getMetrics(), expected);
    // The width follows from the window's 500 and a margin of 30 on both sides: 500 - 2 × 30 =
    // 440.
    EXPECT_EQ(placementText(window->getProgressText()->bounds()), "30 253 440 32");
    EXPECT_EQ(placementText(window->getVersionText()->bounds()), "30 165 440 80");
    EXPECT_EQ(window->getVersionText()->font()->size(), 20);
    EXPECT_EQ(placementText(window->getNoticeText()->bounds()), "140 324 340 54");
    EXPECT_EQ(window->getNoticeText()->font()->size(), 10);
}

// One progress goes through attach, flag changes and detach in a row, so each step starts from the
// state the previous one left. The last step leaves the flag set and only detaches, which must
// hide the button all the same.
TEST_F(cApplicationAboutWindowTest, ShowsTheBarAndCancelWhileAProgressIsAttached) {
    struct sStep {
        bool attached;
        bool cancellable;
        bool barShown;
        bool buttonShown;
        const char* bar;
    };
    // The bar is 16 high around y 300; the button 75 × 23 around it, 30
    // from the right edge, and the bar ends 7 before the button.
    const sStep steps[] = {
        {false, false, false, false, nullptr},
        {true, true, true, true, "30 292 358 16"},
        {true, false, true, false, "30 292 440 16"},
        {true, true, true, true, "30 292 358 16"},
        {false, true, false, false, nullptr},
    };
    auto progress = std::make_shared<cProgress>();
    progress->setText(u"Loading the term database");
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string("attached ") + (s.attached ? "1" : "0") + " cancellable " +
                     (s.cancellable ? "1" : "0"));
        // From the third step on the progress is still attached here, so a changed flag reaches
        // the window before setProgress is called with the same object again.
        progress->setCancellable(s.cancellable);
        window->setProgress(s.attached ? progress : nullptr);
        EXPECT_EQ(window->getProgressBar()->isVisible(), s.barShown);
        EXPECT_EQ(window->getCancelButton()->isVisible(), s.buttonShown);
        EXPECT_EQ(window->getProgressBar()->getProgress(), s.attached ? progress : nullptr);
        // Detaching empties the text too; the last message does not stay on the picture.
        EXPECT_EQ(window->getProgressText()->text(), s.attached ? progress->text() : cString());
        // Steps with a hidden bar give no bounds, since its position does not matter then.
        if (s.bar) {
            EXPECT_EQ(placementText(window->getProgressBar()->getBounds()), s.bar);
        }
        if (s.buttonShown) {
            // x = 500 - 30 - 75 = 395 and y = 300 - 11 = 289, half of 23 being truncated. The bar
            // beside it ends at 30 + 358 = 388, which leaves the gap of 7.
            EXPECT_EQ(placementText(window->getCancelButton()->getBounds()), "395 289 75 23");
        }
    }
    // Detached, the progress no longer moves the window's parts.
    EXPECT_FALSE(progress->cancellableEvent.hasListeners());
}

// Replacing a progress has to unhook the old one; otherwise the flag set on the first would show a
// button that cancels the second.
TEST_F(cApplicationAboutWindowTest, FollowsTheCancellableFlagOfTheAttachedProgressOnly) {
    auto first = std::make_shared<cProgress>();
    auto second = std::make_shared<cProgress>();
    window->setProgress(first);
    window->setProgress(second);
    first->setCancellable(true);
    EXPECT_FALSE(window->getCancelButton()->isVisible());
    second->setCancellable(true);
    EXPECT_TRUE(window->getCancelButton()->isVisible());
    EXPECT_EQ(placementText(window->getProgressBar()->getBounds()), "30 292 358 16");
    // Without the button the bar takes back the full width, 440 instead of 358, with no new
    // setProgress call.
    second->setCancellable(false);
    EXPECT_FALSE(window->getCancelButton()->isVisible());
    EXPECT_EQ(placementText(window->getProgressBar()->getBounds()), "30 292 440 16");
}

TEST_F(cApplicationAboutWindowTest, CancelCancelsTheAttachedProgressOnce) {
    // Without a progress a press does nothing.
    window->getCancelButton()->actionPerformed.fire();
    auto progress = std::make_shared<cCancelCountingProgress>();
    progress->setCancellable(true);
    window->setProgress(progress);
    window->getCancelButton()->actionPerformed.fire();
    // Exactly one call: a press handler registered twice would count 2 here.
    EXPECT_EQ(progress->cancels, 1);
}

// A subclass's own numbers place the parts instead.
class cWideAboutWindow : public cApplicationAboutWindow {
public:
    cWideAboutWindow() : cApplicationAboutWindow(u"About") {}
    // The base fills in its numbers first and two of them are then replaced; in the opposite order
    // the base would overwrite them.
    void fillLayoutMetrics(std::map<int, float>& metrics, int width, int height) override {
        cApplicationAboutWindow::fillLayoutMetrics(metrics, width, height);
        metrics[VersionMargin] = 50;
        // A fraction on purpose: the font size is a whole number, and the test expects 24, not 25.
        metrics[VersionFontSize] = 24.9f;
        // Keeps the size handed to the override, for the test to check.
        seen = {width, height};
    }
    Dimension2<int> seen;
};

TEST(cApplicationAboutWindowSubclassTest, LaysOutWithTheSubclassNumbers) {
    cRecordingPeerScope scope;
    auto window = std::make_shared<cWideAboutWindow>();
    window->ensurePeer();
    // The override gets the window's size, 500 × 388, not the picture's 1000 × 776.
    EXPECT_EQ(window->seen, Dimension2<int>(500, 388));
    // The margin of 50 counts on both sides: 500 - 2 × 50 = 400. The numbers left alone keep the
    // base's y of 165 and height of 80.
    EXPECT_EQ(placementText(window->getVersionText()->bounds()), "50 165 400 80");
    EXPECT_EQ(window->getVersionText()->font()->size(), 24);
}

// No ensurePeer here: setProgress has to build the window itself, since the bar and text it fills
// do not exist before.
TEST(cApplicationAboutWindowBuildTest, AProgressAttachedBeforeTheBuildBuildsTheWindowFirst) {
    cRecordingPeerScope scope;
    auto window = std::make_shared<cApplicationAboutWindow>(u"About");
    auto progress = std::make_shared<cProgress>();
    progress->setText(u"Starting");
    window->setProgress(progress);
    ASSERT_TRUE(window->getImageViewer());
    EXPECT_TRUE(window->getProgressBar()->isVisible());
    EXPECT_EQ(window->getProgressText()->text(), cString(u"Starting"));
    EXPECT_EQ(window->getBounds().width, 500);
}

}  // namespace
