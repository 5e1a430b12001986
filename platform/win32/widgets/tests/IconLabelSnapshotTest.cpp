#include "platform/win32/views/tests/ViewSnapshotSupport.h"

#include "ui/views/cImageViewer.h"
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
    icon->setImage(solidImage(8, 8, kGreen));
    root->insertComponent(icon, 0);
    icon->setBounds({0, 0, 40, 16});
    display.runUntilIdle();
    save("iconLabel");

    // The label's peer measures its (empty) text: w = pw + 2 centred in 40,
    // the picture 8 x 8 left of it by 2, centred in the text's height.
    const Dimension2<int> preferred = icon->getLabel()->getPreferredSize();
    const int w = preferred.width + 2;
    const int x = 40 / 2 - w / 2;
    const int left = x - 10;
    ASSERT_GT(left, 1);
    EXPECT_EQ(icon->getLabel()->getBounds(), (Rectangle<int>{x, 0, w, 16}));
    EXPECT_EQ(at(left + 1, 5), kGreen);
    EXPECT_EQ(at(left + 7, 11), kGreen);
    EXPECT_NE(at(left - 1, 8), kGreen);
    EXPECT_NE(at(left + 9, 8), kGreen) << "the gap before the text";
    EXPECT_NE(at(x + 3, 8), kGreen) << "the text's place";
    EXPECT_NE(at(left + 3, 2), kGreen) << "the picture is centred in the text's height";

    // Without a picture nothing green is left.
    icon->setImage(nullptr);
    EXPECT_NE(at(left + 3, 8), kGreen);
}

INSTANTIATE_TEST_SUITE_P(Dpi, cIconLabelSnapshotTest, testing::Values(96u, 144u, 192u));

}  // namespace
}  // namespace zemWin32Test
