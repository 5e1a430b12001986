// The model manager's tints as the renderer draws them: the views' test
// dataset's two cubes in the 3D scene, drawn by the Direct3D renderer into a
// 64 x 64 offscreen target and probed on the faces that face the camera and
// its headlight. With LUMIVOR_SNAPSHOTS set to a folder the pictures are
// written there.

#include "app/views/cModelManager.h"

#include "app/core/testing/cViewsTestDataset.h"

#include "scenes/c3DScene.h"
#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTextureRenderTarget.h"
#include "volume/cMeshModel.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "canvas/image/cImage.h"
#include "canvas/image/cPngStreamIO.h"
#include "io/cFileOutputStream.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "geometry/cTriangleMesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Lumivor::KVRProperty;
using LumivorTest::cViewsTestDataset;
using zemMath::Vector3;

constexpr int kPictureSize = 64;
// World units across the view: the dataset's 16^3 box, 4 pixels a unit.
constexpr float kPictureSpan = 16.0f;
const zemMath::Color4<unsigned char> kHoverColor{255, 230, 0, 255};

class cIdentityWorldScene : public zemVolumeApp::c3DScene {
public:
    zemMath::TransformT<float> getWorldTransform() override { return {}; }
};

using Pixel = std::array<int, 3>;

class cModelManagerPictureTest : public testing::Test {
protected:
    void SetUp() override {
        target.clearColor[3] = 1.0f;
        renderer->setContext(target.context());
        renderer->setHeadlightEnabled(true);
        renderer->setViewportSize({kPictureSize, kPictureSize});
        // Lighting needs normals, which the cubes' files do not give.
        for (const auto& model : fixture.dataset->getModels())
            model->getTriangleMeshNode()->mesh()->computeVertexNormals();
        application.store().setValue(KVRProperty::HighlightColor, kHoverColor);
        application.activate(fixture.dataset);
        scene->setDataset(fixture.dataset);

        auto camera = zemGraphics::cCamera::create(zemGraphics::ProjectionType::Orthographic);
        camera->orthographicViewSize = kPictureSpan;
        camera->setFarDistance(200.0f);
        camera->setNearDistance(1.0f);
        camera->setPosition(Vector3<float>(8.0f, 8.0f, 100.0f));
        root->addNode(camera);
        // The models alone, without the skin and the planes.
        root->addNode(scene->getRootNode()->child(0)->child(1));
    }

    const zemImaging::cImage& draw(const char* snapshot) {
        scene->updateClipPlanes(0);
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

    // The pixel at the world point (x, y) of the front faces; row 0 is the top.
    static Pixel probe(const zemImaging::cImage& image, float x, float y) {
        const int column = static_cast<int>(x * kPictureSize / kPictureSpan);
        const int row = static_cast<int>((kPictureSpan - y) * kPictureSize / kPictureSpan);
        const std::uint8_t* p = image.data() + row * image.rowBytes() + column * 4;
        return {p[2], p[1], p[0]};
    }

    // The standard pixel program's colour spaces: it lights and blends in
    // the sRGB encoding and turns its result into linear values last, which
    // this target stores as they are.
    static float toLinear(float s) {
        return s <= 0.0404482362771082f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
    }
    static float toSRGB(float l) {
        return l <= 0.00313066844250063f ? l * 12.92f : 1.055f * std::pow(l, 1.0f / 2.4f) - 0.055f;
    }

    // What the program gives for the tint at its share over the surface
    // that the untinted picture shows.
    static Pixel blend(const zemMath::Color4<unsigned char>& tint, float share, const Pixel& surface) {
        const std::array<int, 3> tintValues{tint.red, tint.green, tint.blue};
        Pixel mixed{};
        for (std::size_t k = 0; k < 3; ++k) {
            const float lit = toSRGB(static_cast<float>(surface[k]) / 255.0f);
            const float encoded = share * static_cast<float>(tintValues[k]) / 255.0f + (1.0f - share) * lit;
            mixed[k] = static_cast<int>(std::lround(255.0f * toLinear(encoded)));
        }
        return mixed;
    }

    static void expectNear(const Pixel& seen, const Pixel& expected, const char* what) {
        SCOPED_TRACE(what);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(seen[k], expected[k], 3) << "channel " << k;
    }

    static void setState(const cViewsTestDataset& data, std::uint16_t object, std::uint8_t flags) {
        data.dataset->getObjectStateModel()->setState(object, flags);
    }

    LumivorTest::cViewsTestApplication application;
    cViewsTestDataset fixture;
    std::shared_ptr<Lumivor::cModelManager> manager = std::make_shared<Lumivor::cModelManager>();
    zemGraphics::cDXTextureRenderTarget target{{kPictureSize, kPictureSize}, 5, 1, true, false};
    std::unique_ptr<zemGraphics::cDXRenderer> renderer = zemGraphics::cDXRenderer::create();
    std::shared_ptr<cIdentityWorldScene> scene = std::make_shared<cIdentityWorldScene>();
    std::shared_ptr<zemGraphics::cSeparator> root = zemGraphics::cSeparator::create(zemCore::cString("root"));
};

// Object 1 (the cube about (4, 4)) highlighted: its own colour at 0.35;
// object 2 (about (12, 12)) highlighted and under the pointer with auto
// highlight on: the hover colour at 0.70.
TEST_F(cModelManagerPictureTest, HighlightAndHoverTintTheLitFacesByTheirShares) {
    manager->setAutoHighlight(true);
    setState(fixture, 1, 3);
    setState(fixture, 2, 3);
    const zemImaging::cImage& plainImage = draw("models-plain.png");
    const Pixel first = probe(plainImage, 4.0f, 4.0f);
    const Pixel second = probe(plainImage, 12.0f, 12.0f);
    // The faces are drawn, not the black background.
    EXPECT_GT(first[0] + first[1] + first[2], 30);
    EXPECT_GT(second[0] + second[1] + second[2], 30);

    setState(fixture, 1, 7);
    setState(fixture, 2, 7);
    application.hovered->setValue(2);
    const zemImaging::cImage& tinted = draw("models-tinted.png");
    expectNear(probe(tinted, 4.0f, 4.0f), blend(cViewsTestDataset::kColorOne, 0.35f, first), "highlighted");
    expectNear(probe(tinted, 12.0f, 12.0f), blend(kHoverColor, 0.70f, second), "highlighted and hovered");

    setState(fixture, 1, 3);
    setState(fixture, 2, 3);
    application.hovered->setValue(0);
    const zemImaging::cImage& cleared = draw("models-cleared.png");
    expectNear(probe(cleared, 4.0f, 4.0f), first, "first cleared");
    expectNear(probe(cleared, 12.0f, 12.0f), second, "second cleared");
}

}  // namespace
