/*
 * Checks the image sets made for menu pictures from a picture name and one or two tints. The first
 * tint yields state 0, and state 1 exists only if a second tint is passed. A name without a
 * picture gives null, so callers must test the result.
 */
#include "ui/menus/createMenuImageSet.h"

#include "canvas/imageset/cImageSet.h"
#include "canvas/image/cMultipleResolutionImage.h"

#include <gtest/gtest.h>

namespace {

using namespace zemUI;
using zemCore::cString;

TEST(createMenuImageSetTest, MissingPictureGivesNoSet) {
    EXPECT_EQ(createMenuImageSet(cString("NoSuchMenuPicture"), {1, 0, 0}, nullptr, nullptr), nullptr);
    EXPECT_EQ(createMenuImageSet(cString(), {1, 0, 0}, nullptr, nullptr), nullptr);
}

TEST(createMenuImageSetTest, TintsStateZeroAndStateOneOnlyWithASecondTint) {
    // OpenHand is one of the program's pictures, with a "-2x" variant.
    auto single = createMenuImageSet(cString("OpenHand"), {1, 0, 0}, nullptr, nullptr);
    ASSERT_TRUE(single);
    ASSERT_TRUE(single->find(0));
    EXPECT_EQ(single->find(0)->name, cString("OpenHand"));
    EXPECT_FALSE(single->find(1));
    EXPECT_TRUE(std::dynamic_pointer_cast<zemImaging::cMultipleResolutionImage>(single->image(0)));

    auto both = createMenuImageSet(cString("OpenHand"), {1, 0, 0}, std::make_shared<zemMath::Color3<float>>(0, 0, 1),
                                   nullptr);
    ASSERT_TRUE(both);
    ASSERT_TRUE(both->find(0));
    ASSERT_TRUE(both->find(1));
    // Both states come from one picture, so each tint needs an image object of its own.
    EXPECT_NE(both->image(0), both->image(1));
}

}  // namespace
