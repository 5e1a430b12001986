// Occlusion culling in the opaque pass: two renderers draw the same scenes
// into their own 64 x 64 targets, one with culling and one without, frame
// after frame as the camera moves, and the pictures must be the same byte
// for byte, on synthetic scenes and on the region models of the small
// sample dataset; the culling statistics are checked on a scene where a
// known number of models is hidden. A picture that differs is written out as
// PNG.

#include "render/dx11/cDXOcclusionTester.h"
#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cNativeOnscreenContext3DDX.h"
#include "render/dx11/cDXTextureRenderTarget.h"
#include "render/dx11/testing/ModelFrames.h"
#include "render/dx11/testing/OrganMesh.h"

#include "canvas/image/ImageLoading.h"
#include "host/gfx/gfxFaults.h"
#include "canvas/image/cImage.h"
#include "geometry/cTriangleMesh.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cShaderProgram.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "system/ResourceText.h"
#include "testing/SampleDataPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace zemGraphics;
using zemMath::Vector3;

// Named: the test sources are built together, and their anonymous
// namespaces would meet.
namespace occlusionCullingTest {

constexpr int kSize = 64;

std::shared_ptr<cCamera> cameraAt(const Vector3<float>& eye, const Vector3<float>& at) {
    auto camera = cCamera::create(ProjectionType::Perspective);
    camera->setNearDistance(0.1f);
    camera->setFarDistance(40.0f);
    camera->setPosition(eye);
    camera->lookAt(at, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    return camera;
}

// The mesh scaled about the origin and moved, with vertex normals.
std::shared_ptr<ulkGeometry::cTriangleMesh> placed(const ulkGeometry::cTriangleMesh& source, float scale,
                                                   const Vector3<float>& offset) {
    auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
    for (std::uint64_t v = 0; v < source.vertices().count(); ++v)
        mesh->vertices().append(scale * source.vertices().at(v) + offset);
    mesh->triangles() = source.triangles();
    mesh->computeVertexNormals();
    return mesh;
}

// A cube of twelve triangles, counter-clockwise seen from outside.
std::shared_ptr<ulkGeometry::cTriangleMesh> cube(const Vector3<float>& centre, float half) {
    auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
    for (int c = 0; c < 8; ++c)
        mesh->vertices().append(centre + Vector3<float>{(c & 1) ? half : -half, (c >> 1 & 1) ? half : -half,
                                                        (c >> 2 & 1) ? half : -half});
    const std::uint32_t faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                        {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    for (const auto& f : faces) mesh->triangles().append({f[0], f[1], f[2]});
    mesh->computeVertexNormals();
    return mesh;
}

std::shared_ptr<cNode> model(const std::shared_ptr<ulkGeometry::cTriangleMesh>& mesh,
                             const zemMath::Color3<float>& colour) {
    auto group = cSeparator::create();
    auto material = cMaterial::create();
    material->setColor(colour);
    group->addNode(material);
    group->addNode(cTriangleMeshNode::create(mesh, zemCore::cString("model")));
    return group;
}

// One renderer drawing into its own target.
struct sView {
    explicit sView(bool culling) {
        target.clearColor[2] = 0.25f;
        renderer->occlusionCulling = culling;
        renderer->setContext(target.context());
        renderer->setHeadlightEnabled(true);
        renderer->setViewportSize({kSize, kSize});
    }
    std::vector<std::uint8_t> draw(const std::shared_ptr<cNode>& root) {
        target.beginRender();
        target.render(*renderer, root);
        target.endRender();
        const zemImaging::cImage& image = target.resultImage();
        std::vector<std::uint8_t> bytes(image.data(), image.data() + image.rowBytes() * kSize);
        return bytes;
    }

    cDXTextureRenderTarget target{{kSize, kSize}, 5, 4, true, false};
    std::unique_ptr<cDXRenderer> renderer = cDXRenderer::create();
};

void writeOut(sView& view, const std::string& name) {
    const std::string path = testing::TempDir() + "OcclusionCulling-" + name + ".png";
    zemImaging::writeImageToPath(view.target.resultImage(), zemCore::cString(path.c_str()), 0);
    ADD_FAILURE() << "picture written to " << path;
}

// Moves the clip program's one plane across the view to the given distance
// from the eye, keeping what lies nearer (keepNear) or farther; the compiled
// program hears of it.
void placeClipPlane(cShaderProgram& program, float distance, bool keepNear) {
    std::int32_t words = 0;
    const float position[3] = {0.0f, 0.0f, -distance};
    const float normal[3] = {0.0f, 0.0f, keepNear ? 1.0f : -1.0f};
    for (const auto& [name, values] :
         {std::pair{"clipPlanePositions", position}, std::pair{"clipPlaneNormals", normal}}) {
        ShaderArgument* argument = program.argument(zemCore::cString(name), words);
        std::memcpy(argument->values.data(), values, 3 * sizeof(float));
        program.argumentChanged.fire(*argument);
    }
}

// The clip-plane program of the scenes with one such plane.
std::shared_ptr<cShaderProgram> clipAcrossView(float distance, bool keepNear) {
    zemIO::TextEncoding encoding{};
    auto program = std::make_shared<cShaderProgram>(zemCore::cString("clip"));
    program->setPixelShaderText(zemUtilities::readResourceText(zemCore::cString("PlaneClipping_PS.hlsl"), encoding));
    program->addArgument(zemCore::cString("clipPlaneCount"), ShaderArgumentType::Int, 1, 1);
    program->addArgument(zemCore::cString("clipPlanePositions"), ShaderArgumentType::Float, 3, 5);
    program->addArgument(zemCore::cString("clipPlaneNormals"), ShaderArgumentType::Float, 3, 5);
    std::int32_t words = 0;
    program->argument(zemCore::cString("clipPlaneCount"), words)->values[0] = 1;
    placeClipPlane(*program, distance, keepNear);
    return program;
}

class cOcclusionCullingTest : public testing::Test {
protected:
    sView culled{true};
    sView plain{false};
};

// The organ (several units), a small model right behind it, a skin
// around both; cameras outside the skin, inside it, at the side where the
// small model comes out, and the same again with a clip plane through the
// organ. The culled view sees every frame of the sequence in turn, so the
// flags of one camera are tried on the next.
TEST_F(cOcclusionCullingTest, PicturesAreByteEqualWithCullingOnAndOff) {
    const auto organ = renderBench::makeOrganMesh(48);
    ASSERT_GT(organ->triangleCount(), 3u * 4096u);
    struct sFrame {
        const char* name;
        Vector3<float> eye;
        Vector3<float> at;
    };
    const sFrame frames[] = {
        {"front", {0.0f, 0.3f, 4.0f}, {0.0f, 0.0f, 0.0f}},
        {"front again", {0.0f, 0.3f, 4.0f}, {0.0f, 0.0f, 0.0f}},
        {"above", {0.5f, 4.0f, 1.0f}, {0.0f, 0.0f, 0.0f}},
        {"the side, where the small model shows", {4.0f, 0.0f, -1.6f}, {0.0f, 0.0f, -1.0f}},
        {"front once more", {0.0f, 0.3f, 4.0f}, {0.0f, 0.0f, 0.0f}},
        {"close, the near plane in the organ", {0.0f, 0.0f, 1.05f}, {0.0f, 0.0f, 0.0f}},
        {"inside the organ", {0.0f, 0.1f, 0.2f}, {0.0f, 0.0f, -1.0f}},
    };
    for (const bool skin : {false, true}) {
        for (const float clip : {0.0f, 3.8f}) {
            auto root = cSeparator::create();
            const auto camera = cameraAt(frames[0].eye, frames[0].at);
            root->addNode(camera);
            if (clip > 0.0f) root->addNode(clipAcrossView(clip, true));
            root->addNode(model(organ, {0.8f, 0.3f, 0.25f}));
            root->addNode(model(placed(*organ, 0.3f, {0.0f, 0.0f, -1.5f}), {0.2f, 0.8f, 0.3f}));
            if (skin) root->addNode(model(placed(*organ, 1.6f, {0.0f, 0.0f, 0.0f}), {0.9f, 0.8f, 0.7f}));
            int skipped = 0;
            for (const sFrame& frame : frames) {
                const std::string name =
                    std::string(frame.name) + (skin ? ", in the skin" : "") + (clip > 0.0f ? ", clipped" : "");
                SCOPED_TRACE(name);
                camera->setPosition(frame.eye);
                camera->lookAt(frame.at, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
                const auto expected = plain.draw(root);
                const auto actual = culled.draw(root);
                skipped += culled.renderer->statistics().skipped;
                EXPECT_EQ(plain.renderer->statistics().tested, 0);
                if (actual != expected) {
                    writeOut(culled, "culled");
                    writeOut(plain, "plain");
                }
            }
            // Else the comparison proves nothing.
            EXPECT_GT(skipped, 0) << (skin ? "skin" : "no skin") << ", clip " << clip;
        }
    }
}

// The sample atlas: the regions of the small sample dataset, whose faces
// meet their neighbours' where two regions touch, inside the skin, drawn as
// a model view draws them (back faces culled, each region in its colour).
// Cameras outside (where the skin hides every region), inside the skin among
// the regions, close to it and from the side, each again with a clip plane
// through the middle that opens the skin onto the regions behind it.
TEST_F(cOcclusionCullingTest, TheSampleAtlasIsByteEqualWithCullingOnAndOff) {
    const std::vector<renderBench::sSceneModel> models = renderBench::readDatasetModels(
        (zemTest::sampleDataFolder() / "datasets" / "org.lumivor.sample.colin27" / "models").string());
    ASSERT_GT(models.size(), 100u);
    zemMath::cBoundingBox<float> bounds = models.front().mesh->bounds(false);
    for (const auto& entry : models) {
        const auto box = entry.mesh->bounds(false);
        bounds.minimum = {std::min(bounds.minimum.x, box.minimum.x), std::min(bounds.minimum.y, box.minimum.y),
                          std::min(bounds.minimum.z, box.minimum.z)};
        bounds.maximum = {std::max(bounds.maximum.x, box.maximum.x), std::max(bounds.maximum.y, box.maximum.y),
                          std::max(bounds.maximum.z, box.maximum.z)};
    }
    const Vector3<float> centre = (bounds.minimum + bounds.maximum) * 0.5f;
    const Vector3<float> half = (bounds.maximum - bounds.minimum) * 0.5f;
    const float radius = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z);
    struct sFrame {
        const char* name;
        Vector3<float> eye;
        Vector3<float> at;
    };
    // The body's front is +y, its top -z.
    const sFrame frames[] = {
        {"front", centre + Vector3<float>{0.0f, 2.5f * radius, 0.0f}, centre},
        {"front again", centre + Vector3<float>{0.0f, 2.5f * radius, 0.0f}, centre},
        {"above", centre + Vector3<float>{0.3f * radius, 0.2f * radius, -2.5f * radius}, centre},
        {"the side", centre + Vector3<float>{2.5f * radius, 0.5f * radius, 0.0f}, centre},
        {"inside the skin", centre + Vector3<float>{0.0f, -0.2f * half.y, 0.0f},
         centre + Vector3<float>{0.0f, half.y, 0.0f}},
        {"close to the skin", centre + Vector3<float>{0.0f, 1.3f * half.y, 0.0f}, centre},
        {"front once more", centre + Vector3<float>{0.0f, 2.5f * radius, 0.0f}, centre},
    };
    for (const bool clipped : {false, true}) {
        auto root = cSeparator::create();
        auto camera = cCamera::create(ProjectionType::Perspective);
        camera->setNearDistance(0.01f * radius);
        camera->setFarDistance(6.0f * radius);
        root->addNode(camera);
        // Moved with the camera through the middle of the models: the near half is cut away.
        std::shared_ptr<cShaderProgram> clip;
        if (clipped) {
            clip = clipAcrossView(radius, false);
            root->addNode(clip);
        }
        auto faces = cFaceRenderOption::create();
        faces->faceCulling = FaceCulling::CW;
        faces->faceLighting = FaceLighting::Front;
        root->addNode(faces);
        for (const auto& entry : models) root->addNode(model(entry.mesh, entry.colour));
        int skipped = 0;
        for (const sFrame& frame : frames) {
            const std::string name = std::string(frame.name) + (clipped ? ", clipped" : "");
            SCOPED_TRACE(name);
            camera->setPosition(frame.eye);
            camera->lookAt(frame.at, {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f});
            if (clip) {
                const Vector3<float> toCentre = centre - frame.eye;
                placeClipPlane(*clip, std::sqrt(toCentre.x * toCentre.x + toCentre.y * toCentre.y +
                                                toCentre.z * toCentre.z),
                               false);
            }
            const auto expected = plain.draw(root);
            const auto actual = culled.draw(root);
            skipped += culled.renderer->statistics().skipped;
            if (actual != expected) {
                writeOut(culled, "atlas-culled");
                writeOut(plain, "atlas-plain");
            }
        }
        EXPECT_GT(skipped, 0) << (clipped ? "clipped" : "whole");
    }
}

// Ten small cubes in a row behind a wide wall, ten in front of it: once the
// first frame has tested them, the second draws the wall and the ten in
// front and skips the ten behind. Moving the camera past the wall's end
// brings the hidden cubes out in that very frame.
TEST_F(cOcclusionCullingTest, StatisticsCountTheHiddenShareAndAUnitThatComesOutShowsAtOnce) {
    auto root = cSeparator::create();
    const auto camera = cameraAt({0.0f, 0.0f, 8.0f}, {0.0f, 0.0f, 0.0f});
    root->addNode(camera);
    auto wall = std::make_shared<ulkGeometry::cTriangleMesh>();
    // A flat box 6 wide, 2 high, in the plane z = 0.
    for (int c = 0; c < 8; ++c)
        wall->vertices().append({(c & 1) ? 3.0f : -3.0f, (c >> 1 & 1) ? 1.0f : -1.0f, (c >> 2 & 1) ? 0.1f : -0.1f});
    wall->triangles() = cube({0, 0, 0}, 1.0f)->triangles();
    wall->computeVertexNormals();
    root->addNode(model(wall, {0.7f, 0.7f, 0.7f}));
    for (int i = 0; i < 10; ++i) {
        const float x = -2.25f + 0.5f * static_cast<float>(i);
        root->addNode(model(cube({x, 0.0f, -1.0f}, 0.1f), {0.2f, 0.9f, 0.2f}));
        root->addNode(model(cube({x, 0.0f, 1.0f}, 0.05f), {0.9f, 0.2f, 0.2f}));
    }

    plain.draw(root);
    culled.draw(root);
    EXPECT_EQ(culled.renderer->statistics().tested, 21);
    EXPECT_EQ(culled.renderer->statistics().skipped, 0);
    EXPECT_EQ(culled.renderer->statistics().drawn, 21);
    EXPECT_EQ(culled.draw(root), plain.draw(root));
    EXPECT_EQ(culled.renderer->statistics().skipped, 10);
    EXPECT_EQ(culled.renderer->statistics().drawn, 11);
    EXPECT_EQ(culled.renderer->statistics().repeats, 0);

    // Seen from far along the wall's plane and behind it, every cube shows.
    camera->setPosition({9.0f, 0.0f, -3.0f});
    camera->lookAt({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    const auto expected = plain.draw(root);
    const auto actual = culled.draw(root);
    EXPECT_EQ(culled.renderer->statistics().repeats, 1);
    EXPECT_EQ(actual, expected);
    if (actual != expected) writeOut(culled, "came-out");

    culled.renderer->occlusionCulling = false;
    culled.draw(root);
    EXPECT_EQ(culled.renderer->statistics().tested, 0);
    EXPECT_EQ(culled.renderer->statistics().drawn, 0);
}

// A window that draws single-sample frames for a while (a camera gesture)
// and multisampled ones again: the copies of both kinds of target are kept,
// so that going back and forth makes no texture.
TEST(cDXOcclusionTesterTest, TheCopiesOfSingleSampleAndMultisampledTargetsAreKeptApart) {
    auto context = cNativeOnscreenContext3DDX::makeOnscreenContext(4, nullptr);
    context->createSwapChain(reinterpret_cast<host::HWND>(0x10));
    context->setViewportSize({kSize, kSize});
    context->setViewport();
    cDXOcclusionTester tester;
    const auto save = [&](bool singleSample) {
        context->setSingleSampleFrames(singleSample);
        context->setEye(cOnscreenContext3D::BothEyes);
        tester.save(*context);
    };
    save(false);
    save(true);
    host::failNextGfxCall("CreateTexture2D", host::E_OUTOFMEMORY);
    EXPECT_NO_THROW(save(false));
    EXPECT_NO_THROW(save(true));
    host::clearGfxFaults();

    // What is restored is the last target saved: a clear after it is undone.
    context->clearColor = {0.0f, 1.0f, 0.0f, 1.0f};
    context->clear(1.0f);
    tester.save(*context);
    context->clearColor = {1.0f, 0.0f, 0.0f, 1.0f};
    context->clear(1.0f);
    tester.restore(*context);
    context->present();
    const host::sPresentedFrame& frame = host::presentedFrame(*context->swapChain.get());
    EXPECT_EQ((std::vector<int>{frame.pixels[0], frame.pixels[1], frame.pixels[2]}), (std::vector<int>{0, 255, 0}));
}

}  // namespace occlusionCullingTest
