/*
 * Checks that the windows of a small component tree follow it in place, size, visibility,
 * enabling, parent and stacking order. The tests act on the components and then ask the host for
 * the state of the windows, mostly by rectangles compared as text in pixels of the DPI under test.
 * Where the end state is not enough, a test component makes a peer that logs window messages on
 * their way to the normal handling, so that the number and order of steps can be compared too.
 * Those logs are cleared just before the step under test, because setting up the tree writes to
 * them as well.
 */
#include "platform/win32/tests/cWIN32ComponentFixture.h"

namespace cWIN32ComponentTesting {
namespace {

TEST_P(cWIN32ComponentTest, WindowsFollowTheBoundsInPixelsOfTheirDpi) {
    const host::HWND panelWindow = panel->getNativeHandle();
    const host::HWND leafWindow = leaf->getNativeHandle();
    ASSERT_NE(panelWindow, nullptr);
    ASSERT_NE(leafWindow, nullptr);
    EXPECT_EQ(host::getParent(panelWindow), root->getNativeHandle());
    EXPECT_EQ(host::getParent(root->getNativeHandle()), top);
    EXPECT_EQ(getWindowDpi(leafWindow), GetParam());
    EXPECT_FLOAT_EQ(leaf->getScaleFactor(), static_cast<float>(GetParam()) / 96.0f);

    // Position and size are scaled one by one and then added, so the right edge is px(2) + px(24)
    // rather than px(26). The two can differ by a pixel at a DPI that rounds.
    EXPECT_EQ(text(rectInParent(panelWindow)), text({px(2), px(3), px(2) + px(24), px(3) + px(22)}));
    EXPECT_EQ(text(rectInParent(leafWindow)), text({px(1), px(1), px(1) + px(22), px(1) + px(20)}));
    const Rectangle<int> pixels = leaf->getBoundsInPixels();
    EXPECT_EQ(pixels.width, px(22));

    // Moving the panel moves its window; the leaf follows its own layout.
    root->setInsets({5, 3, 1, 5});
    // The root is 30 by 30 units. Insets of 5 and 1 leave 24 across, 3 and 5 leave 22 down, so the
    // panel moves from x = 2 to x = 5 and keeps its size.
    EXPECT_EQ(text(rectInParent(panelWindow)), text({px(5), px(3), px(5) + px(24), px(3) + px(22)}));

    // Hidden and disabled components hide and disable their windows.
    leaf->setVisible(false);
    EXPECT_FALSE(host::isWindowVisible(leafWindow));
    // The leaf itself is not disabled here, yet its window has to follow the state of the panel
    // above it.
    panel->setEnabled(false);
    EXPECT_FALSE(host::isWindowEnabled(leafWindow));
    leaf->setVisible(true);
    panel->setEnabled(true);
    EXPECT_TRUE(host::isWindowVisible(leafWindow));
    EXPECT_TRUE(host::isWindowEnabled(leafWindow));

    // No longer displayable: the windows go, children first.
    root->setDisplayable(false);
    EXPECT_FALSE(host::isWindow(leafWindow));
    EXPECT_FALSE(host::isWindow(panelWindow));
    EXPECT_EQ(leaf->getNativeHandle(), nullptr);
    // The peer outlives its window. It can still be reached, but without a window there is no DPI
    // to answer with, so it throws instead of returning a default.
    EXPECT_THROW((void)peerOf(*leaf).getScaleFactor(), zemCore::cExceptionBase);
}

TEST_P(cWIN32ComponentTest, ADpiChangeMovesEveryWindowToItsNewPixels) {
    // The window procedure of the top-level announces its bounds again while
    // the flag is set; the unchanged logical rectangles travel down the tree.
    const unsigned newDpi = GetParam() == 96 ? 144 : 96;
    // A run at 96 goes up to 144, while the runs at 144 and 192 go down to 96, so the DPI really
    // changes in each of them.
    ASSERT_TRUE(host::setMonitors({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, newDpi}}));
    display.runUntilIdle();
    ASSERT_EQ(getWindowDpi(leaf->getNativeHandle()), newDpi);
    setDpiChangeInProgress(true);
    // The root gets the bounds it already has. Outside a DPI change that would place no window, so
    // the flag must be set before this call and cleared after it.
    root->setBounds(root->getBounds());
    setDpiChangeInProgress(false);

    // Scales to the new DPI. The fixture's px does not fit here, since it belongs to the DPI the
    // test started with.
    auto at = [newDpi](int logical) { return host::mulDiv(logical, static_cast<int>(newDpi), 96); };
    EXPECT_EQ(text(rectInParent(root->getNativeHandle())), text({0, 0, at(30), at(30)}));
    EXPECT_EQ(text(rectInParent(panel->getNativeHandle())), text({at(2), at(3), at(2) + at(24), at(3) + at(22)}));
    EXPECT_EQ(text(rectInParent(leaf->getNativeHandle())), text({at(1), at(1), at(1) + at(22), at(1) + at(20)}));
}

TEST_P(cWIN32ComponentTest, RepaintInvalidatesTheBoxScaledToTheDpi) {
    const host::HWND leafWindow = leaf->getNativeHandle();
    host::RECT update;
    // Nothing may be waiting to be painted yet, or the rectangles read below would include more
    // than the repaint asked for.
    EXPECT_FALSE(host::getUpdateRect(leafWindow, &update, false));

    leaf->repaint({2, 1, 11, 5});  // inclusive: 10 × 5 logical units
    ASSERT_TRUE(host::getUpdateRect(leafWindow, &update, false));
    // At 144 DPI, with halves rounded up, x = 2 becomes 3 and y = 1 becomes 2, while 10 by 5 units
    // become 15 by 8 pixels: (3, 2, 18, 10).
    EXPECT_EQ(text(update), text({px(2), px(1), px(2) + px(10), px(1) + px(5)}));
    display.runUntilIdle();
    EXPECT_FALSE(host::getUpdateRect(leafWindow, &update, false));

    leaf->repaint();
    ASSERT_TRUE(host::getUpdateRect(leafWindow, &update, false));
    EXPECT_EQ(text(update), text({0, 0, px(22), px(20)}));
    // No messages are run between this call and the check, so the painting has to be finished when
    // it returns.
    leaf->repaintNow(false);
    EXPECT_FALSE(host::getUpdateRect(leafWindow, &update, false));
}

TEST_F(cWIN32ComponentOnceTest, AMovedChildTakesItsWindowToTheNewParent) {
    auto other = std::make_shared<cTestContainer>("other");
    root->insertComponent(other, 1);
    const host::HWND leafWindow = leaf->getNativeHandle();
    // The handle taken above stays valid throughout: the window is hidden while the leaf has no
    // parent and is then given to the new one, not made again.
    panel->removeComponent(leaf);
    EXPECT_FALSE(host::isWindowVisible(leafWindow));
    other->insertComponent(leaf, 0);
    EXPECT_EQ(host::getParent(leafWindow), other->getNativeHandle());
    EXPECT_TRUE(host::isWindowVisible(leafWindow));
}

// A peer that records the placement flags its window is given.
class cPlacementPeer : public cWIN32Component {
public:
    using cWIN32Component::cWIN32Component;
    using cWIN32Component::enterDpiChange;
    using cWIN32Component::leaveDpiChange;
    // One entry for each placement. Just the two "leave as it is" bits are kept, so 0 means that
    // the window was both moved and sized.
    std::vector<host::UINT> placements;

protected:
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override {
        // This message comes before the new place takes effect, with lParam pointing to the
        // request. It is noted and then passed on, so the window behaves as it would without the
        // log.
        if (message == host::WM_WINDOWPOSCHANGING)
            placements.push_back(reinterpret_cast<const host::WINDOWPOS*>(lParam)->flags &
                                 (host::SWP_NOSIZE | host::SWP_NOMOVE));
        return cWIN32Component::handleMessage(message, wParam, lParam, result);
    }
};

class cPlacedComponent : public cTestComponent {
public:
    cPlacedComponent() : cTestComponent("placed") {}
    std::shared_ptr<cNativeComponent> createPeer() override {
        return std::make_shared<cPlacementPeer>(shared_from_this());
    }
};

TEST_P(cWIN32ComponentTest, AWindowIsMovedOrSizedOnlyAsItsBoundsChanged) {
    auto placed = std::make_shared<cPlacedComponent>();
    leaf->setVisible(false);
    panel->insertComponent(placed, 1);
    placed->setBounds({1, 1, 10, 8});
    display.runUntilIdle();
    const host::HWND window = placed->getNativeHandle();
    ASSERT_NE(window, nullptr);
    auto& peer = dynamic_cast<cPlacementPeer&>(*placed->getPeer());

    struct sStep {
        Rectangle<int> bounds;
        host::UINT flags;
    };
    // Each step is compared with the one before it, starting from (1, 1, 10, 8): the first changes
    // the position alone, the second the size alone, the third both.
    const sStep steps[] = {
        {{4, 3, 10, 8}, host::SWP_NOSIZE},
        {{4, 3, 12, 9}, host::SWP_NOMOVE},
        {{2, 5, 6, 7}, 0},
    };
    for (const sStep& step : steps) {
        SCOPED_TRACE(step.flags);
        peer.placements.clear();
        placed->setBounds(step.bounds);
        EXPECT_EQ(peer.placements, std::vector<host::UINT>{step.flags});
        const Rectangle<int>& b = step.bounds;
        // With halves rounded up, the last step shows at 144 DPI why the parts are scaled
        // separately: 5 and 7 become 8 and 11, so the bottom is 19, while scaling their sum of 12
        // would give 18.
        EXPECT_EQ(text(rectInParent(window)), text({px(b.x), px(b.y), px(b.x) + px(b.width), px(b.y) + px(b.height)}));
    }
    // Unchanged logical bounds place nothing, but during a DPI change every
    // window gets its full rectangle, except one being rescaled: also after
    // another window's change nested in its own has ended.
    peer.placements.clear();
    placed->setBounds({2, 5, 6, 7});
    EXPECT_TRUE(peer.placements.empty());
    setDpiChangeInProgress(true);
    placed->setBounds({2, 5, 6, 7});
    EXPECT_EQ(peer.placements, std::vector<host::UINT>{0});
    setDpiChangeInProgress(false);
    // The first call enters the window and the second reports that it is already in. The top-level
    // then enters and leaves in between, which must not end the change of the first window.
    EXPECT_TRUE(cPlacementPeer::enterDpiChange(window));
    EXPECT_FALSE(cPlacementPeer::enterDpiChange(window));
    EXPECT_TRUE(cPlacementPeer::enterDpiChange(top));
    cPlacementPeer::leaveDpiChange(top);
    EXPECT_TRUE(dpiChangeInProgress());
    placed->setBounds({2, 5, 6, 7});
    // The log was not cleared after the placement made under the flag. A count of 1 is that
    // earlier entry, so this call has added nothing.
    EXPECT_EQ(peer.placements.size(), 1u);
    cPlacementPeer::leaveDpiChange(window);
    EXPECT_FALSE(dpiChangeInProgress());
}

// A pane whose window its ancestors' background painting must leave alone.
class cExcludedPeer : public cWIN32Component {
public:
    using cWIN32Component::cWIN32Component;
    bool excludesFromParentPaint() const override { return true; }
};

class cExcludedPane : public cTestComponent {
public:
    cExcludedPane() : cTestComponent("pane") {}
    std::shared_ptr<cNativeComponent> createPeer() override {
        return std::make_shared<cExcludedPeer>(shared_from_this());
    }
};

TEST_P(cWIN32ComponentTest, AnExcludedPaneIsCutOutOfItsAncestorsClipInThePaintersPixels) {
    auto pane = std::make_shared<cExcludedPane>();
    panel->removeComponent(leaf);
    panel->insertComponent(pane, 0);
    display.runUntilIdle();
    const host::HWND rootWindow = root->getNativeHandle();
    // The pane lies at the panel's (1, 1, 22, 20), each window placed in
    // its parent's pixels, and the panel at the root's (2, 3).
    const host::RECT paneRect{px(2) + px(1), px(3) + px(1), px(2) + px(1 + 22), px(3) + px(1 + 20)};
    // The root paints; where its clip is the pane and one more column, the
    // panel on the way leaves only that column.
    const auto clipAfterExcluding = [&] {
        const host::HDC dc = host::getDC(rootWindow);
        const host::HRGN clip =
            host::createRectRgn(paneRect.left, paneRect.top, paneRect.right + 1, paneRect.bottom);
        // Selecting a region copies it into the device context, so the region can be deleted right
        // away.
        host::selectClipRgn(dc, clip);
        host::deleteObject(clip);
        peerOf(*panel).excludeFromClip(dc, peerOf(*root));
        host::RECT box{};
        const int kind = host::getClipBox(dc, box);
        host::releaseDC(rootWindow, dc);
        return std::pair{kind, text(box)};
    };
    // At 96 DPI the pane is (3, 4, 25, 24) and the clip reaches to 26, which leaves (25, 4, 26,
    // 24). Without the extra column nothing would remain to show where the cut was made.
    EXPECT_EQ(clipAfterExcluding(),
              std::pair(host::SIMPLEREGION, text({paneRect.right, paneRect.top, paneRect.right + 1, paneRect.bottom})));

    pane->setVisible(false);
    display.runUntilIdle();
    EXPECT_EQ(clipAfterExcluding().second, text({paneRect.left, paneRect.top, paneRect.right + 1, paneRect.bottom}))
        << "a hidden pane is left in";
}

// Peers that write the WM_SHOWWINDOW messages of their windows to one log.
template <class tPeer>
class cShowRecordingPeer : public tPeer {
public:
    // The component's type is left open because the two base peers take different pointers. The
    // log is held by reference and must outlive the peer.
    cShowRecordingPeer(auto component, std::vector<std::string>& log) : tPeer(component), mLog(log) {}

protected:
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override {
        if (message == host::WM_SHOWWINDOW) {
            // The component has to be a cTestNamed as well, since its name goes into the log. A
            // wParam other than zero means that the window is being shown.
            auto* named = dynamic_cast<zemUITest::cTestNamed*>(this->getComponent().get());
            mLog.push_back(named->testName + (wParam ? " shown" : " hidden"));
        }
        return tPeer::handleMessage(message, wParam, lParam, result);
    }

private:
    std::vector<std::string>& mLog;
};

class cShownBox : public cTestContainer {
public:
    cShownBox(std::vector<std::string>& log) : cTestContainer("box"), mLog(log) {}
    std::shared_ptr<cNativeComponent> createPeer() override {
        // The container's peer wants a pointer to a container, while shared_from_this gives one to
        // the component, hence the cast.
        return std::make_shared<cShowRecordingPeer<cWIN32Container>>(
            std::static_pointer_cast<cContainer>(shared_from_this()), mLog);
    }

private:
    std::vector<std::string>& mLog;
};

class cShownItem : public cTestComponent {
public:
    cShownItem(std::vector<std::string>& log) : cTestComponent("item"), mLog(log) {}
    std::shared_ptr<cNativeComponent> createPeer() override {
        return std::make_shared<cShowRecordingPeer<cWIN32Component>>(shared_from_this(), mLog);
    }

private:
    std::vector<std::string>& mLog;
};

TEST_F(cWIN32ComponentOnceTest, AContainerShowsItsChildrenFirstAndHidesItselfFirst) {
    std::vector<std::string> log;
    auto box = std::make_shared<cShownBox>(log);
    auto item = std::make_shared<cShownItem>(log);
    leaf->setVisible(false);
    box->insertComponent(item, 0);
    panel->insertComponent(box, 1);
    box->setBounds({1, 1, 20, 18});
    item->setBounds({1, 1, 10, 10});
    display.runUntilIdle();
    ASSERT_NE(item->getNativeHandle(), nullptr);

    log.clear();
    box->setVisible(false);
    // The item's own flag is untouched, but its window still gets a message of its own, after that
    // of the box.
    EXPECT_EQ(log, (std::vector<std::string>{"box hidden", "item hidden"}));
    // A visible child of a hidden container is not showing.
    EXPECT_FALSE(peerOf(*item).isShowing());
    log.clear();
    box->setVisible(true);
    EXPECT_EQ(log, (std::vector<std::string>{"item shown", "box shown"}));
    EXPECT_TRUE(host::isWindowVisible(item->getNativeHandle()));

    // The child's own flag still rules it.
    log.clear();
    item->setVisible(false);
    box->setVisible(false);
    box->setVisible(true);
    // The item is hidden once by its own flag. Hiding and showing the box afterwards sends it
    // nothing more.
    EXPECT_EQ(log, (std::vector<std::string>{"item hidden", "box hidden", "box shown"}));
    EXPECT_FALSE(host::isWindowVisible(item->getNativeHandle()));
}

TEST_F(cWIN32ComponentOnceTest, ANewControlGoesOverItsSiblingsAndANewContainerBelowThem) {
    // Made in the children's order: the leaf, then the box, then the item.
    std::vector<std::string> log;
    auto box = std::make_shared<cShownBox>(log);
    auto item = std::make_shared<cShownItem>(log);
    // With the tree taken down first, the three windows are made together in one pass when the
    // root becomes displayable again.
    root->setDisplayable(false);
    panel->insertComponent(box, 1);
    panel->insertComponent(item, 2);
    root->setDisplayable(true);
    display.runUntilIdle();

    std::vector<host::HWND> order;
    for (host::HWND at = host::getWindow(panel->getNativeHandle(), host::GW_CHILD); at;
         at = host::getWindow(at, host::GW_HWNDNEXT))
        order.push_back(at);
    // The walk starts at the topmost child. The leaf is alone at first, the box goes below it and
    // the item on top, which gives item, leaf, box.
    EXPECT_EQ(order, (std::vector<host::HWND>{item->getNativeHandle(), leaf->getNativeHandle(), box->getNativeHandle()}));
}

INSTANTIATE_TEST_SUITE_P(Dpi, cWIN32ComponentTest, testing::Values(96u, 144u, 192u));

}  // namespace
}  // namespace cWIN32ComponentTesting
