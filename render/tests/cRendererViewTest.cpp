/*
 * Checks what the renderer hands to drawing: camera matrices, the headlight, face options, window
 * coordinates, the pixel-scaled camera and scene, and a plain image drawn as a quad. The tests run
 * on a recording renderer with a 64 x 48 viewport and read its text log, its base state or the
 * render state of a pass. That last state is caught by a handler on a bare node's preRender event,
 * which runs while the tree is walked. State carries from one sibling to the next, so the order in
 * which nodes are added decides what such a node sees.
 */
#include "render/cRenderer.h"

#include "render/tests/RecordingDevice.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cDirectionalLight.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTranslation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace renderTest;
using zemMath::Matrix4;
using zemMath::Vector3;
using zemMath::Vector4;

// Half of pi, since the angles here are in radians.
constexpr float quarterTurn = 1.5707964f;

// The lights a node after the given ones sees, with its camera and headlight.
struct sSeenLights {
    int count = 0;
    // Runs parallel to lights: entry i of both belongs to the same light.
    std::vector<Vector4<float>> positions;
    // Plain pointers that own nothing, usable while the renderer and the scene that hold the
    // lights live.
    std::vector<cLight*> lights;
};

sSeenLights renderLights(cRecordingRenderer& renderer, const std::shared_ptr<cNode>& root) {
    sSeenLights seen;
    auto probe = cNode::create(NodeType::VertexWeights, "");
    // The handler writes into this call's result by reference, and the probe stays in the tree
    // afterwards. The caller has to take it out before rendering the same tree again.
    probe->preRender.addHandler([&seen](cNode&, RenderState& state) {
        seen.count = static_cast<int>(state.lights.count());
        for (std::uint64_t i = 0; i < state.lightPositions.count(); ++i) {
            seen.positions.push_back(state.lightPositions.at(i));
            seen.lights.push_back(state.lights.at(i));
        }
    });
    // Added last, so that the camera and the lights already under the root come before it in the
    // walk.
    root->addNode(probe);
    renderer.render(root);
    return seen;
}

TEST(cRendererViewTest, LightDirectionsAreTakenIntoEyeSpaceAndTheHeadlightStaysWithTheCamera) {
    cRecordingRenderer renderer;
    renderer.setHeadlightEnabled(true);
    auto root = cSeparator::create();
    auto camera = cCamera::create(ProjectionType::Perspective);
    camera->setPosition({1, 2, 3});
    camera->setOrientation(zemMath::Quaternion::fromAxisAngle(quarterTurn, {0, 1, 0}));
    // The camera goes in ahead of the light, so its view is in force when the light is reached.
    root->addNode(camera);
    // A translation moves points, never directions.
    auto move = cTranslation::create();
    move->setTranslation({5, 5, 5});
    root->addNode(move);
    auto light = std::make_shared<cDirectionalLight>("sun");
    light->direction = {1, 0, 0};
    root->addNode(light);

    const sSeenLights seen = renderLights(renderer, root);

    // Stops the test here on a wrong count, because entries 0 and 1 are indexed below.
    ASSERT_EQ(seen.count, 2);
    EXPECT_EQ(seen.lights[0], renderer.headlight().get());
    // The camera is turned by 90 degrees, yet the headlight's direction is exact: it is given in
    // eye space and no view is applied to it.
    EXPECT_EQ(seen.positions[0], (Vector4<float>{0, 0, 1, 0}));
    // The view turns by the inverse of the camera's turn: a rotation by -90
    // degrees about y takes (x, y, z) to (x cos - z sin, y, x sin + z cos)
    // with the angle -90, so (1, 0, 0) becomes (0, 0, 1) in eye space.
    const float angle = -quarterTurn;
    // With the angle -90 degrees the expected x is cos = 0 and the expected z is -sin = 1. The
    // float cosine is not quite 0, hence the tolerance.
    EXPECT_NEAR(seen.positions[1].x, std::cos(angle), 1e-6f);
    EXPECT_NEAR(seen.positions[1].y, 0.0f, 1e-6f);
    EXPECT_NEAR(seen.positions[1].z, -std::sin(angle), 1e-6f);
    // A w of 0 marks a direction, which is why neither the camera's position nor the shift by (5,
    // 5, 5) shows up.
    EXPECT_EQ(seen.positions[1].w, 0.0f);

    // Without the headlight only the scene's light is there.
    renderer.setHeadlightEnabled(false);
    // The last child is the probe of the first render. Its handler refers to a result that has
    // ended, so it must go before the second render.
    root->removeNode(root->child(root->childCount() - 1));
    EXPECT_EQ(renderLights(renderer, root).count, 1);
}

// Both eyes get the camera's projection for the viewport and its view; the
// camera's own position becomes the eye-space origin, and the headlight,
// when on, joins the lights pointing down the view axis.
TEST(cRendererViewTest, ApplyCameraSetsProjectionAndViewForBothEyes) {
    cRecordingRenderer renderer;
    auto camera = cCamera::create(ProjectionType::Perspective);
    camera->setPosition({1, 2, 3});
    camera->setOrientation(zemMath::Quaternion::fromAxisAngle(quarterTurn, {0, 1, 0}));
    const Matrix4 projection = camera->projectionMatrix(renderer.viewportSize());
    for (const bool headlight : {false, true}) {
        SCOPED_TRACE(headlight ? "headlight" : "no headlight");
        renderer.setHeadlightEnabled(headlight);
        // A new state for each round, so the count of 0 or 1 lights comes from this one
        // applyCamera call.
        RenderState state;
        renderer.applyCamera(*camera, state);
        for (int eye : {0, 1}) {
            EXPECT_EQ(state.projection[eye], projection);
            EXPECT_EQ(state.modelView[eye], camera->viewTransform().toMatrix());
        }
        // (1, 2, 3) is the camera's own position, so the view has to take it to the origin
        // whatever the orientation.
        const Vector3<float> eyeOrigin = state.modelView[0].transformPoint({1, 2, 3});
        EXPECT_NEAR(eyeOrigin.x, 0.0f, 1e-5f);
        EXPECT_NEAR(eyeOrigin.y, 0.0f, 1e-5f);
        EXPECT_NEAR(eyeOrigin.z, 0.0f, 1e-5f);
        ASSERT_EQ(state.lights.count(), headlight ? 1u : 0u);
        if (headlight) {
            EXPECT_EQ(state.lights.at(0), renderer.headlight().get());
            EXPECT_EQ(state.lightPositions.at(0), (Vector4<float>{0, 0, 1, 0}));
        }
    }
}

// Disabling first must not create the light, and switching it off later keeps the object, so a
// pointer taken after the first enable stays the current one.
TEST(cRendererViewTest, HeadlightIsMadeOnceAndOnlyOnEnable) {
    cRecordingRenderer renderer;
    renderer.setHeadlightEnabled(false);
    EXPECT_EQ(renderer.headlight(), nullptr);
    EXPECT_FALSE(renderer.isHeadlightEnabled());
    renderer.setHeadlightEnabled(true);
    const auto first = renderer.headlight();
    renderer.setHeadlightEnabled(true);
    EXPECT_EQ(renderer.headlight(), first);
    EXPECT_EQ(first->name().utf8(), std::string("default_headlight"));
    EXPECT_EQ(first->diffuseIntensity(), 0.8f);
    renderer.setHeadlightEnabled(false);
    EXPECT_EQ(renderer.headlight(), first);
    EXPECT_FALSE(renderer.isHeadlightEnabled());
}

TEST(cRendererViewTest, FaceSwitchesChangeTheBaseStateForGood) {
    cRecordingRenderer renderer;
    EXPECT_EQ(renderer.baseState.faceOption.faceCulling, FaceCulling::CW);
    renderer.setBackfaceCulling(false);
    renderer.setTwoSidedLighting(true);
    // Rendering an empty scene in between shows that a render does not put the base state back to
    // its defaults.
    renderer.render(cSeparator::create());
    EXPECT_EQ(renderer.baseState.faceOption.faceCulling, FaceCulling::None);
    EXPECT_EQ(renderer.baseState.faceOption.faceLighting, FaceLighting::Both);
}

TEST(cRendererViewTest, ProjectAndUnprojectAreInverseInTheViewport) {
    cRecordingRenderer renderer;
    auto camera = cCamera::create(ProjectionType::Perspective);
    camera->setPosition({0, 0, 5});
    // The camera at z = 5 looks down the negative z axis, so the scene's origin lies on the view
    // axis and lands in the middle of the window.
    const Vector3<float> window = renderer.project(*camera, {0, 0, 0});
    EXPECT_NEAR(window.x, 32.0f, 1e-4f);  // the centre of 64 x 48
    EXPECT_NEAR(window.y, 24.0f, 1e-4f);
    // The window's z from project is passed back in; without that depth a pixel stands for a whole
    // ray, not a point.
    const Vector3<float> back = renderer.unproject(*camera, window);
    EXPECT_NEAR(back.z, 0.0f, 1e-3f);
    Vector3<float> origin;
    const Vector3<float> ray = renderer.pixelRay(*camera, 32, 24, origin);
    EXPECT_NEAR(ray.x, 0.0f, 1e-4f);
    EXPECT_LT(ray.z, 0.0f);
    EXPECT_NEAR(origin.x, 0.0f, 1e-4f);  // on the view axis, in front of the camera
    EXPECT_LT(origin.z, 5.0f);
}

// Window coordinates of a scene point under baseState's matrices.
Vector3<float> windowOf(const cRecordingRenderer& renderer, float x, float y) {
    // The model-view matrix acts on the point first, then the projection. Eye 0 stands for both.
    const Matrix4 m = renderer.baseState.projection[0] * renderer.baseState.modelView[0];
    const Vector4<float> clip = m.transform({x, y, 0, 1});
    // Clip coordinates from -1 to 1 become pixels, with y flipped because window rows count from
    // the top. For instance, x = -0.6875 gives 0.3125 * 0.5 * 64 = 10.
    return {(clip.x / clip.w + 1.0f) * 0.5f * 64.0f, (1.0f - clip.y / clip.w) * 0.5f * 48.0f, clip.z / clip.w};
}

TEST(cRendererViewTest, PixelCameraAnchorsChooseTheAxes) {
    // From the anchor table: the camera position and mirror decide which way
    // the scene's x and y run from the window's top-left corner.
    struct sCase {
        int anchor;
        float x, y;
    };
    // Each scene point is chosen to land on window pixel (10, 20): a negative coordinate means
    // that axis runs the other way. Anchor 5 expects the same axes as 3.
    const sCase cases[] = {{0, 10, 20}, {1, -10, 20}, {2, 10, -20}, {3, -10, -20}, {5, -10, -20}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.anchor);
        Log log;
        cRecordingRenderer renderer(&log);
        // Set to values a fresh frame would not have, so that the reset by setupPixelCamera shows.
        renderer.passIndex = 2;
        renderer.needsOverlayPass = true;
        renderer.needsTransparentPass = true;
        renderer.setupPixelCamera(c.anchor);
        const Vector3<float> w = windowOf(renderer, c.x, c.y);
        EXPECT_NEAR(w.x, 10.0f, 1e-4f);
        EXPECT_NEAR(w.y, 20.0f, 1e-4f);
        EXPECT_EQ(renderer.passIndex, 0);
        EXPECT_FALSE(renderer.needsOverlayPass);
        EXPECT_FALSE(renderer.needsTransparentPass);
        // Guards the step back by three entries from the end of the log.
        ASSERT_GE(log.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
                  (std::vector<std::string>{"material", "rasterizer cull 2 mode 1", "depth 7 2"}));
    }
}

TEST(cRendererViewTest, PixelSceneDrawsOnTopInWindowPixels) {
    cRecordingRenderer renderer;
    // A pass index other than 0, to show that building the scene also resets it.
    renderer.passIndex = 1;
    const auto scene = renderer.createPixelScene();
    ASSERT_EQ(scene->childCount(), 3u);
    auto* camera = dynamic_cast<cCamera*>(scene->child(0).get());
    auto* option = dynamic_cast<cRenderOption*>(scene->child(1).get());
    auto* face = dynamic_cast<cFaceRenderOption*>(scene->child(2).get());
    ASSERT_TRUE(camera && option && face);
    EXPECT_EQ(camera->projectionType, ProjectionType::Orthographic);
    // The view is as high as the viewport, 48, so one scene unit is one pixel; the mirrored y
    // makes rows run downwards.
    EXPECT_EQ(camera->orthographicViewSize, 48.0f);
    EXPECT_EQ(camera->mirrorMode, MirrorMode::MirrorY);
    // The depth test always passes and nothing is written, so the scene covers what is there and
    // leaves the depth buffer as it was.
    EXPECT_EQ(option->depthFunction, DepthFunction::Always);
    EXPECT_EQ(option->depthWrite, DepthWrite::NoWrite);
    EXPECT_EQ(option->LineWidth, 0.0f);
    EXPECT_EQ(face->faceCulling, FaceCulling::None);
    EXPECT_EQ(renderer.passIndex, 0);

    // A shape in it is drawn in pass 2, at its pixel position.
    std::vector<int> passes;
    Vector3<float> where;
    auto shape = cNode::create(NodeType::VertexWeights, "");
    shape->preRender.addHandler([&](cNode&, RenderState& state) {
        // A visit in a pass that does not draw the shape must neither be counted nor overwrite the
        // position.
        if (!renderer.isDrawnInCurrentPass(state)) return;
        passes.push_back(renderer.passIndex);
        const Vector4<float> clip = (state.projection[0] * state.modelView[0]).transform({10, 20, 0, 1});
        where = {(clip.x / clip.w + 1.0f) * 32.0f, (1.0f - clip.y / clip.w) * 24.0f, 0};
    });
    scene->addNode(shape);
    renderer.renderPass(scene, 2);
    EXPECT_EQ(passes, std::vector<int>{2});
    EXPECT_NEAR(where.x, 10.0f, 1e-4f);
    EXPECT_NEAR(where.y, 20.0f, 1e-4f);
}

TEST(cRendererViewTest, DrawImageDrawsOneTexturedQuadAndLetsGoOfEverything) {
    Log log;
    cRecordingRenderer renderer(&log);
    // Rendering once first keeps the creation of the default program out of the log compared
    // below.
    renderer.renderPass(cSeparator::create(), 2);  // the default program exists from now on
    log.clear();
    const std::uint8_t pixels[2 * 3 * 4] = {};

    renderer.drawImage({2, 3}, pixels, 5, 7);

    // The whole log is compared, so order counts: blending, program and texture binding are each
    // undone after the draw, and the texture is destroyed before drawImage returns.
    EXPECT_EQ(log, (std::vector<std::string>{"blend on", "texture sampler", "texture create", "texture bind 0",
                                             "program bind 0", "draw 3 indexed 6 0", "program unbind", "blend off",
                                             "unbind texture 0", "texture release 0", "texture destroyed"}));
}

TEST(cRendererViewTest, DrawImageQuadCoversTheImageAtItsPosition) {
    const std::uint8_t pixels[2 * 3 * 4] = {};
    // Copies the geometry on its way through and then hands it on to the base class, so drawing
    // goes ahead as usual.
    struct cCapture : cRecordingRenderer {
        using cRecordingRenderer::cRecordingRenderer;
        std::unique_ptr<cContextVertexArraySet> createVertexArraySet(
            const zemCore::cArray<Vector3<float>>& coordinates, const zemCore::cArray<zemMath::Vector2<float>>* uv,
            const zemCore::cArray<unsigned>& indices) override {
            for (std::uint64_t i = 0; i < coordinates.count(); ++i) quad.push_back(coordinates.at(i));
            for (std::uint64_t i = 0; i < uv->count(); ++i) texels.push_back(uv->at(i));
            for (std::uint64_t i = 0; i < indices.count(); ++i) order.push_back(indices.at(i));
            return cRecordingRenderer::createVertexArraySet(coordinates, uv, indices);
        }
        std::vector<Vector3<float>> quad;
        std::vector<zemMath::Vector2<float>> texels;
        std::vector<unsigned> order;
    } capture;
    capture.drawImage({2, 3}, pixels, 5, 7);
    // An image 2 wide and 3 high at (5, 7) reaches to x = 5 + 2 = 7 and y = 7 + 3 = 10. The
    // texture coordinates below follow the same corner order.
    EXPECT_EQ(capture.quad, (std::vector<Vector3<float>>{{5, 7, 0}, {5, 10, 0}, {7, 10, 0}, {7, 7, 0}}));
    EXPECT_EQ(capture.texels, (std::vector<zemMath::Vector2<float>>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    // Two triangles, 0 1 2 and 3 0 2, share the diagonal from 0 to 2 and have the same winding.
    EXPECT_EQ(capture.order, (std::vector<unsigned>{0, 1, 2, 3, 0, 2}));
}

}  // namespace
