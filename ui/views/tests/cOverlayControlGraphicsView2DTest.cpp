#include "ui/views/cOverlayControlGraphicsView2D.h"

#include "ui/menus/cMenu.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControl.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cWindowedOverlayController.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/testing/ViewPaintSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zemUITest {
namespace {

// Counts its drawing passes.
class cCountingOverlayControl : public cOverlayControl {
public:
    using cOverlayControl::cOverlayControl;
    void draw(cOverlayControlRenderer& renderer) override {
        ++draws;
        cOverlayControl::draw(renderer);
    }
    int draws = 0;
};

// A focusable overlay control that is a clipboard with flags set by hand.
class cClipboardOverlayControl : public cOverlayControl, public cClipboard {
public:
    using cOverlayControl::cOverlayControl;
    void setFlags(std::array<bool, 5> flags) {
        const std::array<std::pair<bool*, zemCore::EventBase<bool>*>, 5> slots = {
            {{&mCanCut, &canCutChanged},
             {&mCanCopy, &canCopyChanged},
             {&mCanPaste, &canPasteChanged},
             {&mCanSelectAll, &canSelectAllChanged},
             {&mCanDelete, &canDeleteChanged}}};
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (*slots[i].first == flags[i]) continue;
            *slots[i].first = flags[i];
            slots[i].second->fire(flags[i]);
        }
    }
    void cut() override { calls.push_back("cut"); }
    void copy() override { calls.push_back("copy"); }
    void paste() override { calls.push_back("paste"); }
    void selectAll() override { calls.push_back("selectAll"); }
    void deleteSelection() override { calls.push_back("delete"); }
    std::vector<std::string> calls;
};

class cOverlayControlGraphicsView2DTest : public testing::Test {
protected:
    void SetUp() override {
        content->insertControl(leaf, 0);
        root->ensurePeerIfMissing();
        root->setBounds({0, 0, 200, 200});
    }

    // Puts the view in the root: its peer, its controller and its content.
    void showView(unsigned dpi = 96) {
        root->insertComponent(view, 0);
        auto* peer = dynamic_cast<cRecordingGraphicsView2DPeer*>(view->getPeer().get());
        ASSERT_NE(peer, nullptr);
        peer->giveWindow(dpi);
        root->setDisplayable(true);
        view->setBounds({0, 0, 40, 30});
    }

    // A paint as the peer runs it, on the peer's own canvas, which the
    // controller's renderer draws on.
    void paintOnPeerCanvas() {
        const auto canvas = view->getGraphics();
        canvas->setSize({kCanvasSize, kCanvasSize});
        canvas->beginDraw({0, 0, kCanvasSize, kCanvasSize});
        view->paint(*canvas);
        canvas->endDraw();
    }

    // What the view's clipboard says, as "cut copy paste selectAll delete"
    // flags of 0 and 1.
    std::string flags() const {
        std::string out;
        for (const bool flag : {view->canCut(), view->canCopy(), view->canPaste(), view->canSelectAll(),
                                view->canDelete()})
            out += flag ? '1' : '0';
        return out;
    }

    cRecordingPeerScope scope;
    std::shared_ptr<cTestContainer> root = std::make_shared<cTestContainer>("root", true);
    std::shared_ptr<cOverlayControlContainer> content =
        std::make_shared<cOverlayControlContainer>(Rectangle<int>(0, 0, 10, 10));
    std::shared_ptr<cCountingOverlayControl> leaf =
        std::make_shared<cCountingOverlayControl>(Rectangle<int>(2, 2, 8, 8));
    std::shared_ptr<cOverlayControlGraphicsView2D> view = std::make_shared<cOverlayControlGraphicsView2D>(content);
};

TEST_F(cOverlayControlGraphicsView2DTest, WithoutAParentThereIsNoControllerAndRepaintsDoNothing) {
    root->setDisplayable(true);
    view->repaint();
    view->repaint(sRepaintBox{0, 0, 5, 5});
    view->repaintNow(true);
    EXPECT_EQ(view->getController(), nullptr);
    EXPECT_EQ(view->getPeer(), nullptr);
}

TEST_F(cOverlayControlGraphicsView2DTest, MakesOneControllerAndAddsTheContentOnceHoweverOftenThePeerIsEnsured) {
    showView();
    const auto controller = view->getController();
    ASSERT_NE(controller, nullptr);
    view->ensurePeer();
    view->ensurePeer();
    EXPECT_EQ(view->getController(), controller);
    EXPECT_EQ(controller->getLayers(), std::vector<std::shared_ptr<cOverlayControl>>{content});
    EXPECT_FALSE(controller->getFadeLayers());
    EXPECT_EQ(controller->getComponent(), view);
    EXPECT_EQ(controller->getRoot()->getHostComponent(), view);
    ASSERT_NE(controller->getRenderer(), nullptr);
    EXPECT_EQ(controller->getRenderer()->getGraphics(), view->getGraphics()) << "drawing on the peer's canvas";
}

TEST_F(cOverlayControlGraphicsView2DTest, PaintsOnlyAfterSomethingWasInvalidated) {
    showView();
    paintOnPeerCanvas();
    const int drawn = leaf->draws;
    EXPECT_GT(drawn, 0) << "the first paint draws the new tree";

    paintOnPeerCanvas();
    EXPECT_EQ(leaf->draws, drawn) << "nothing invalidated, nothing drawn";

    view->repaint();
    paintOnPeerCanvas();
    EXPECT_EQ(leaf->draws, drawn + 1) << "a repaint draws the whole tree again";

    view->repaint(sRepaintBox{30, 20, 35, 25});
    paintOnPeerCanvas();
    EXPECT_EQ(leaf->draws, drawn + 1) << "a rectangle away from the control leaves it alone";
}

TEST_F(cOverlayControlGraphicsView2DTest, RepaintsInvalidateTheTreeAndReachThePeerOnlyWhileVisible) {
    showView();
    paintOnPeerCanvas();
    scope.log().clear();
    view->repaint(sRepaintBox{1, 2, 3, 4});
    const sOverlayDirtyArea& dirty = view->getController()->getRoot()->getDirtyArea();
    EXPECT_EQ(dirty, (sOverlayDirtyArea{1, 2, 3, 4})) << "no extra pixel: tolerance 0";
    EXPECT_NE(std::find(scope.log().begin(), scope.log().end(), "view2D repaintRect 1 2 3 4"), scope.log().end());

    paintOnPeerCanvas();
    view->setVisible(false);
    scope.log().clear();
    view->repaint();
    view->repaint(sRepaintBox{1, 2, 3, 4});
    view->repaintNow(false);
    EXPECT_TRUE(view->getController()->getRoot()->getDirtyArea().isEmpty());
    EXPECT_EQ(std::count_if(scope.log().begin(), scope.log().end(),
                            [](const std::string& line) { return line.rfind("view2D repaint", 0) == 0; }),
              0);
}

TEST_F(cOverlayControlGraphicsView2DTest, TheContentFollowsTheViewsSizeButNotItsPosition) {
    showView(144);
    EXPECT_EQ(content->getBounds(), Rectangle<int>(0, 0, 40, 30));
    EXPECT_FLOAT_EQ(view->getGraphics()->getScale(), 1.5f) << "the canvas takes the display's scale";

    content->setBounds({5, 5, 10, 10});
    view->setBounds({12, 9, 40, 30});
    EXPECT_EQ(content->getBounds(), Rectangle<int>(5, 5, 10, 10)) << "a move leaves the content alone";
    view->setBounds({12, 9, 40, 31});
    EXPECT_EQ(content->getBounds(), Rectangle<int>(0, 0, 40, 31));
    view->setBounds({12, 9, 41, 31});
    EXPECT_EQ(content->getBounds(), Rectangle<int>(0, 0, 41, 31));
}

TEST_F(cOverlayControlGraphicsView2DTest, ContextMenusOpenAtThePointScaledByTheDisplay) {
    struct sMenuCase {
        unsigned dpi;
        Point2<int> requested;
        const char* shown;
    };
    const sMenuCase cases[] = {
        {144, {10, 20}, "view2D showPopupMenu Edit 15 30"},
        {144, {3, 5}, "view2D showPopupMenu Edit 4 7"},
        {96, {10, 20}, "view2D showPopupMenu Edit 10 20"},
    };
    showView();
    auto* peer = dynamic_cast<cRecordingGraphicsView2DPeer*>(view->getPeer().get());
    for (const sMenuCase& c : cases) {
        SCOPED_TRACE(c.shown);
        peer->giveWindow(c.dpi);
        scope.log().clear();
        content->contextMenuRequestedEvent.fire(std::make_shared<cMenu>(cString("Edit")), c.requested);
        EXPECT_EQ(scope.log(), tPeerLog{c.shown});
    }
}

TEST_F(cOverlayControlGraphicsView2DTest, TheClipboardFollowsTheFocusedOverlayControl) {
    auto field = std::make_shared<cClipboardOverlayControl>(Rectangle<int>(0, 0, 5, 5));
    auto plain = std::make_shared<cOverlayControl>(Rectangle<int>(5, 0, 5, 5));
    content->insertControl(field, 1);
    content->insertControl(plain, 2);
    showView();
    std::vector<std::string> fired;
    view->canCutChanged.addListener(1, [&fired](bool value) { fired.push_back("cut " + std::to_string(value)); });
    view->canCopyChanged.addListener(1, [&fired](bool value) { fired.push_back("copy " + std::to_string(value)); });
    view->canPasteChanged.addListener(1,
                                      [&fired](bool value) { fired.push_back("paste " + std::to_string(value)); });
    view->canSelectAllChanged.addListener(1, [&fired](bool value) { fired.push_back("all " + std::to_string(value)); });
    view->canDeleteChanged.addListener(1,
                                       [&fired](bool value) { fired.push_back("delete " + std::to_string(value)); });

    field->setFlags({true, false, true, false, false});
    field->setFocused(true);
    EXPECT_EQ(view->getClipboardSource().get(), static_cast<cClipboard*>(field.get()));
    EXPECT_EQ(flags(), "10100");
    EXPECT_EQ(fired, (std::vector<std::string>{"cut 1", "paste 1"}));
    EXPECT_EQ(view->getClipboard().get(), static_cast<cClipboard*>(view.get())) << "the Edit menu asks the view";

    fired.clear();
    field->setFlags({true, true, true, false, true});
    EXPECT_EQ(flags(), "11101");
    EXPECT_EQ(fired, (std::vector<std::string>{"copy 1", "delete 1"}));
    view->cut();
    view->copy();
    view->paste();
    view->selectAll();
    view->deleteSelection();
    EXPECT_EQ(field->calls, (std::vector<std::string>{"cut", "copy", "paste", "selectAll", "delete"}));

    fired.clear();
    plain->setFocused(true);
    EXPECT_EQ(view->getClipboardSource(), nullptr);
    EXPECT_EQ(flags(), "00000");
    EXPECT_EQ(fired, (std::vector<std::string>{"cut 0", "copy 0", "paste 0", "delete 0"}));

    fired.clear();
    field->calls.clear();
    field->setFlags({false, false, false, true, false});
    view->cut();
    view->selectAll();
    EXPECT_TRUE(fired.empty()) << "the old source is no longer followed";
    EXPECT_TRUE(field->calls.empty()) << "without a source the commands do nothing";
}

}  // namespace
}  // namespace zemUITest
