#include "ui/views/cImageViewer.h"

#include "ui/testing/RecordingPeers.h"
#include "ui/testing/ViewPaintSupport.h"

#include "ui/views/cImageLocationConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zemUITest {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kRed = 0xFF0000;

std::string text(const Point2<float>& p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

struct sConversionCase {
    const char* name;
    bool centred;
    Dimension2<int> imageSize;
    Dimension2<int> viewSize;
    float scale;
    Point2<float> pixelAspect;
    Point2<float> origin;
    Point2<float> imagePoint;
    Point2<float> viewPoint;  // where imagePoint shows, worked out by hand
};

// Each row maps its image point to its view point and back again.
TEST(cImageLocationConversionTest, MapsImagePointsToViewPointsAndBack) {
    const sConversionCase cases[] = {
        // Centres: the image's (50, 50) at the view's (150, 100); its corner 100 units left of that.
        {"centredZoomed", true, {100, 100}, {300, 200}, 2.0f, {1, 1}, {0, 0}, {0, 0}, {50, 0}},
        {"centredZoomedCentre", true, {100, 100}, {300, 200}, 2.0f, {1, 1}, {0, 0}, {50, 50}, {150, 100}},
        // Panned by the origin: the image point (10, 20) moves to the view's centre.
        {"centredPanned", true, {100, 100}, {300, 200}, 1.0f, {1, 1}, {-40, -30}, {10, 20}, {150, 100}},
        {"topLeft", false, {100, 100}, {300, 200}, 2.0f, {1, 1}, {10, 5}, {20, 15}, {20, 20}},
        // A pixel aspect of 2 halves the scale along x.
        {"pixelAspect", false, {100, 100}, {300, 200}, 1.0f, {2, 1}, {0, 0}, {10, 10}, {5, 10}},
        // No image size: image and reference points are the same.
        {"centredNoImage", true, {0, 0}, {100, 100}, 1.0f, {1, 1}, {0, 0}, {0, 0}, {50, 50}},
        // No view size: the view's centre is its corner.
        {"centredNoView", true, {10, 10}, {0, 0}, 1.0f, {1, 1}, {0, 0}, {5, 5}, {0, 0}},
        // Odd sizes keep their half units.
        {"centredOdd", true, {3, 5}, {7, 9}, 1.0f, {1, 1}, {0, 0}, {0, 0}, {2, 2}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        cImageLocationConversion plain;
        cCenteredImageLocationConversion centred;
        cImageLocationConversion& conversion = row.centred ? centred : plain;
        conversion.setImageSize(row.imageSize);
        conversion.setViewRect({7, 9, row.viewSize.width, row.viewSize.height});  // the position does not count
        conversion.setScale(row.scale);
        conversion.setPixelAspect(row.pixelAspect.x, row.pixelAspect.y);
        conversion.setOrigin(row.origin);
        EXPECT_EQ(text(conversion.imageToView(row.imagePoint)), text(row.viewPoint));
        EXPECT_EQ(text(conversion.viewToImage(row.viewPoint)), text(row.imagePoint));
    }
}

TEST(cImageLocationConversionTest, WindowPointsCountFromTheBottom) {
    cImageLocationConversion conversion;
    conversion.setViewRect({0, 0, 300, 200});
    EXPECT_EQ(text(conversion.flipViewY({10, 0})), text({10, 200}));
    conversion.setScale(2.0f);
    // The window's (40, 150) is the view's (40, 50).
    EXPECT_EQ(text(conversion.windowToImage({40, 150})), text({20, 25}));
}

TEST(cImageLocationConversionTest, SettersFireOnlyOnRealChanges) {
    cImageLocationConversion conversion;
    std::vector<std::string> heard;
    conversion.originChanged.addHandler([&heard](const Point2<float>& p) { heard.push_back("origin " + text(p)); });
    conversion.scaleChanged.addHandler([&heard](float s) { heard.push_back("scale " + std::to_string(s)); });
    conversion.pixelAspectChanged.addHandler(
        [&heard](const Point2<float>& p) { heard.push_back("aspect " + text(p)); });

    conversion.setOrigin({0, 0});
    conversion.setScale(1.0f);
    conversion.setPixelAspect(1.0f, 1.0f);
    EXPECT_TRUE(heard.empty());

    conversion.setOrigin({3, 4});
    conversion.setScale(0.5f);
    conversion.setPixelAspect(1.0f, 2.0f);  // one component differs
    EXPECT_EQ(heard, (std::vector<std::string>{"origin " + text({3, 4}), "scale " + std::to_string(0.5f),
                                               "aspect " + text({1, 2})}));
}

TEST(cImageLocationConversionTest, OriginListenersMayAdjustOrCancelTheChange) {
    cImageLocationConversion conversion;
    int changes = 0;
    conversion.originChanged.addHandler([&changes](const Point2<float>&) { ++changes; });
    // Keeps the origin inside (0, 0) .. (100, 100).
    conversion.originWillChange.addHandler([](Point2<float>& p) {
        p.x = std::clamp(p.x, 0.0f, 100.0f);
        p.y = std::clamp(p.y, 0.0f, 100.0f);
    });

    conversion.setOrigin({150, 20});
    EXPECT_EQ(text(conversion.getOrigin()), text({100, 20}));
    EXPECT_EQ(changes, 1);
    // Adjusted back to where it is: cancelled, nothing fires.
    conversion.setOrigin({120, 20});
    EXPECT_EQ(text(conversion.getOrigin()), text({100, 20}));
    EXPECT_EQ(changes, 1);
}

// A viewer named "viewer" in a displayable root.
class cImageViewerTest : public testing::Test {
protected:
    class cTestViewer : public cImageViewer, public cTestNamed {
    public:
        cTestViewer() { testName = "viewer"; }
    };

    void SetUp() override {
        root->insertComponent(viewer, 0);
        root->setDisplayable(true);
        peers.log().clear();
    }

    long repaints() { return std::count(peers.log().begin(), peers.log().end(), "viewer repaint"); }

    cRecordingPeerScope peers;
    std::shared_ptr<cTestContainer> root = std::make_shared<cTestContainer>("root", true);
    std::shared_ptr<cTestViewer> viewer = std::make_shared<cTestViewer>();
};

TEST_F(cImageViewerTest, TheImageSetsThePreferredSizeOnlyWhenPlacedByTheConversion) {
    EXPECT_EQ(viewer->getScalingMode(), ImageScalingMode::Placed);
    EXPECT_EQ(viewer->getBackgroundColor(), (Color4<unsigned char>{0, 0, 0, 255}));

    viewer->setImage(solidImage(30, 20, kGreen));
    EXPECT_EQ(viewer->getPreferredSize(), (Dimension2<int>{30, 20}));
    EXPECT_EQ(viewer->getImageSize(), (Dimension2<int>{30, 20}));
    EXPECT_EQ(repaints(), 1);

    viewer->setScalingMode(ImageScalingMode::FitAndCenter);
    EXPECT_EQ(viewer->getPreferredSize(), (Dimension2<int>{0, 0}));
    EXPECT_EQ(repaints(), 2);
    viewer->setScalingMode(ImageScalingMode::FitAndCenter);
    EXPECT_EQ(repaints(), 2) << "the same mode changes nothing";

    viewer->setScalingMode(ImageScalingMode::Placed);
    viewer->setImage(nullptr);
    EXPECT_EQ(viewer->getPreferredSize(), (Dimension2<int>{0, 0}));
    EXPECT_EQ(viewer->getImageSize(), (Dimension2<int>{0, 0}));
}

TEST_F(cImageViewerTest, PanningAndZoomingRepaintAndTheViewRectFollowsTheBounds) {
    viewer->setOrigin({5, 5});
    viewer->setScale(3.0f);
    viewer->setScale(3.0f);
    viewer->setPixelAspect(2.0f, 2.0f);  // not a repaint of its own
    EXPECT_EQ(repaints(), 2);

    viewer->setBounds({4, 6, 40, 30});
    EXPECT_EQ(viewer->getViewRect(), (Rectangle<int>{4, 6, 40, 30}));
}

TEST_F(cImageViewerTest, ATransparentViewerDrawsOverItsParentOnceShown) {
    auto transparent = std::make_shared<cTestViewer>();
    transparent->setBackgroundMode(3);
    root->insertComponent(transparent, 1);
    ASSERT_NE(transparent->getGraphics(), nullptr);
    EXPECT_FALSE(transparent->getGraphics()->isOffscreen());
    EXPECT_TRUE(viewer->getGraphics()->isOffscreen()) << "an opaque viewer keeps its canvas as it was made";
}

struct sPaintCase {
    const char* name;
    unsigned imageWidth;
    unsigned imageHeight;
    ImageScalingMode mode;
    float scale;
    Rectangle<int> expected;  // where the image lands; empty: nowhere
};

// A green picture on the 64 x 64 viewer; everything else stays black.
TEST(cImageViewerPaintTest, PlacesTheImageAsItsModeSays) {
    const sPaintCase cases[] = {
        // Twice as wide as high: scale 0.5, black bars above and below.
        {"fitWide", 128, 64, ImageScalingMode::FitAndCenter, 1.0f, {0, 16, 64, 32}},
        {"fitTall", 16, 32, ImageScalingMode::FitAndCenter, 1.0f, {16, 0, 32, 64}},
        // The conversion's default origin centres the image.
        {"placed", 16, 16, ImageScalingMode::Placed, 1.0f, {24, 24, 16, 16}},
        {"placedZoomed", 16, 16, ImageScalingMode::Placed, 2.0f, {16, 16, 32, 32}},
        {"topLeft", 16, 8, ImageScalingMode::TopLeft, 2.0f, {0, 0, 32, 16}},
        // Nothing has a size that fits a picture without pixels.
        {"fitEmpty", 0, 0, ImageScalingMode::FitAndCenter, 1.0f, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto viewer = std::make_shared<cImageViewer>();
        viewer->setBounds({0, 0, kCanvasSize, kCanvasSize});
        viewer->setScalingMode(row.mode);
        viewer->setScale(row.scale);
        viewer->setImage(solidImage(row.imageWidth, row.imageHeight, kGreen));
        const sPainted painted = paintView(*viewer);
        int inside = 0;
        for (int y = 0; y < kCanvasSize; ++y)
            for (int x = 0; x < kCanvasSize; ++x) {
                const Rectangle<int>& r = row.expected;
                const bool in = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
                inside += in;
                if (painted.at(x, y) != (in ? kGreen : kBlack)) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
                    return;
                }
            }
        EXPECT_EQ(inside, row.expected.width * row.expected.height);
    }
}

TEST(cImageViewerPaintTest, PaintsItsBackgroundUnlessTransparent) {
    auto viewer = std::make_shared<cImageViewer>();
    viewer->setBounds({0, 0, kCanvasSize, kCanvasSize});
    const auto redUnder = [](zemGraphics::cGraphics2D& canvas) {
        canvas.setColor({1, 0, 0, 1});
        canvas.clear();
    };
    EXPECT_EQ(paintView(*viewer, redUnder).at(32, 32), kBlack);
    viewer->setBackgroundColor(Color4<unsigned char>{0, 0, 255, 255});
    EXPECT_EQ(paintView(*viewer, redUnder).at(32, 32), 0x0000FFu);
    viewer->setBackgroundMode(3);
    EXPECT_EQ(paintView(*viewer, redUnder).at(32, 32), kRed);
}

TEST(cImageViewerPaintTest, AConversionWithoutFiniteCornerDrawsNoImage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct sCase {
        const char* name;
        Point2<float> pixelAspect;
        Point2<float> origin;
    };
    // A zero pixel aspect makes the scale infinite; a lost origin, no place at all.
    for (const sCase& row : {sCase{"zeroAspect", {0, 0}, {0, 0}}, sCase{"nanOrigin", {1, 1}, {nan, nan}}}) {
        SCOPED_TRACE(row.name);
        auto viewer = std::make_shared<cImageViewer>();
        viewer->setBounds({0, 0, kCanvasSize, kCanvasSize});
        viewer->setImage(solidImage(16, 16, kGreen));
        viewer->setPixelAspect(row.pixelAspect.x, row.pixelAspect.y);
        viewer->setOrigin(row.origin);
        const sPainted painted = paintView(*viewer);
        EXPECT_EQ(painted.at(0, 0), kBlack);
        EXPECT_EQ(painted.at(32, 32), kBlack);
    }
}

}  // namespace
}  // namespace zemUITest
