#include "ViewSnapshotSupport.h"

#include "ui/cImageViewer.h"
#include "ui/widgets/cIconLabel.h"
#include "ui/widgets/cLabel.h"

#include <gtest/gtest.h>

#include <memory>

namespace zemWin32Test {
namespace {

class cIconLabelSnapshotTest : public cViewSnapshotTest {};

// The label's own look is its peer's; what is probed here is the picture,
// drawn by the transparent viewer left of the text's place.
TEST_P(cIconLabelSnapshotTest, ThePictureShowsLeftOfTheText) {
    auto icon = std::make_shared<cIconLabel>();
    icon->getLabel()->setAlignment(static_cast<zemGraphics::Alignment>(zemGraphics::HCenter | zemGraphics::VCenter));
    // What a label's peer makes its preferred size from its text.
    icon->getLabel()->setPreferredSize({6, 8});
    icon->setImage(solidImage(8, 8, kGreen));
    root->insertComponent(icon, 0);
    icon->setBounds({0, 0, 32, 16});
    display.runUntilIdle();
    save("iconLabel");

    // Text 8 wide centred at 12; the picture 8 x 8 at (2, 4).
    EXPECT_EQ(icon->getLabel()->getBounds(), (Rectangle<int>{12, 0, 8, 16}));
    EXPECT_EQ(at(3, 5), kGreen);
    EXPECT_EQ(at(9, 11), kGreen);
    EXPECT_NE(at(1, 8), kGreen);
    EXPECT_NE(at(11, 8), kGreen) << "the gap before the text";
    EXPECT_NE(at(15, 8), kGreen) << "the text's place";
    EXPECT_NE(at(5, 2), kGreen) << "the picture is centred in the text's height";

    // Without a picture nothing green is left.
    icon->setImage(nullptr);
    EXPECT_NE(at(5, 8), kGreen);
}

INSTANTIATE_TEST_SUITE_P(Dpi, cIconLabelSnapshotTest, testing::Values(96u, 144u, 192u));

}  // namespace
}  // namespace zemWin32Test
