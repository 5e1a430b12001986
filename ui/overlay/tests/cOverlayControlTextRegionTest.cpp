/*
 * Exercises the text region control between its two neighbours: the model that holds the text, and
 * the containers above it. Size travels down, from the control's bounds into the model at layout;
 * text changes travel up, from the model through label and middle to root. The fixture lays the
 * tree out once and then clears the dirty areas and the drawing log, so each test sees only the
 * effects of its own calls. Drawing is compared as the recording canvas's list of strings.
 */
#include "ui/overlay/cOverlayControlTextRegion.h"

#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/testing/RecordingGraphics2D.h"

#include "canvas/cTextRegion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zemMath::Rectangle;
using zemUI::cOverlayControl;
using zemUI::cOverlayControlContainer;
using zemUI::cOverlayControlTextRegion;
using LabelCalls = std::vector<std::string>;

class cOverlayControlTextRegionTest : public testing::Test {
protected:
    void SetUp() override {
        root->insertControl(middle, cOverlayControlContainer::kAppend);
        middle->insertControl(label, cOverlayControlContainer::kAppend);
        // Relative to middle, which sits at 10, 10 in root, so the label covers 15, 16 to 85, 36
        // in root's coordinates.
        label->setBounds({5, 6, 70, 20});
        // Has to come before the clearing: it settles the layout requests raised by the inserts
        // and setBounds, and later checks depend on getNeedsLayout() starting out false.
        root->layout(renderer);
        root->clearDirtyArea();
        middle->clearDirtyArea();
        label->clearDirtyArea();
        canvas->take();
    }

    std::shared_ptr<zemUITest::cRecordingGraphics2D> canvas = std::make_shared<zemUITest::cRecordingGraphics2D>();
    zemUI::cOverlayControlRenderer renderer{canvas};
    std::shared_ptr<cOverlayControlContainer> root = std::make_shared<cOverlayControlContainer>(Rectangle<int>(0, 0, 200, 200));
    std::shared_ptr<cOverlayControlContainer> middle = std::make_shared<cOverlayControlContainer>(Rectangle<int>(10, 10, 100, 100));
    std::shared_ptr<cOverlayControlTextRegion> label = zemUI::makeOverlayTextRegion();
};

TEST_F(cOverlayControlTextRegionTest, StartsWithAModelOfItsOwnAndFillsItsBox) {
    const auto& model = label->getTextRegion();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->alignment(), zemGraphics::Left | zemGraphics::Bottom);
    EXPECT_EQ(zemUI::makeTextRegion()->alignment(), 33);
    // Only the size reaches the model; the label's own position 5, 6 stays out of it.
    EXPECT_EQ(model->bounds(), Rectangle<int>(0, 0, 70, 20)) << "laid out";
    EXPECT_FALSE(model->fixedSize());
    EXPECT_FALSE(label->acceptsFocus());
    EXPECT_TRUE(label->handlesTap());

    label->setBounds({5, 6, 40, 30});
    root->layout(renderer);
    EXPECT_EQ(model->bounds(), Rectangle<int>(0, 0, 40, 30)) << "a resize reaches the model at the next layout";

    model->setText("Femur");
    label->drawInto(renderer, true, 1.0f, {10, 10});
    // The offset passed in is middle's position, so clip and text start at 10 + 5 = 15 and 10 + 6
    // = 16.
    EXPECT_EQ(canvas->take(), (LabelCalls{"pushClip 15 16 40 30", "drawTextRegion Femur 15 16 40 30 0 1 1 1 1", "popClip"}));
}

TEST_F(cOverlayControlTextRegionTest, TextChangesAskForLayoutUpTheTreeAndColourChangesDoNot) {
    const auto model = label->getTextRegion();
    model->setTextColor({1, 0, 0, 1});
    EXPECT_FALSE(root->getNeedsLayout());
    EXPECT_TRUE(root->getDirtyArea().isEmpty());

    model->setText("Tibia");
    EXPECT_TRUE(label->getNeedsLayout());
    EXPECT_TRUE(middle->getNeedsLayout());
    EXPECT_TRUE(root->getNeedsLayout());
    // The four values are edges, not a size: right is 15 + 70 = 85 and bottom 16 + 20 = 36, while
    // left and top lie one unit outside the label.
    EXPECT_EQ(root->getDirtyArea(), (zemUI::sOverlayDirtyArea{14, 15, 85, 36}));
}

TEST_F(cOverlayControlTextRegionTest, FollowsOneModelAtATime) {
    const auto first = label->getTextRegion();
    label->setTextRegion(first);  // the same model again: no duplicate listener
    const auto second = zemUI::makeTextRegion();
    label->setTextRegion(second);
    // Clears whatever request the model swap raised, so the flag checked next can only come from
    // the first model's text.
    root->layout(renderer);
    first->setText("gone");
    EXPECT_FALSE(root->getNeedsLayout()) << "the first model no longer reaches the control";
    second->setText("here");
    EXPECT_TRUE(root->getNeedsLayout());

    label->setTextRegion(nullptr);
    root->layout(renderer);
    EXPECT_FALSE(label->getNeedsLayout());
    label->drawInto(renderer, true, 1.0f, {0, 0});
    // The clip is still pushed and popped in balance when there is no model to draw.
    EXPECT_EQ(canvas->take(), (LabelCalls{"pushClip 5 6 70 20", "popClip"})) << "nothing without a model";

    auto unset = std::make_shared<cOverlayControlTextRegion>(nullptr);
    EXPECT_FALSE(unset->getTextRegion());
}

}  // namespace
