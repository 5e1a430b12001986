#include "ToolbarTestSupport.h"

#include "ui/toolbar/cToolbarLayoutManager.h"

#include "ui/layout/tests/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace zemUITest {
namespace {

// What one toolbar entry is in a case: a button of a width, a flexible or a
// fixed spacer.
struct sEntry {
    char kind;  // 'b' button, 'f' flexible spacer, 's' fixed spacer
    int width;
};

class cToolbarLayoutTest : public testing::Test {
protected:
    // The toolbar's panel: each item's component is a child given the item's
    // size, as the native items do.
    std::vector<std::shared_ptr<cCountingComponent>> build(const std::vector<sEntry>& entries, int width) {
        std::vector<std::shared_ptr<cCountingComponent>> children;
        for (const auto& entry : entries) {
            std::shared_ptr<cToolbarItem> item;
            if (entry.kind == 'b')
                item = std::make_shared<cToolbarButton>(u"b");
            else
                item = std::make_shared<cToolbarSpacer>(entry.kind == 'f' ? cToolbarSpacer::kindFlexible
                                                                           : cToolbarSpacer::kindFixed);
            toolbar->insertItem(item, size_t(-1));
            auto child = makeChild(preferring(entry.width, 30));
            fakeItem(*item).component = child;
            item->setSize({entry.width, 30});
            children.push_back(child);
        }
        panel = makeContainer(layout, "panel");
        resize(*panel, width, 40);
        for (const auto& child : children) panel->insertComponent(child, size_t(-1));
        return children;
    }

    cRecordingPeerScope peers;
    cFakeToolbarScope natives;
    std::shared_ptr<cToolbar> toolbar = std::make_shared<cToolbar>();
    std::shared_ptr<cBareWindow> window = std::make_shared<cBareWindow>();
    std::shared_ptr<cToolbarLayoutManager> layout = std::make_shared<cToolbarLayoutManager>(toolbar);
    std::shared_ptr<cTestContainer> panel;
};

struct sToolbarLayoutCase {
    const char* name;
    std::vector<sEntry> entries;
    int width;
    std::vector<int> xs;  // the x of each button, in entry order
};

class cToolbarLayoutCaseTest : public cToolbarLayoutTest, public testing::WithParamInterface<sToolbarLayoutCase> {};

TEST_P(cToolbarLayoutCaseTest, PlacesButtonsAlongTheRow) {
    const auto& c = GetParam();
    toolbar->setWindow(window);  // gives the toolbar its native toolbar
    const auto children = build(c.entries, c.width);
    std::vector<int> xs;
    for (size_t i = 0; i < c.entries.size(); ++i) {
        if (c.entries[i].kind != 'b') continue;
        xs.push_back(children[i]->getBounds().x);
        EXPECT_EQ(children[i]->getBounds().width, c.entries[i].width);
    }
    EXPECT_EQ(xs, c.xs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, cToolbarLayoutCaseTest,
    testing::Values(
        // 12, then each width plus 12.
        sToolbarLayoutCase{"noSpacer", {{'b', 30}, {'b', 40}, {'b', 50}}, 400, {12, 54, 106}},
        // used = 70 + 12 * 3 = 106; the flexible space is 400 - 106 = 294.
        sToolbarLayoutCase{"flexible", {{'b', 30}, {'f', 30}, {'b', 40}}, 400, {12, 348}},
        sToolbarLayoutCase{"twoFlexibleAsOne", {{'b', 30}, {'f', 30}, {'f', 30}, {'b', 40}}, 400, {12, 348}},
        // A fixed spacer is an item of its own width.
        sToolbarLayoutCase{"fixedSpacer", {{'b', 30}, {'s', 30}, {'b', 40}}, 400, {12, 96}},
        // Two flexible spaces share (400 - (30+40+50 + 12*5)) = 220 equally.
        sToolbarLayoutCase{"twoShares", {{'b', 30}, {'f', 30}, {'b', 40}, {'f', 30}, {'b', 50}}, 400,
                           {12, 164, 326}},
        // Wider than the content: no flexible space, the row runs past the edge.
        sToolbarLayoutCase{"overflow", {{'b', 300}, {'f', 30}, {'b', 200}}, 400, {12, 324}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(cToolbarLayoutTest, LeavesForeignChildrenAndTheFlexibleComponentAlone) {
    toolbar->setWindow(window);
    const auto children = build({{'b', 30}, {'f', 30}, {'b', 40}}, 400);
    auto foreign = makeChild(preferring(10, 10));
    foreign->setBounds({5, 6, 7, 8});
    panel->insertComponent(foreign, 0);
    EXPECT_EQ(foreign->getBounds(), Rectangle<int>(5, 6, 7, 8));
    EXPECT_EQ(children[1]->setBoundsCalls, 0);
    EXPECT_EQ(children[2]->getBounds().x, 348);
}

TEST_F(cToolbarLayoutTest, RebuildsWithTheItemsNewSizes) {
    toolbar->setWindow(window);
    const auto children = build({{'b', 30}, {'b', 40}}, 400);
    EXPECT_EQ(children[1]->getBounds().x, 54);
    // The native item measures its grown component and updates the item.
    toolbar->getItems()[0]->setSize({60, 30});
    children[0]->setPreferredSize({60, 30});
    EXPECT_EQ(children[0]->getBounds().width, 60);
    EXPECT_EQ(children[1]->getBounds().x, 84);
}

TEST_F(cToolbarLayoutTest, IsExactly40High) {
    toolbar->setWindow(window);
    build({{'b', 30}}, 400);
    EXPECT_EQ(layout->getMaximumSize(), Dimension2<int>(400, 40));
    EXPECT_EQ(layout->getMinimumSize(), Dimension2<int>(0, 40));
    EXPECT_EQ(panel->getPreferredSize(), Dimension2<int>(400, 40));
}

TEST_F(cToolbarLayoutTest, WithoutANativeToolbarPlacesNothing) {
    const auto children = build({{'b', 30}}, 400);
    EXPECT_EQ(children[0]->setBoundsCalls, 0);
}

}  // namespace
}  // namespace zemUITest
