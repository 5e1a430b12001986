/*
 * Checks that a progress viewer copies the current progress's text into its first text region and
 * repaints only what changed. The fixture puts a named viewer into a displayable root, and the
 * tests compare the repaint calls that the recording peers log. The log accumulates, so it is
 * cleared between steps to tie the calls to one action.
 */
#include "ui/views/cProgressImageViewer.h"

#include "ui/testing/RecordingPeers.h"

#include "canvas/cTextRegion.h"
#include "core/cProgress.h"

#include <gtest/gtest.h>

#include <memory>

namespace zemUITest {
namespace {

class cTestProgressViewer : public cProgressImageViewer, public cTestNamed {
public:
    cTestProgressViewer() { testName = "viewer"; }
};

class cProgressImageViewerTest : public testing::Test {
protected:
    void SetUp() override {
        // Inserting and displaying may log peer calls too, so the log is cleared last and a test
        // starts from an empty one.
        root->insertComponent(viewer, 0);
        root->setDisplayable(true);
        peers.log().clear();
    }

    const zemCore::cString& firstText() const { return viewer->getTextRegions().front()->text(); }

    // Declared first, so the recording scope exists before the components are made and is
    // destroyed after the fixture has released them.
    cRecordingPeerScope peers;
    std::shared_ptr<cTestContainer> root = std::make_shared<cTestContainer>("root", true);
    std::shared_ptr<cTestProgressViewer> viewer = std::make_shared<cTestProgressViewer>();
};

TEST_F(cProgressImageViewerTest, TheFirstRegionFollowsTheCurrentProgressOnly) {
    ASSERT_EQ(viewer->getTextRegions().size(), 1u);
    EXPECT_EQ(viewer->getTextRegions().front()->alignment(), zemGraphics::Left | zemGraphics::Bottom);
    viewer->getTextRegions().front()->setBounds({10, 40, 30, 12}, true);

    auto first = std::make_shared<zemCore::cProgress>();
    first->setText(zemCore::cString("Starting"));
    viewer->setProgress(first);
    EXPECT_EQ(firstText(), zemCore::cString("Starting"));
    EXPECT_EQ(peers.log(), tPeerLog{"viewer repaint"});

    // Only the region's inclusive box repaints.
    peers.log().clear();
    first->setText(zemCore::cString("Loading"));
    EXPECT_EQ(firstText(), zemCore::cString("Loading"));
    // The far corner is inclusive: 10 + 30 - 1 = 39 and 40 + 12 - 1 = 51.
    EXPECT_EQ(peers.log(), tPeerLog{"viewer repaintRect 10 40 39 51"});

    auto second = std::make_shared<zemCore::cProgress>();
    // The new progress has no text yet, so the switch itself must empty the region.
    viewer->setProgress(second);
    EXPECT_EQ(firstText(), zemCore::cString());
    peers.log().clear();
    first->setText(zemCore::cString("Stale"));
    EXPECT_EQ(firstText(), zemCore::cString());
    EXPECT_TRUE(peers.log().empty()) << "the replaced progress is no longer followed";

    viewer->setProgress(nullptr);
    EXPECT_EQ(firstText(), zemCore::cString());
    EXPECT_EQ(peers.log(), tPeerLog{"viewer repaint"});
    second->setText(zemCore::cString("Gone"));
    EXPECT_EQ(firstText(), zemCore::cString());
}

TEST_F(cProgressImageViewerTest, AnEmptyRegionGivesAnEmptyBoxAndAddedRegionsStayUntouched) {
    auto extra = std::make_shared<zemGraphics::cTextRegion>();
    extra->setText(zemCore::cString("Version"));
    viewer->addTextRegion(extra);
    // The same region added twice counts twice: with the viewer's own that makes three.
    viewer->addTextRegion(extra);
    EXPECT_EQ(viewer->getTextRegions().size(), 3u);
    EXPECT_TRUE(peers.log().empty()) << "adding a region does not repaint";

    auto progress = std::make_shared<zemCore::cProgress>();
    viewer->setProgress(progress);
    peers.log().clear();
    viewer->getTextRegions().front()->setBounds({8, 6, 0, 12}, true);
    progress->setText(zemCore::cString("Step"));
    // With width 0 the inclusive right edge is 8 + 0 - 1 = 7, left of the left edge 8, which marks
    // the box as empty.
    EXPECT_EQ(peers.log(), tPeerLog{"viewer repaintRect 8 6 7 17"});
    EXPECT_EQ(extra->text(), zemCore::cString("Version"));
}

TEST(cProgressImageViewerLifetimeTest, AViewerGoneBeforeItsProgressLeavesIt) {
    auto progress = std::make_shared<zemCore::cProgress>();
    {
        auto viewer = std::make_shared<cProgressImageViewer>();
        viewer->setProgress(progress);
    }
    // The viewer must disconnect as it is destroyed, or the next text change would call into a
    // dead object.
    EXPECT_FALSE(progress->textEvent.hasListeners());
    progress->setText(zemCore::cString("After"));
}

}  // namespace
}  // namespace zemUITest
