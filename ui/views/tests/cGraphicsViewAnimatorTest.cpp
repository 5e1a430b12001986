#include "ui/views/cGraphicsViewAnimator.h"

#include "ui/views/cGraphicsView.h"
#include "ui/input/tests/InputTestSupport.h"
#include "ui/testing/RecordingPeers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace zemUITest {
namespace {

using namespace std::chrono_literals;

class cAnimatedTestView : public cGraphicsView, public cTestNamed {
public:
    explicit cAnimatedTestView(std::string name) { testName = std::move(name); }
    std::shared_ptr<cNativeComponent> createPeer() override {
        return getNativePeerFactory().createComponentPeer(shared_from_this());
    }
};

// Views under a displayable root with recording peers, on the test's clock
// with main-thread timers.
class cGraphicsViewAnimatorTest : public cInputClockTest {
protected:
    void SetUp() override {
        cInputClockTest::SetUp();
        root->insertComponent(first, 0);
        root->insertComponent(second, 1);
        root->setDisplayable(true);
        peers.factory->log->clear();
    }
    void TearDown() override {
        root->setDisplayable(false);
        cInputClockTest::TearDown();
    }

    long repaints(const std::string& name) const {
        return std::count(peers.factory->log->begin(), peers.factory->log->end(), name + " repaint");
    }

    cRecordingPeerScope peers;
    std::shared_ptr<cTestContainer> root = std::make_shared<cTestContainer>("root", true);
    std::shared_ptr<cAnimatedTestView> first = std::make_shared<cAnimatedTestView>("first");
    std::shared_ptr<cAnimatedTestView> second = std::make_shared<cAnimatedTestView>("second");
};

TEST_F(cGraphicsViewAnimatorTest, EveryLiveViewRepaintsOncePerTick) {
    cGraphicsViewAnimator animator;
    EXPECT_FALSE(animator.isRunning());
    animator.addView(first);
    animator.addView(first);
    EXPECT_TRUE(animator.isRunning()) << "started with the first view";
    EXPECT_TRUE(animator.findView(first));
    EXPECT_FALSE(animator.findView(second));
    advance(33ms);
    EXPECT_EQ(repaints("first"), 1) << "one entry per view";

    auto passing = std::make_shared<cAnimatedTestView>("passing");
    animator.addView(passing);
    animator.addView(second);
    passing.reset();
    animator.removeExpiredViews();
    advance(33ms);
    EXPECT_EQ(repaints("first"), 2);
    EXPECT_EQ(repaints("second"), 1);
    EXPECT_EQ(peers.factory->log->back(), "second repaint") << "in the order they came";
    EXPECT_TRUE(animator.isRunning()) << "the timer keeps running";
}

TEST_F(cGraphicsViewAnimatorTest, AnAnimatedViewJoinsTheAnimatorWhenItBecomesDisplayable) {
    first->setAnimated(true);
    root->setDisplayable(false);
    peers.factory->log->clear();
    root->setDisplayable(true);
    auto& animator = cGraphicsViewAnimator::instance();
    EXPECT_TRUE(animator.findView(first));
    EXPECT_FALSE(animator.findView(second)) << "not animated";
    EXPECT_EQ(repaints("first"), 2) << "on becoming displayable, and again on joining";
    const long before = repaints("first");
    advance(33ms);
    EXPECT_EQ(repaints("first"), before + 1);
}

}  // namespace
}  // namespace zemUITest
