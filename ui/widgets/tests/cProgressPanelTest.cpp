/*
 * Checks how a progress panel builds its children, lays out its lines and follows the progress it
 * is given. The children appear only when the panel gets its peer, so most tests call build first;
 * others set values before it to show that they are kept. After that, changes travel from the
 * progress through its text and cancellable events to the status label and the Cancel button, and
 * the button's action travels back as a call to cancel.
 */
#include "ui/widgets/cProgressPanel.h"

#include "ui/views/cImageViewer.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cProgressBar.h"

#include "ui/testing/RecordingPeers.h"

#include "canvas/image/cImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace zemUI;
using zemCore::cProgress;
using zemUITest::cRecordingPeerScope;
using zemUITest::cTestContainer;

// Counts cancel calls and keeps the flag, as a cancellable operation does.
class cCountingProgress : public cProgress {
public:
    // The flag is set before the base call, so anything the base does there already sees a
    // cancelled operation.
    void cancel() override {
        ++cancels;
        mCancelled = true;
        cProgress::cancel();
    }
    int cancels = 0;
};

std::string boundsText(const Rectangle<int>& r) {
    return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height);
}

// The scope is declared first, so it is constructed before the parent and the panel and destroyed
// after them; their peers are made and released while it is recording.
class cProgressPanelTest : public testing::Test {
protected:
    // Gives the panel its peer, which builds its children.
    void build() {
        parent->insertComponent(panel, 0);
        // A gtest ASSERT returns from the function it stands in, which must therefore return void;
        // on failure it ends build, not the calling test.
        ASSERT_TRUE(panel->getCancelButton());
    }
    // Whether the Cancel button and the strip it sits in show.
    bool cancelShown() const {
        const auto button = panel->getCancelButton();
        // Button and strip must agree, since a visible strip without its button would still take
        // up room. EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(button->isVisible(), button->getParent()->isVisible());
        return button->isVisible();
    }

    cRecordingPeerScope scope;
    std::shared_ptr<cTestContainer> parent = std::make_shared<cTestContainer>("parent");
    std::shared_ptr<cProgressPanel> panel = std::make_shared<cProgressPanel>();
};

// Before the peer exists the getters return null. The order of the content's children is checked
// as well as their number.
TEST_F(cProgressPanelTest, BuildsItsChildrenOnceWithItsPeer) {
    EXPECT_FALSE(panel->getProgressBar());
    build();
    EXPECT_EQ(panel->getInsets().left, 30);
    EXPECT_EQ(panel->getInsets().top, 30);
    EXPECT_EQ(panel->getInsets().right, 30);
    EXPECT_EQ(panel->getInsets().bottom, 16);
    const auto content = panel->getContentPanel();
    ASSERT_EQ(content->getComponents().size(), 4u);
    EXPECT_EQ(content->getComponents()[0], panel->getTitleLabel());
    EXPECT_EQ(content->getComponents()[1], panel->getStatusLabel());
    EXPECT_EQ(content->getComponents()[2], panel->getProgressBar());
    EXPECT_EQ(content->getComponents()[3], panel->getImageViewer());
    EXPECT_FALSE(panel->getImageViewer()->isVisible());
    EXPECT_TRUE(panel->getStatusLabel()->isWordWrap());
    EXPECT_TRUE(panel->getStatusLabel()->isTransparent());
    EXPECT_TRUE(panel->getTitleLabel()->isTransparent());
    EXPECT_TRUE(panel->getTitleLabel()->getFont());
    EXPECT_EQ(panel->getCancelButton()->getText(), cString(u"Cancel"));
    EXPECT_EQ(panel->getCancelButton()->getEffectiveMinimumSize(), Dimension2<int>(75, 23));
    EXPECT_EQ(panel->getCancelButton()->getEffectiveMaximumSize(), Dimension2<int>(75, 23));

    // Asked again, the panel keeps the children it has.
    const auto bar = panel->getProgressBar();
    panel->ensurePeer();
    // The same bar and still two direct children show that the second run neither replaced nor
    // added anything.
    EXPECT_EQ(panel->getProgressBar(), bar);
    EXPECT_EQ(panel->getComponents().size(), 2u);
}

// Title, status and bar stand 30 apart, and a hidden title gives up its row: the status moves from
// y 30 to 0 and the bar from 60 to 30. The last case repeats the first to show that clearing a
// title undoes the move.
TEST_F(cProgressPanelTest, TheTitleLineMovesTheStatusAndBarDownByThirty) {
    struct sCase {
        const char16_t* title;
        bool titleShown;
        const char* status;
        const char* bar;
        Dimension2<int> minimum;
    };
    // Without a picture the lines start at the content's top-left corner.
    const sCase cases[] = {
        {u"", false, "0 0 450 20", "0 30 450 24", {450, 100}},
        {u"Loading", true, "0 30 450 20", "0 60 450 24", {450, 104}},
        {u"", false, "0 0 450 20", "0 30 450 24", {450, 100}},
    };
    build();
    for (const auto& c : cases) {
        SCOPED_TRACE(cString(c.title).utf8());
        panel->setTitle(c.title);
        EXPECT_EQ(panel->getTitleLabel()->isVisible(), c.titleShown);
        EXPECT_EQ(panel->getTitleLabel()->getText(), cString(c.title));
        if (c.titleShown) {
            EXPECT_EQ(boundsText(panel->getTitleLabel()->getBounds()), "0 0 450 20");
        }
        EXPECT_EQ(boundsText(panel->getStatusLabel()->getBounds()), c.status);
        EXPECT_EQ(boundsText(panel->getProgressBar()->getBounds()), c.bar);
        EXPECT_EQ(panel->getExplicitMinimumSize(), c.minimum);
    }
}

// Three lines take 30 + 30 + 24 = 84, so they start at 50 - 42 = 8; two take 30 + 24 = 54 and
// start at 50 - 27 = 23. The minimum width grows from 450 to 120 + 450 = 570. The viewer stays 100
// x 100 although the picture is only 8 x 8.
TEST_F(cProgressPanelTest, APictureTakesTheLeftAndCentresTheLinesOnIt) {
    struct sCase {
        bool image;
        const char16_t* title;
        const char* titleBounds;
        const char* status;
        const char* bar;
        Dimension2<int> minimum;
    };
    // With a picture the lines start at x 120 and are centred on y 50:
    // 84 high with a title (from 8), 54 without (from 23).
    const sCase cases[] = {
        {true, u"Loading", "120 8 450 20", "120 38 450 20", "120 68 450 24", {570, 100}},
        {true, u"", nullptr, "120 23 450 20", "120 53 450 24", {570, 100}},
        {false, u"", nullptr, "0 0 450 20", "0 30 450 24", {450, 100}},
    };
    build();
    const auto picture = std::make_shared<zemImaging::cImage>(
        zemImaging::RowOrder::TopDown, Dimension2<unsigned>(8, 8), zemImaging::PixelFormat::BGRA, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.image ? "picture " : "none ") + cString(c.title).utf8());
        panel->setTitle(c.title);
        panel->setImage(c.image ? picture : nullptr);
        EXPECT_EQ(panel->getImageViewer()->isVisible(), c.image);
        if (c.image) {
            EXPECT_EQ(boundsText(panel->getImageViewer()->getBounds()), "0 0 100 100");
        }
        // A null entry stands for a hidden title, whose bounds are not checked.
        if (c.titleBounds) {
            EXPECT_EQ(boundsText(panel->getTitleLabel()->getBounds()), c.titleBounds);
        }
        EXPECT_EQ(boundsText(panel->getStatusLabel()->getBounds()), c.status);
        EXPECT_EQ(boundsText(panel->getProgressBar()->getBounds()), c.bar);
        EXPECT_EQ(panel->getExplicitMinimumSize(), c.minimum);
    }
}

// The title and progress arrive while there is no label, bar or button to show them, so the panel
// has to store them and apply them when it builds its children.
TEST_F(cProgressPanelTest, TitleAndProgressSetBeforeTheBuildAreShown) {
    auto progress = std::make_shared<cCountingProgress>();
    progress->setText(u"Reading volumes");
    progress->setCancellable(true);
    panel->setTitle(u"Dataset");
    panel->setProgress(progress);
    build();
    EXPECT_TRUE(panel->getTitleLabel()->isVisible());
    EXPECT_EQ(panel->getTitleLabel()->getText(), cString(u"Dataset"));
    EXPECT_EQ(panel->getStatusLabel()->getText(), cString(u"Reading volumes"));
    EXPECT_EQ(panel->getProgressBar()->getProgress(), progress);
    EXPECT_TRUE(panel->getCancelButton()->isEnabled());
    EXPECT_TRUE(cancelShown());
}

TEST_F(cProgressPanelTest, FollowsTheProgressTextAndCancellableFlag) {
    build();
    // Without a progress: empty status, Cancel shown but disabled.
    EXPECT_EQ(panel->getStatusLabel()->getText(), cString());
    EXPECT_FALSE(panel->getCancelButton()->isEnabled());
    EXPECT_TRUE(cancelShown());

    auto progress = std::make_shared<cCountingProgress>();
    panel->setProgress(progress);
    EXPECT_EQ(panel->getProgress(), progress);
    EXPECT_EQ(panel->getProgressBar()->getProgress(), progress);
    EXPECT_FALSE(panel->getCancelButton()->isEnabled());
    EXPECT_FALSE(cancelShown());

    progress->setText(u"Step 1");
    EXPECT_EQ(panel->getStatusLabel()->getText(), cString(u"Step 1"));

    struct sCase {
        bool cancellable;
        bool cancelHidden;
        bool enabled;
        bool shown;
    };
    // With a progress set, enabled follows the cancellable flag alone, while shown also needs the
    // hidden flag to be off; the second row is therefore enabled but not shown. Each row changes
    // one flag from the row before, so a wrong result points to one setter. The last row leaves
    // the hidden flag false for the checks after the loop.
    const sCase cases[] = {
        {true, false, true, true},
        {true, true, true, false},
        {false, true, false, false},
        {false, false, false, false},
        {true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("cancellable ") + (c.cancellable ? "1" : "0") + " hidden " +
                     (c.cancelHidden ? "1" : "0"));
        progress->setCancellable(c.cancellable);
        panel->setCancelHidden(c.cancelHidden);
        EXPECT_EQ(panel->getCancelButton()->isEnabled(), c.enabled);
        EXPECT_EQ(cancelShown(), c.shown);
    }

    // Back to no progress: the line empties and the bar shows none.
    panel->setProgress(nullptr);
    EXPECT_EQ(panel->getStatusLabel()->getText(), cString());
    EXPECT_EQ(panel->getProgressBar()->getProgress(), nullptr);
    EXPECT_FALSE(panel->getCancelButton()->isEnabled());
    EXPECT_TRUE(cancelShown());
}

// Firing the button's event stands in for a click. The handler must cancel exactly once and
// disable the button itself, since the progress remains cancellable and sends no flag change. The
// later text update must not enable it again.
TEST_F(cProgressPanelTest, CancelCancelsTheProgressOnceAndStaysDisabled) {
    build();
    auto progress = std::make_shared<cCountingProgress>();
    progress->setCancellable(true);
    panel->setProgress(progress);
    ASSERT_TRUE(panel->getCancelButton()->isEnabled());

    panel->getCancelButton()->actionPerformed.fire();
    EXPECT_EQ(progress->cancels, 1);
    EXPECT_TRUE(progress->isCancelled());
    EXPECT_FALSE(panel->getCancelButton()->isEnabled());
    // Still cancellable, but the button stays off until the flag changes.
    progress->setText(u"Stopping");
    EXPECT_FALSE(panel->getCancelButton()->isEnabled());
}

// Replacing a progress has to remove both listeners from the old one, or its late updates would
// overwrite the status and enable Cancel for the wrong operation.
TEST_F(cProgressPanelTest, ASecondProgressTakesOverAllUpdates) {
    build();
    auto first = std::make_shared<cCountingProgress>();
    auto second = std::make_shared<cCountingProgress>();
    second->setText(u"second");
    panel->setProgress(first);
    panel->setProgress(second);
    EXPECT_EQ(panel->getStatusLabel()->getText(), cString(u"second"));
    EXPECT_FALSE(first->textEvent.hasListeners());
    EXPECT_FALSE(first->cancellableEvent.hasListeners());

    first->setText(u"first");
    first->setCancellable(true);
    EXPECT_EQ(panel->getStatusLabel()->getText(), cString(u"second"));
    EXPECT_FALSE(panel->getCancelButton()->isEnabled());

    // The button was wired before either progress was set, so its action must look up the current
    // one: only the second is cancelled.
    second->setCancellable(true);
    panel->getCancelButton()->actionPerformed.fire();
    EXPECT_EQ(first->cancels, 0);
    EXPECT_EQ(second->cancels, 1);
}

// The parent shares ownership of the panel, so it has to let go before reset can destroy it. The
// progress outlives the panel here.
TEST_F(cProgressPanelTest, LeavesTheProgressWhenItGoes) {
    auto progress = std::make_shared<cCountingProgress>();
    panel->setProgress(progress);
    build();
    parent->removeComponent(panel);
    panel.reset();
    EXPECT_FALSE(progress->textEvent.hasListeners());
    EXPECT_FALSE(progress->cancellableEvent.hasListeners());
    // A listener left behind would now be called for a destroyed panel.
    progress->setText(u"after");
}

}  // namespace
