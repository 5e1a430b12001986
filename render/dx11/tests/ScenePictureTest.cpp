// Whole scenes drawn by the Direct3D renderer into a 64 x 64 offscreen
// target and probed where the scene and its camera say something must, or
// must not, be seen: a model read from a PLY file, text billboards from
// either side, a camera's frustum and the lighting of a scene without a
// camera. Coverage is worked out on the CPU from
// the projected triangles; pixels next to an edge of it are left out, so
// the probes hold within a pixel. A failing picture is written out as PNG.

#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTextureRenderTarget.h"

#include "canvas/image/ImageLoading.h"
#include "canvas/image/cImage.h"
#include "geometry/cPlyMeshIO.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/nativePath.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cCameraVisualization.h"
#include "scene/nodes/cDirectionalLight.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cText.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTriangleMeshNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

using namespace zemGraphics;
using zemMath::Vector3;

// Fontconfig, below the text billboards' layout, keeps its configuration and
// caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

constexpr int kSize = 64;

using Bgra = std::array<int, 4>;
using Triangle = std::array<Vector3<float>, 3>;

Bgra pixel(const zemImaging::cImage& image, int x, int y) {
    const std::uint8_t* p = image.data() + static_cast<std::size_t>(y) * image.rowBytes() + static_cast<std::size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The target is cleared to a dark blue; a face lit by the ambient light
// alone is nearly black, so anything drawn differs from it.
constexpr Bgra kClear{64, 0, 0, 255};

bool isDrawn(const Bgra& p) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(p[c] - kClear[c]) > 12) return true;
    return false;
}

// A camera at eye looking at the origin.
std::shared_ptr<cCamera> cameraAt(const Vector3<float>& eye) {
    auto camera = cCamera::create(ProjectionType::Perspective);
    camera->setNearDistance(0.5f);
    camera->setFarDistance(20.0f);
    camera->setPosition(eye);
    camera->lookAt({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    return camera;
}

double signedArea(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

class cScenePictureTest : public testing::Test {
protected:
    void SetUp() override {
        // Red, green, blue, alpha from the blue-first bytes.
        target.clearColor[0] = static_cast<float>(kClear[2]) / 255.0f;
        target.clearColor[1] = static_cast<float>(kClear[1]) / 255.0f;
        target.clearColor[2] = static_cast<float>(kClear[0]) / 255.0f;
        target.clearColor[3] = 1.0f;
        renderer->setContext(target.context());
        renderer->setHeadlightEnabled(true);
        renderer->setViewportSize({kSize, kSize});
    }

    const zemImaging::cImage& draw(const std::shared_ptr<cNode>& root) {
        target.beginRender();
        target.render(*renderer, root);
        target.endRender();
        return target.resultImage();
    }

    // Which pixel centres the triangles cover, seen by the camera, either
    // side facing it.
    std::vector<bool> coverage(const cCamera& camera, const std::vector<Triangle>& triangles) const {
        std::vector<bool> covered(kSize * kSize, false);
        for (const Triangle& triangle : triangles) {
            std::array<Vector3<float>, 3> at{};
            for (int c = 0; c < 3; ++c) at[c] = renderer->project(camera, triangle[c]);
            const double area = signedArea(at[0].x, at[0].y, at[1].x, at[1].y, at[2].x, at[2].y);
            if (area == 0.0) continue;
            const int left = std::max(0, static_cast<int>(std::floor(std::min({at[0].x, at[1].x, at[2].x}))));
            const int right = std::min(kSize - 1, static_cast<int>(std::ceil(std::max({at[0].x, at[1].x, at[2].x}))));
            const int top = std::max(0, static_cast<int>(std::floor(std::min({at[0].y, at[1].y, at[2].y}))));
            const int bottom = std::min(kSize - 1, static_cast<int>(std::ceil(std::max({at[0].y, at[1].y, at[2].y}))));
            for (int y = top; y <= bottom; ++y)
                for (int x = left; x <= right; ++x) {
                    const double px = x + 0.5;
                    const double py = y + 0.5;
                    const double w0 = signedArea(at[1].x, at[1].y, at[2].x, at[2].y, px, py) / area;
                    const double w1 = signedArea(at[2].x, at[2].y, at[0].x, at[0].y, px, py) / area;
                    if (w0 >= 0 && w1 >= 0 && w0 + w1 <= 1) covered[y * kSize + x] = true;
                }
        }
        return covered;
    }

    // Pixels whose 3 x 3 neighbourhood the coverage agrees on must be drawn
    // exactly where covered. Returns the number of covered pixels checked.
    int expectCoverage(const zemImaging::cImage& image, const std::vector<bool>& covered, const std::string& name) {
        int checked = 0;
        int wrong = 0;
        for (int y = 1; y < kSize - 1; ++y)
            for (int x = 1; x < kSize - 1; ++x) {
                const bool inside = covered[y * kSize + x];
                bool settled = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) settled = settled && covered[(y + dy) * kSize + x + dx] == inside;
                if (!settled) continue;
                if (inside) ++checked;
                if (isDrawn(pixel(image, x, y)) != inside && ++wrong <= 5)
                    ADD_FAILURE() << name << ": pixel " << x << ", " << y << (inside ? " not drawn" : " drawn");
            }
        if (wrong > 0) keep(image, name);
        return checked;
    }

    static void keep(const zemImaging::cImage& image, const std::string& name) {
        const std::string path = testing::TempDir() + "ScenePicture-" + name + ".png";
        zemImaging::writeImageToPath(image, zemCore::cString(path.c_str()), 0);
        ADD_FAILURE() << "picture written to " << path;
    }

    cDXTextureRenderTarget target{{kSize, kSize}, 5, 1, true, false};
    std::unique_ptr<cDXRenderer> renderer = cDXRenderer::create();
};

std::shared_ptr<ulkGeometry::cTriangleMesh> readOrgan() {
    auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
    zemIO::cFileInputStream stream(
        zemIO::cFile(zemIO::locationFromNativePath(std::string(LUMIVOR_TEST_DATA) + "/organ.ply")));
    ulkGeometry::cPlyMeshIO::readMesh(*mesh, stream, zemCore::cString("organ.ply"));
    mesh->computeVertexNormals();
    return mesh;
}

// The synthetic organ (render/dx11/bench/frameRate) read as a model is: its
// silhouette from the camera is where the picture is drawn, and it is lit in
// its material's colour.
TEST_F(cScenePictureTest, ModelReadFromPLYShowsItsSilhouetteLitInItsColour) {
    const auto mesh = readOrgan();
    ASSERT_GT(mesh->triangleCount(), 1000u);
    for (const Vector3<float>& eye : {Vector3<float>{0.0f, 0.0f, 3.2f}, Vector3<float>{2.2f, 1.0f, -2.2f}}) {
        const std::string name = "organ from " + std::to_string(eye.x) + "," + std::to_string(eye.z);
        SCOPED_TRACE(name);
        auto root = cSeparator::create();
        const auto camera = cameraAt(eye);
        root->addNode(camera);
        auto material = cMaterial::create();
        material->setColor({0.8f, 0.3f, 0.25f});
        root->addNode(material);
        root->addNode(cTriangleMeshNode::create(mesh, zemCore::cString("organ")));
        const auto& image = draw(root);

        std::vector<Triangle> triangles;
        for (std::uint64_t t = 0; t < mesh->triangles().count(); ++t) {
            const auto& index = mesh->triangles().at(t).index;
            triangles.push_back({mesh->vertices().at(index[0]), mesh->vertices().at(index[1]),
                                 mesh->vertices().at(index[2])});
        }
        const auto covered = coverage(*camera, triangles);
        EXPECT_GT(expectCoverage(image, covered, "organ"), 400);

        // Lit in the material's red: where the surface faces the headlight
        // far brighter than the ambient light alone makes it.
        int brightest = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const Bgra p = pixel(image, x, y);
                if (!covered[y * kSize + x] || !isDrawn(p)) continue;
                EXPECT_GT(p[2], p[1]) << x << ", " << y;
                EXPECT_GT(p[2], p[0]) << x << ", " << y;
                brightest = std::max(brightest, p[2]);
            }
        EXPECT_GT(brightest, 120);
    }
}

// A static node's triangles go to the device in another order than a
// dynamic node's, which keep the mesh's: the picture is the same to the
// byte, with back faces culled or drawn.
TEST_F(cScenePictureTest, ModelLooksTheSameInEitherDrawingOrder) {
    const auto mesh = readOrgan();
    const auto picture = [&](const Vector3<float>& eye, FaceCulling culling, std::int32_t updateMode) {
        auto root = cSeparator::create();
        root->addNode(cameraAt(eye));
        auto faces = cFaceRenderOption::create();
        faces->faceCulling = culling;
        root->addNode(faces);
        auto material = cMaterial::create();
        material->setColor({0.8f, 0.3f, 0.25f});
        material->setSpecularColor({0.3f, 0.3f, 0.3f});
        root->addNode(material);
        auto node = cTriangleMeshNode::create(mesh, zemCore::cString("organ"));
        node->updateMode = updateMode;
        root->addNode(node);
        const auto& image = draw(root);
        return std::vector<std::uint8_t>(image.data(), image.data() + std::size_t{image.rowBytes()} * kSize);
    };
    for (const Vector3<float>& eye : {Vector3<float>{0.0f, 0.0f, 3.2f}, Vector3<float>{2.2f, 1.0f, -2.2f}})
        for (const FaceCulling culling : {FaceCulling::CW, FaceCulling::None}) {
            SCOPED_TRACE(testing::Message() << "eye " << eye.x << ", " << eye.z << ", culling "
                                            << static_cast<int>(culling));
            const auto listed = picture(eye, culling, 2);
            const auto differing = [&listed](const std::vector<std::uint8_t>& other) {
                std::size_t count = 0;
                for (std::size_t i = 0; i < listed.size(); ++i) count += other[i] != listed[i];
                return count;
            };
            EXPECT_EQ(differing(picture(eye, culling, 0)), 0u);
            EXPECT_EQ(differing(picture(eye, culling, 1)), 0u);
        }
}

// Without a camera the scene's own lights light the material as with one;
// the headlight, fixed to the camera, comes only with a camera. With no
// light, or on a mesh without normals (drawn with positions alone, unlit),
// only the ambient term shows: the material's ambient colour (white unless
// set) times the global ambient 0.2, a dark grey whatever the diffuse
// colour. That grey is what a camera-less benchmark scene showed.
TEST_F(cScenePictureTest, WithoutACameraOnlyTheScenesLightsLightTheMaterial) {
    struct sCase {
        const char* name;
        bool light;
        bool normals;
        bool lit;
    };
    const sCase cases[] = {{"a light node", true, true, true},
                           {"only the headlight", false, true, false},
                           {"a light node, a mesh without normals", true, false, false}};
    const zemMath::Color3<float> diffuse{0.9f, 0.6f, 0.5f};
    const auto linear = [](double s) { return s <= 0.0404482362771082 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A square facing +z in clip coordinates, lit head-on by a light
        // along +z: diffuse term 0.8 (the light's intensity) times the colour.
        auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
        for (const Vector3<float>& corner : {Vector3<float>{-0.8f, -0.8f, 0.5f}, Vector3<float>{0.8f, -0.8f, 0.5f},
                                             Vector3<float>{0.8f, 0.8f, 0.5f}, Vector3<float>{-0.8f, 0.8f, 0.5f}})
            mesh->vertices().append(corner);
        mesh->triangles().append({0, 1, 2});
        mesh->triangles().append({0, 2, 3});
        if (c.normals) mesh->computeVertexNormals();
        auto root = cSeparator::create();
        if (c.light) root->addNode(std::make_shared<cDirectionalLight>("light"));
        auto material = cMaterial::create();
        material->setDiffuseColor(diffuse);
        root->addNode(material);
        root->addNode(cTriangleMeshNode::create(mesh, zemCore::cString("square")));
        const Bgra centre = pixel(draw(root), kSize / 2, kSize / 2);
        const float channels[3] = {diffuse.blue, diffuse.green, diffuse.red};
        for (int channel = 0; channel < 3; ++channel) {
            const double surface = c.lit ? std::min(0.2 + 0.8 * channels[channel], 1.0) : 0.2;
            EXPECT_NEAR(centre[channel], linear(surface) * 255.0, 2.0) << "channel " << channel;
        }
    }
}

// A billboard of green background with a red icon at its right end, seen
// from the front and from behind: culled from behind unless its back is
// visible; mirrored from behind unless it draws its text the right way round.
TEST_F(cScenePictureTest, TextBillboardCoversItsSquareAndReadsTheRightWayRound) {
    struct sCase {
        const char* name;
        bool fromBehind;
        bool backfaceVisible;
        bool backfaceText;
        bool drawn;
        bool iconOnScreenRight;
    };
    const sCase cases[] = {
        {"front", false, false, false, true, true},
        {"behind, culled", true, false, false, false, false},
        {"behind, back visible", true, true, false, true, false},
        {"behind, text for the back", true, false, true, true, true},
    };
    auto icon = std::make_shared<zemImaging::cImage>(zemMath::Dimension2<unsigned>(8, 8), zemImaging::PixelFormat::BGRA,
                                                     zemImaging::componentType8Bit, nullptr);
    for (unsigned i = 0; i < 64; ++i) {
        std::uint8_t* p = icon->data() + i * 4;
        p[0] = 0;
        p[1] = 0;
        p[2] = 255;
        p[3] = 255;
    }
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = std::make_shared<cText>(zemCore::cString("label"));
        text->textRegion().setBackgroundColor({0.0f, 1.0f, 0.0f, 1.0f});
        text->textRegion().setText(zemCore::cString("Lumivor"));
        text->icon = icon;
        text->backfaceVisible = c.backfaceVisible;
        text->backfaceText = c.backfaceText;
        const auto& billboard = *text->texture()->image();
        ASSERT_GT(billboard.width(), billboard.height());
        // 1.6 units wide, whatever the font made of the text.
        text->pixelWidth = text->pixelHeight = 1.6f / static_cast<float>(billboard.width());
        const float halfWidth = 0.8f;
        const float halfHeight = 0.8f * static_cast<float>(billboard.height()) / static_cast<float>(billboard.width());

        auto root = cSeparator::create();
        const auto camera = cameraAt({0.0f, 0.0f, c.fromBehind ? -3.0f : 3.0f});
        root->addNode(camera);
        root->addNode(text);
        const auto& image = draw(root);

        const std::vector<Triangle> square = {
            Triangle{{{-halfWidth, -halfHeight, 0}, {halfWidth, -halfHeight, 0}, {halfWidth, halfHeight, 0}}},
            Triangle{{{-halfWidth, -halfHeight, 0}, {halfWidth, halfHeight, 0}, {-halfWidth, halfHeight, 0}}}};
        const auto covered = coverage(*camera, c.drawn ? square : std::vector<Triangle>{});
        if (c.drawn) EXPECT_GT(expectCoverage(image, covered, "billboard"), 100);
        else expectCoverage(image, covered, "billboard");
        if (!c.drawn) continue;

        // The icon's square ends the billboard on the text's right; its
        // centre lies half a height in from that end.
        const float iconX = halfWidth - halfHeight;
        const float screenSign = (c.iconOnScreenRight ? 1.0f : -1.0f) * (c.fromBehind ? -1.0f : 1.0f);
        const Vector3<float> iconAt = renderer->project(*camera, {screenSign * iconX, 0.0f, 0.0f});
        const Vector3<float> otherEnd = renderer->project(*camera, {-screenSign * (halfWidth - 0.05f), 0.0f, 0.0f});
        const Bgra onIcon = pixel(target.resultImage(), static_cast<int>(iconAt.x), static_cast<int>(iconAt.y));
        EXPECT_GT(onIcon[2], 2 * std::max(onIcon[0], onIcon[1])) << "icon at " << iconAt.x;
        const Bgra atOtherEnd = pixel(target.resultImage(), static_cast<int>(otherEnd.x), static_cast<int>(otherEnd.y));
        EXPECT_GT(atOtherEnd[1], atOtherEnd[2]) << "other end at " << otherEnd.x;
    }
}

// A camera's frustum is a pyramid from the camera along its view, as long
// as the node says and as wide as the camera's view angle makes it.
TEST_F(cScenePictureTest, CameraFrustumIsThePyramidOfItsViewAngleAndLength) {
    auto viewed = cCamera::create(ProjectionType::Perspective);
    viewed->setPerspectiveViewAngle(0.9f);
    viewed->setPosition({0.6f, 0.2f, -0.5f});
    viewed->lookAt({-0.8f, -0.1f, 0.3f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    auto frustum = cCameraVisualization::create(zemCore::cString("frustum"));
    frustum->camera = viewed;
    frustum->length = 1.5f;

    const float half = std::tan(0.45f) * frustum->length;
    const auto pose = viewed->transform();
    const Vector3<float> apex = viewed->position();
    std::array<Vector3<float>, 4> base{};
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i)
        base[i] = pose.transformPoint({corners[i][0] * half, corners[i][1] * half, -frustum->length});
    std::vector<Triangle> pyramid;
    for (int i = 0; i < 4; ++i) pyramid.push_back({apex, base[i], base[(i + 1) % 4]});
    pyramid.push_back({base[0], base[1], base[2]});
    pyramid.push_back({base[0], base[2], base[3]});

    for (const Vector3<float>& eye : {Vector3<float>{0.3f, 2.5f, 2.0f}, Vector3<float>{-2.0f, -0.5f, 1.8f}}) {
        SCOPED_TRACE(std::to_string(eye.x));
        auto root = cSeparator::create();
        const auto camera = cameraAt(eye);
        root->addNode(camera);
        root->addNode(frustum);
        const auto& image = draw(root);
        EXPECT_GT(expectCoverage(image, coverage(*camera, pyramid), "frustum"), 100);
    }

    // Without a camera nothing is drawn.
    frustum->camera.reset();
    auto root = cSeparator::create();
    root->addNode(cameraAt({0.3f, 2.5f, 2.0f}));
    root->addNode(frustum);
    const auto& image = draw(root);
    EXPECT_EQ(expectCoverage(image, std::vector<bool>(kSize * kSize, false), "no frustum"), 0);
}

}  // namespace
