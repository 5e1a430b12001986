// The cross-section scene of each axis drawn into 64 x 64 offscreen targets
// of one and of four samples a pixel, at rest and with the planes turned,
// and the two pictures compared pixel by pixel: the cross-section view draws
// at one sample a pixel, which must show what four did.

#include "scenes/cCrossSectionScene.h"

#include "scenes/testing/cSceneTestDataset.h"
#include "scenes/testing/cPinlessDatasetObjectFactory.h"
#include "volume/cCoordinatedSliceImageGenerator.h"
#include "volume/cVolumeAppDataset.h"
#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTextureRenderTarget.h"
#include "canvas/image/cImage.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cSeparator.h"
#include "system/cTimer.h"
#include "testing/MainLoopTestSupport.h"

#include "host/time/clock.h"
#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using zemVolumeApp::cCrossSectionScene;
using Transform = zemMath::RigidBodyTransformT<float>;

namespace {

constexpr int kSampleCountPictureSize = 64;
constexpr int kSampleCountWaitMs = static_cast<int>(lumivorTesting::kMainLoopGuard.count());

// Builds a new target and renderer on each call, so two pictures share only the scene. The caller
// must have run prepareRender first, because the scene's camera and images are used here as they
// stand.
std::vector<std::uint8_t> drawnPixels(cCrossSectionScene& scene, int samples) {
    zemGraphics::cDXTextureRenderTarget target{{kSampleCountPictureSize, kSampleCountPictureSize}, 5, samples, true,
                                               false};
    std::unique_ptr<zemGraphics::cDXRenderer> renderer = zemGraphics::cDXRenderer::create();
    renderer->setContext(target.context());
    renderer->setHeadlightEnabled(true);
    auto frame = zemGraphics::cSeparator::create();
    frame->addNode(scene.getRootNode());
    renderer->setViewportSize({kSampleCountPictureSize, kSampleCountPictureSize});
    // The overlay goes into a pixel scene of its own and joins the frame after the scene's root,
    // so the comparison covers the overlay as well.
    auto overlay = renderer->createPixelScene();
    overlay->addNode(scene.getOverlayRoot());
    frame->addNode(overlay);
    target.beginRender();
    renderer->beginView(*scene.getCamera());
    target.render(*renderer, frame);
    target.endRender();
    const zemImaging::cImage& image = target.resultImage();
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t y = 0; y < image.height(); ++y) {
        // Rows are found by rowBytes but only width * 4 bytes of each are kept, so row padding
        // never enters the comparison. A 64 x 64 picture gives 64 * 64 * 4 = 16384 bytes.
        const std::uint8_t* row = image.data() + y * image.rowBytes();
        pixels.insert(pixels.end(), row, row + image.width() * 4);
    }
    return pixels;
}

class cCrossSectionSampleCountTest : public testing::TestWithParam<std::int32_t> {
protected:
    void SetUp() override {
        host::setMessageClock(clock);
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
    }
    void TearDown() override {
        // Pending messages are handled while the manual clock and the timer check are still
        // installed; both are global settings and are cleared afterwards so that later tests don't
        // inherit them.
        lumivorTesting::handlePendingMessages();
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        host::setMessageClock(nullptr);
    }

    std::shared_ptr<host::cManualClock> clock = std::make_shared<host::cManualClock>();
};

TEST_P(cCrossSectionSampleCountTest, OneSampleDrawsWhatFourDo) {
    const std::int32_t axis = GetParam();
    zemVolumeAppTest::cSceneTestDataset data(std::make_shared<zemVolumeAppTest::cPinlessDatasetObjectFactory>(),
                                             Transform({8.0f, 8.0f, 8.0f}, {}));
    // 16 mm across 64 pixels makes 0.25 mm a pixel. Choosing the width here keeps the scene from
    // fitting it to the volume.
    data.dataset->setViewWidthMM(16.0f);
    for (const float turn : {0.0f, 0.35f}) {
        SCOPED_TRACE(testing::Message() << "turn " << turn);
        const zemMath::Vector3<float> units[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        // The turn is about the unit vector of the scene's own axis, so that direction stays
        // fixed; 0.35 radians is about 20 degrees, which takes the other two axes off the pixel
        // grid.
        data.dataset->setPlaneTransform(
            {{8.0f, 8.0f, 8.0f}, zemMath::Quaternion::fromAxisAngle(turn, units[axis])});
        auto scene = std::make_shared<cCrossSectionScene>(axis, 0, zemCore::cString());
        scene->setDataset(data.dataset);
        scene->resize({kSampleCountPictureSize, kSampleCountPictureSize}, 1.0f);
        scene->setGeneratorsEnabled(true);
        // Both generators must be done before prepareRender, otherwise the two pictures could show
        // different stages of the slice. The wait is bounded, so a stuck generator fails the test
        // instead of hanging it.
        ASSERT_TRUE(scene->getSliceImages().getColorGenerator()->waitUntilFinished(kSampleCountWaitMs));
        ASSERT_TRUE(scene->getSliceImages().getMaskGenerator()->waitUntilFinished(kSampleCountWaitMs));
        scene->prepareRender();
        const std::vector<std::uint8_t> one = drawnPixels(*scene, 1);
        const std::vector<std::uint8_t> four = drawnPixels(*scene, 4);
        // The loop below indexes both pictures by the size of the first.
        ASSERT_EQ(one.size(), four.size());
        int differing = 0, largest = 0;
        for (std::size_t i = 0; i < one.size(); ++i) {
            const int difference = std::abs(int(one[i]) - int(four[i]));
            // A byte may differ by up to 2 without counting; the largest difference is kept only
            // for the failure message.
            if (difference > 2) ++differing;
            if (difference > largest) largest = difference;
        }
        EXPECT_EQ(differing, 0) << "largest " << largest;
        // The scene lets go of the dataset before the next turn changes the plane transform and
        // builds another scene.
        scene->setDataset(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Axes, cCrossSectionSampleCountTest, testing::Values(0, 1, 2));

}  // namespace
