#include "ui/widgets/cIconLabel.h"

#include "ui/views/cImageViewer.h"
#include "ui/widgets/cLabel.h"

#include "ui/testing/RecordingPeers.h"

#include "canvas/image/cImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace zemUI;
using zemGraphics::Alignment;
using zemUITest::cRecordingPeerScope;
using zemUITest::cTestContainer;

std::string text(const Rectangle<int>& r) {
    return "(" + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height) + ")";
}

std::shared_ptr<zemImaging::cImage> imageOfWidth(unsigned width) {
    return std::make_shared<zemImaging::cImage>(zemImaging::RowOrder::TopDown,
                                                zemMath::Dimension2<unsigned>{width, 16},
                                                zemImaging::PixelFormat::RGBA, 0);
}

// An icon label in a root, so that it has its peer and its layout.
class cIconLabelTest : public testing::Test {
protected:
    void SetUp() override { root->insertComponent(icon, 0); }

    cRecordingPeerScope peers;
    std::shared_ptr<cTestContainer> root = std::make_shared<cTestContainer>("root", true);
    std::shared_ptr<cIconLabel> icon = std::make_shared<cIconLabel>();
};

struct sLayoutCase {
    const char* name;
    Dimension2<int> size;
    int alignment;
    Dimension2<int> textSize;  // the label's preferred size
    unsigned imageWidth;       // 0: no picture
    Rectangle<int> viewer;     // ignored without a picture
    Rectangle<int> label;
};

TEST_F(cIconLabelTest, PlacesThePictureLeftOfTheTextByTheLabelsAlignment) {
    using zemGraphics::HCenter;
    using zemGraphics::Left;
    using zemGraphics::Right;
    const sLayoutCase cases[] = {
        // Text 98 + 2 wide, centred at 50; the picture 2 left of it, centred in the height.
        {"centred", {200, 30}, HCenter, {98, 14}, 16, {32, 8, 16, 14}, {50, 0, 100, 30}},
        // Only 110 - 18 = 92 left for the text, pushed to the right edge.
        {"rightNarrow", {110, 30}, Right, {98, 14}, 16, {0, 8, 16, 14}, {18, 0, 92, 30}},
        {"noPicture", {200, 30}, HCenter, {98, 14}, 0, {}, {0, 0, 200, 30}},
        // The picture stays inside the panel: the text moves right to make room.
        {"left", {200, 30}, Left, {98, 14}, 16, {0, 8, 16, 14}, {18, 0, 100, 30}},
        {"centredTooWide", {110, 30}, HCenter, {98, 14}, 16, {0, 8, 16, 14}, {18, 0, 92, 30}},
        // Narrower than the picture: the text gets no width, never less.
        {"narrowerThanPicture", {10, 30}, HCenter, {98, 14}, 16, {0, 8, 16, 14}, {18, 0, 0, 30}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        icon->getLabel()->setAlignment(static_cast<Alignment>(row.alignment | zemGraphics::VCenter));
        icon->getLabel()->setPreferredSize(row.textSize);
        icon->setImage(row.imageWidth ? imageOfWidth(row.imageWidth) : nullptr);
        root->setBounds({0, 0, row.size.width, row.size.height});  // which the icon label fills
        EXPECT_EQ(icon->getImageViewer()->isVisible(), row.imageWidth != 0);
        if (row.imageWidth) {
            EXPECT_EQ(text(icon->getImageViewer()->getBounds()), text(row.viewer));
        }
        EXPECT_EQ(text(icon->getLabel()->getBounds()), text(row.label));
    }
}

TEST_F(cIconLabelTest, PlacesAgainWhenTheTextsSizeOrThePanelChanges) {
    icon->getLabel()->setAlignment(static_cast<Alignment>(zemGraphics::HCenter | zemGraphics::VCenter));
    icon->getLabel()->setPreferredSize({98, 14});
    icon->setImage(imageOfWidth(16));
    root->setBounds({0, 0, 200, 30});
    ASSERT_EQ(text(icon->getLabel()->getBounds()), text({50, 0, 100, 30}));

    icon->getLabel()->setPreferredSize({58, 10});
    EXPECT_EQ(text(icon->getLabel()->getBounds()), text({70, 0, 60, 30}));
    EXPECT_EQ(text(icon->getImageViewer()->getBounds()), text({52, 10, 16, 10}));

    root->setBounds({0, 0, 100, 40});
    EXPECT_EQ(text(icon->getLabel()->getBounds()), text({20, 0, 60, 40}));
    EXPECT_EQ(text(icon->getImageViewer()->getBounds()), text({2, 15, 16, 10}));
}

TEST(cIconLabelSetupTest, TheViewerIsATransparentFittedHiddenPictureUntilPlaced) {
    cRecordingPeerScope peers;
    auto icon = std::make_shared<cIconLabel>();
    const auto viewer = icon->getImageViewer();
    EXPECT_EQ(viewer->getBackgroundMode(), 3);
    EXPECT_EQ(viewer->getScalingMode(), ImageScalingMode::FitAndCenter);
    EXPECT_FALSE(viewer->isVisible());

    // Without a peer only the picture and the viewer's visibility follow.
    icon->setImage(imageOfWidth(16));
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->getPreferredSize(), (Dimension2<int>{0, 0})) << "a fitted picture asks for no size";
    EXPECT_EQ(icon->getComponents().size(), 0u);

    // The peer brings the layout, with the label first.
    auto root = std::make_shared<cTestContainer>("root", true);
    root->insertComponent(icon, 0);
    ASSERT_EQ(icon->getComponents().size(), 2u);
    EXPECT_EQ(icon->getComponents()[0], icon->getLabel());
    EXPECT_EQ(icon->getComponents()[1], viewer);
    icon->ensurePeer();
    EXPECT_EQ(icon->getComponents().size(), 2u) << "a second run adds nobody twice";

    icon->setImage(nullptr);
    EXPECT_FALSE(viewer->isVisible());
}

}  // namespace
