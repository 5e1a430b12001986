// A section plane drawn by the Direct3D renderer into a 64 x 64 offscreen
// target in each of the states that show something, and probed against
// colours worked out here. With LUMIVOR_SNAPSHOTS set to a folder the
// pictures are written there as "plane-outlined.png", "plane-filled.png"
// and "plane-image.png".

#include "scenes/cPlane.h"

#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTextureRenderTarget.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/image/cPngStreamIO.h"
#include "io/cFileOutputStream.h"
#include "scene/nodes/cDirectionalLight.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using zemVolumeApp::cPlane;
using zemVolumeApp::PlaneDrawState;

namespace {

using PlanePictureRgba = std::array<int, 4>;

constexpr int kPlanePictureSize = 64;
constexpr unsigned kPlanePictureTexels = 4;
// The target stores what it is cleared with as it is (linear).
constexpr std::array<float, 3> kPlanePictureClear{0.2f, 0.4f, 0.8f};

PlanePictureRgba planePictureClearPixel() {
    return {int(std::lround(kPlanePictureClear[0] * 255.0f)), int(std::lround(kPlanePictureClear[1] * 255.0f)),
            int(std::lround(kPlanePictureClear[2] * 255.0f)), 255};
}

// The green coronal plane as the scene shows it, its quad 1.5 times the
// unit square, so that it covers pixels 8 to 55 of a view without a camera
// (whose clip space is the scene's), lit head-on by a white light, which
// leaves the slice image's colours as they are.
class cPlanePictureTest : public testing::Test {
protected:
    void SetUp() override {
        for (int k = 0; k < 3; ++k) target.clearColor[k] = kPlanePictureClear[k];
        target.clearColor[3] = 1.0f;
        renderer->setContext(target.context());
        plane->transform->setScaleFactor({1.5f, 1.5f, 1.0f});
        root->addNode(std::make_shared<zemGraphics::cDirectionalLight>("light"));
        root->addNode(plane->branches[0]);
        root->addNode(plane->branches[1]);
    }

    const zemImaging::cImage& draw(const char* snapshot) {
        target.beginRender();
        target.render(*renderer, root);
        target.endRender();
        const zemImaging::cImage& image = target.resultImage();
        if (const char* folder = std::getenv("LUMIVOR_SNAPSHOTS")) {
            zemIO::cFileOutputStream out(zemCore::cString(std::string(folder) + "/" + snapshot), false);
            zemImaging::cPngStreamIO().writeImage(image, out, 0);
        }
        return image;
    }

    // Red, green, blue and alpha of a BGRA pixel; row 0 is the top.
    static PlanePictureRgba rgbaAt(const zemImaging::cImage& image, int x, int y) {
        const std::uint8_t* p = image.data() + y * image.rowBytes() + x * 4;
        return {p[2], p[1], p[0], p[3]};
    }

    zemGraphics::cDXTextureRenderTarget target{{kPlanePictureSize, kPlanePictureSize}, 5, 1, true, false};
    std::unique_ptr<zemGraphics::cDXRenderer> renderer = zemGraphics::cDXRenderer::create();
    std::shared_ptr<cPlane> plane = std::make_shared<cPlane>(1, zemVolumeApp::planeColorForAxis(1),
                                                             zemCore::cString("Coronal"), zemCore::cString());
    std::shared_ptr<zemGraphics::cSeparator> root = zemGraphics::cSeparator::create(zemCore::cString("root"));
};

TEST_F(cPlanePictureTest, OutlinedDrawsOnlyTheEdgesOpaque) {
    // Transparency waits for Filled.
    plane->setOpacity(0.25f);
    plane->setDrawState(PlaneDrawState::Outlined);
    const zemImaging::cImage& image = draw("plane-outlined.png");
    const PlanePictureRgba green{0, 255, 0, 255};
    // Along the middle row and column the outline crosses the two edges of
    // the quad, at pixel 8 and at pixel 56 (each drawn on either side), and
    // nowhere else: the rest is the clear colour.
    for (const bool across : {true, false}) {
        SCOPED_TRACE(across ? "middle row" : "middle column");
        std::vector<int> lines;
        for (int at = 0; at < kPlanePictureSize; ++at) {
            const PlanePictureRgba drawn = across ? rgbaAt(image, at, 32) : rgbaAt(image, 32, at);
            if (drawn == green)
                lines.push_back(at);
            else
                EXPECT_EQ(drawn, planePictureClearPixel()) << at;
        }
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(lines[0] == 7 || lines[0] == 8) << lines[0];
        EXPECT_TRUE(lines[1] == 55 || lines[1] == 56) << lines[1];
    }
}

TEST_F(cPlanePictureTest, FilledBlendsThePlaneColourAtOneMinusOpacity) {
    plane->setOpacity(0.25f);
    plane->setDrawState(PlaneDrawState::Filled);
    const zemImaging::cImage& image = draw("plane-filled.png");
    // Transparency 0.75 over the clear colour; green's 0 and 1 are the same
    // in linear light.
    const std::array<float, 3> green{0.0f, 1.0f, 0.0f};
    PlanePictureRgba blended{0, 0, 0, 255};
    for (int k = 0; k < 3; ++k)
        blended[k] = int(std::lround((0.25f * green[k] + 0.75f * kPlanePictureClear[k]) * 255.0f));
    for (int y = 0; y < kPlanePictureSize; y += 3)
        for (int x = 0; x < kPlanePictureSize; x += 3) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            const PlanePictureRgba drawn = rgbaAt(image, x, y);
            const bool inside = x >= 8 && x < 56 && y >= 8 && y < 56;
            const PlanePictureRgba expected = inside ? blended : planePictureClearPixel();
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(drawn[k], expected[k], 1) << "channel " << k;
        }
}

TEST_F(cPlanePictureTest, ImageShowsTheSliceTexels) {
    // No black texel: the slice program drops black.
    auto colours = std::make_shared<zemImaging::cImage>(
        zemMath::Dimension2<unsigned>{kPlanePictureTexels, kPlanePictureTexels}, zemImaging::PixelFormat::RGBA,
        zemImaging::componentType8Bit, nullptr);
    for (unsigned i = 0; i < kPlanePictureTexels * kPlanePictureTexels; ++i) {
        std::uint8_t* texel = colours->data() + i * 4;
        texel[0] = static_cast<std::uint8_t>(250 - 15 * i);
        texel[1] = static_cast<std::uint8_t>(30 + 13 * i);
        texel[2] = static_cast<std::uint8_t>(i % 2 ? 200 : 40);
        texel[3] = 255;
    }
    plane->colorTexture->setImage(colours);
    plane->colorTexture->minifyFilter = zemGraphics::TextureFilter::Nearest;
    plane->colorTexture->magnifyFilter = zemGraphics::TextureFilter::Nearest;
    // The colour branch, were it drawn, would cover the image in blended
    // green.
    plane->setOpacity(0.5f);
    plane->setDrawState(PlaneDrawState::Filled);
    plane->setDrawState(PlaneDrawState::Image);
    const zemImaging::cImage& image = draw("plane-image.png");
    // Texels are 12 pixels across from pixel 8; texel row 0 is the image's
    // first row, at the bottom of the view.
    for (unsigned row = 0; row < kPlanePictureTexels; ++row)
        for (unsigned column = 0; column < kPlanePictureTexels; ++column) {
            SCOPED_TRACE("texel " + std::to_string(column) + ", " + std::to_string(row));
            const std::uint8_t* texel = colours->data() + (row * kPlanePictureTexels + column) * 4;
            const PlanePictureRgba drawn = rgbaAt(image, 14 + 12 * int(column), 50 - 12 * int(row));
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(drawn[k], texel[k], 2) << "channel " << k;
            EXPECT_EQ(drawn[3], 255);
        }
    EXPECT_EQ(rgbaAt(image, 4, 32), planePictureClearPixel());
}

}  // namespace
