#include "ui/widgets/cLabeledComponent.h"

#include "ui/layout/cBorderLayoutManager.h"
#include "ui/widgets/cLabel.h"

#include "ui/layout/tests/LayoutTestSupport.h"
#include "ui/testing/RecordingPeers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace zemUI;
using zemUITest::atMost;
using zemUITest::cLayoutTest;
using zemUITest::makeChild;
using zemUITest::resize;

struct sRegionCase {
    const char* name;
    int labelRegion;
    Rectangle<int> label, component;
};

// A panel asked to be 200 x 60, gap 5, the label preferring 40 x 12 and the
// component at most 50 x 20. With stretching off the border layout's maximum
// holds the panel to what its children can use, so the panel ends up smaller.
const sRegionCase kRegionCases[] = {
    // Maximum 40 + 5 + 50 = 95 wide, the label's unlimited height: the label
    // fills its strip, the component is centred vertically, 30 - 10 = 20.
    {"left", cBorderLayoutManager::kLeft, {0, 0, 40, 60}, {45, 20, 50, 20}},
    // Maximum 50 wide (the centre's) and 12 + 5 + 20 = 37 high.
    {"top", cBorderLayoutManager::kTop, {0, 0, 50, 12}, {0, 17, 50, 20}},
};

long labelCount(const cLabeledComponent& panel) {
    const auto& children = panel.getComponents();
    return std::count(children.begin(), children.end(), panel.getLabel());
}

class cLabeledComponentTest : public cLayoutTest {};

TEST_F(cLabeledComponentTest, PlacesLabelInItsRegionAndComponentInTheCentre) {
    for (const auto& c : kRegionCases) {
        SCOPED_TRACE(c.name);
        auto content = makeChild(atMost(50, 20), "content");
        auto panel = std::make_shared<cLabeledComponent>(u"Opacity", content, c.labelRegion, 5);
        panel->getLabel()->setPreferredSize({40, 12});
        panel->ensurePeerIfMissing();
        resize(*panel, 200, 60);

        auto layout = std::dynamic_pointer_cast<cBorderLayoutManager>(panel->getLayoutManager());
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->getGap(), 5);
        EXPECT_FALSE(layout->isStretchToFill());
        EXPECT_EQ(layout->getRegionComponent(c.labelRegion), panel->getLabel());
        EXPECT_EQ(layout->getRegionComponent(cBorderLayoutManager::kCentre), content);

        const auto& label = *panel->getLabel();
        EXPECT_EQ(label.getText(), cString(u"Opacity"));
        EXPECT_EQ(label.getAlignment(), zemGraphics::VCenter);
        EXPECT_TRUE(label.isTransparent());
        EXPECT_EQ(label.getBackgroundMode(), 3);
        EXPECT_EQ(label.getBounds(), c.label);
        EXPECT_EQ(content->getBounds(), c.component);
    }
}

TEST_F(cLabeledComponentTest, SetComponentOnlyStoresUntilThePanelHasItsPeer) {
    auto first = makeChild(atMost(50, 20), "first");
    auto second = makeChild(atMost(30, 10), "second");
    auto panel = std::make_shared<cLabeledComponent>(u"Size", first, cBorderLayoutManager::kLeft, 5);
    panel->getLabel()->setPreferredSize({40, 12});

    panel->setComponent(second);
    EXPECT_TRUE(panel->getComponents().empty());
    EXPECT_EQ(panel->getComponent(), second);

    panel->ensurePeerIfMissing();
    resize(*panel, 200, 60);
    EXPECT_EQ(panel->indexOf(first), -1);
    EXPECT_GE(panel->indexOf(second), 0);

    // Once displayable, the old component leaves and the new one takes the
    // centre beside the 40 wide label: 95 wide at most, 30 - 10 = 20.
    panel->setComponent(first);
    resize(*panel, 200, 60);
    EXPECT_EQ(panel->indexOf(second), -1);
    EXPECT_EQ(first->getBounds(), (Rectangle<int>{45, 20, 50, 20}));

    // An empty component empties the centre; the label keeps its strip.
    panel->setComponent(nullptr);
    EXPECT_EQ(panel->indexOf(first), -1);
    auto layout = std::dynamic_pointer_cast<cBorderLayoutManager>(panel->getLayoutManager());
    EXPECT_FALSE(layout->getRegionComponent(cBorderLayoutManager::kCentre));
    EXPECT_EQ(panel->getComponents().size(), 1u);
}

TEST_F(cLabeledComponentTest, BuildingContentsAgainKeepsOneLabelInItsRegion) {
    auto content = makeChild(atMost(50, 20), "content");
    auto panel = std::make_shared<cLabeledComponent>(u"Gap", content, cBorderLayoutManager::kLeft, 5);
    panel->getLabel()->setPreferredSize({40, 12});
    panel->ensurePeerIfMissing();
    resize(*panel, 200, 60);

    // The container refuses a child twice; a second run used to throw here.
    ASSERT_NO_THROW(panel->ensurePeer());
    ASSERT_NO_THROW(panel->createContents());

    EXPECT_EQ(labelCount(*panel), 1);
    EXPECT_EQ(panel->getComponents().size(), 2u);
    auto layout = std::dynamic_pointer_cast<cBorderLayoutManager>(panel->getLayoutManager());
    EXPECT_EQ(layout->getRegionComponent(cBorderLayoutManager::kLeft), panel->getLabel());
    EXPECT_EQ(layout->getRegionComponent(cBorderLayoutManager::kCentre), content);
    EXPECT_EQ(panel->getLabel()->getBounds(), (Rectangle<int>{0, 0, 40, 60}));
}

}  // namespace
