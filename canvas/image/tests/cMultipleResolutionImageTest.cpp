/*
 * Checks that a cMultipleResolutionImage built from a cImage has pixels of its own and keeps the
 * row order, and that a key keeps its first image while one never added gives null.
 */
#include "canvas/image/cMultipleResolutionImage.h"

#include <gtest/gtest.h>

#include <memory>

namespace zemImaging {
namespace {

TEST(cMultipleResolutionImageTest, CopiesTheBaseAndKeepsTheFirstImagePerKey) {
    cImage base(RowOrder::BottomUp, {2, 1}, PixelFormat::Grey, 0);
    base.data()[1] = 42;
    cMultipleResolutionImage image(base);
    EXPECT_NE(image.data(), base.data());
    EXPECT_EQ(image.data()[1], 42);
    EXPECT_EQ(image.rowOrder(), RowOrder::BottomUp);

    auto first = std::make_shared<cImage>(RowOrder::TopDown, zemMath::Dimension2<unsigned>{4, 2}, PixelFormat::Grey, 0);
    // Equal pixels at another address, so the pointer comparison tells which one was kept.
    auto second = std::make_shared<cImage>(*first);
    EXPECT_EQ(image.imageForResolution(0), nullptr);
    image.addResolution(0, first);
    image.addResolution(0, second);
    EXPECT_EQ(image.imageForResolution(0), first);
    EXPECT_EQ(image.imageForResolution(1), nullptr);
}

}  // namespace
}  // namespace zemImaging
