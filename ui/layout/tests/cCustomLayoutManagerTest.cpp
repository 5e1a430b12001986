#include "ui/layout/cCustomLayoutManager.h"

#include "LayoutTestSupport.h"

#include <gtest/gtest.h>

namespace zemUITest {
namespace {

using cCustomLayoutManagerTest = cLayoutTest;

TEST_F(cCustomLayoutManagerTest, PlacesAtTheRectangleOrFillsTheContent) {
    auto layout = std::make_shared<cCustomLayoutManager>();
    auto container = makeContainer(layout);
    container->setInsets({5, 6, 7, 8});
    auto placed = makeChild();
    auto unplaced = makeChild();
    auto zero = makeChild();
    layout->addComponent(placed, {10, 20, 100, 30}, 9);
    container->insertComponent(unplaced, 9);
    layout->addComponent(zero, {0, 0, 0, 0}, 9);
    resize(*container, 200, 100);
    // The insets do not move a given rectangle.
    EXPECT_EQ(placed->getBounds(), Rectangle<int>(10, 20, 100, 30));
    EXPECT_EQ(unplaced->getBounds(), Rectangle<int>(5, 6, 188, 86));
    EXPECT_EQ(zero->getBounds(), Rectangle<int>(5, 6, 188, 86));

    layout->setComponentBounds(zero, {1, 2, 3, 4});
    EXPECT_EQ(zero->getBounds(), Rectangle<int>(1, 2, 3, 4));
}

TEST_F(cCustomLayoutManagerTest, LimitsFromPlacedBoundsAndFillingChildren) {
    auto layout = std::make_shared<cCustomLayoutManager>();
    auto container = makeContainer(layout);
    EXPECT_EQ(layout->getMaximumSize(), Dimension2<int>(kUnlimited, kUnlimited));
    EXPECT_EQ(layout->getMinimumSize(), Dimension2<int>(0, 0));

    auto placed = makeChild();
    layout->addComponent(placed, {10, 20, 100, 30}, 9);
    // The limits counted the child's bounds before it was placed; the next
    // size update sees where it is.
    layout->updateMaximumSize();
    layout->updateMinimumSize();
    EXPECT_EQ(layout->getMaximumSize(), Dimension2<int>(110, 50));
    EXPECT_EQ(layout->getMinimumSize(), Dimension2<int>(110, 50));

    auto filling = makeChild(atLeast(120, 10));
    layout->addComponent(filling, {0, 0, 0, 0}, 9);
    EXPECT_EQ(layout->getMaximumSize(), Dimension2<int>(kUnlimited, kUnlimited));
    EXPECT_EQ(layout->getMinimumSize(), Dimension2<int>(120, 50));
}

}  // namespace
}  // namespace zemUITest
