// Paints per second of a 3D view showing one large opaque mesh at 1920 x
// 1080 with 4x MSAA, beside the bare offscreen render of the same frame:
//
//   lumivor_ui_bench --benchmark_filter=Frame
//
// The mesh is the synthetic organ of render/dx11/bench/frameRate (about 1.4
// million triangles), the scene what a model view draws: a camera framing
// the model, the headlight, one material, back faces culled. A paint ends
// with its present, which copies the frame out of the swap chain; a bare
// frame ends once its resolved picture can be read. The view may add at
// most a tenth to the bare frame's time.

#include "ui/views/cGraphicsView3D.h"
#include "ui/testing/RecordingPeers.h"

#include "host/gfx/dxgi.h"
#include "render/dx11/testing/ModelFrames.h"
#include "render/dx11/testing/OrganMesh.h"
#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTextureRenderTarget.h"
#include "render/dx11/cNativeOnscreenContext3DDX.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTriangleMeshNode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using namespace zemGraphics;
using namespace zemUITest;

constexpr int kOrganCells = 270;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kSamples = 4;

const std::shared_ptr<ulkGeometry::cTriangleMesh>& organ() {
    static const auto mesh = [] {
        auto made = renderBench::makeOrganMesh(kOrganCells);
        if (made->normals().count() == 0) made->computeVertexNormals();
        return made;
    }();
    return mesh;
}

// A camera in front of the model that sees its whole bounding sphere.
std::shared_ptr<cCamera> framingCamera(ulkGeometry::cTriangleMesh& mesh) {
    const auto bounds = mesh.bounds(false);
    const zemMath::Vector3<float> centre = (bounds.minimum + bounds.maximum) * 0.5f;
    const zemMath::Vector3<float> half = (bounds.maximum - bounds.minimum) * 0.5f;
    const float radius = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z);
    auto camera = cCamera::create(ProjectionType::Perspective);
    const float distance = radius / std::sin(camera->perspectiveViewAngle() / 2.0f);
    camera->setFarDistance(distance + 2.0f * radius);
    camera->setNearDistance(std::max(distance - 2.0f * radius, distance * 0.01f));
    camera->setPosition(centre + zemMath::Vector3<float>{0.0f, 0.0f, distance});
    camera->lookAt(centre, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    return camera;
}

void fillModelScene(zemGraphics::cSeparator& root) {
    auto faces = cFaceRenderOption::create();
    faces->faceCulling = FaceCulling::CW;
    faces->faceLighting = FaceLighting::Front;
    root.addNode(faces);
    auto material = cMaterial::create();
    material->setColor({0.8f, 0.45f, 0.4f});
    material->setSpecularColor({0.3f, 0.3f, 0.3f});
    material->setShininess(0.3f);
    root.addNode(material);
    root.addNode(cTriangleMeshNode::create(organ(), zemCore::cString("model")));
}

std::shared_ptr<cDXRenderer> headlitRenderer() {
    auto renderer = std::shared_ptr<cDXRenderer>(cDXRenderer::create());
    renderer->setHeadlightEnabled(true);
    return renderer;
}

// The frame without a view: the renderer straight into an offscreen target,
// waiting for each picture by mapping a staging copy of the resolved texture.
void bareFrame(benchmark::State& state) {
    cDXTextureRenderTarget target({kWidth, kHeight}, 5, kSamples, true, true);
    auto renderer = headlitRenderer();
    auto root = zemGraphics::cSeparator::create();
    fillModelScene(*root);
    const auto camera = framingCamera(*organ());
    renderBench::cPictureWait waitForPicture;
    const auto drawFrame = [&] {
        target.beginRender();
        renderer->setContext(target.context());
        renderer->setViewportSize({kWidth, kHeight});
        renderer->beginView(*camera);
        target.render(*renderer, root);
        target.endRender();
        waitForPicture(target);
    };
    // The first frame makes the GPU objects; the loop measures the frames after it.
    drawFrame();
    for (auto _ : state) drawFrame();
    state.counters["covered"] = renderBench::coveredShare(target.resultImage());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

class cModelView : public zemUI::cGraphicsView3D, public cTestNamed {
public:
    cModelView() : cGraphicsView3D(kSamples) {
        testName = "view";
        setRenderer(headlitRenderer());
        setCamera(framingCamera(*organ()));
        fillModelScene(*getSceneRoot());
    }
};

// The same frame as a view paints it on WM_PAINT: clear, render, present
// into the window's swap chain (its in-memory frame here).
void viewFrame(benchmark::State& state) {
    cRecordingPeerScope peers;
    auto root = std::make_shared<cTestContainer>("root", true);
    auto view = std::make_shared<cModelView>();
    root->insertComponent(view, 0);
    view->setBounds({0, 0, kWidth, kHeight});
    root->setDisplayable(true);
    auto& context = *view->getRenderContext();
    context.createSwapChain(reinterpret_cast<host::HWND>(0x40));
    context.setViewportSize({kWidth, kHeight});
    view->paint();
    for (auto _ : state) view->paint();
    // Share of pixels the model covers, to tell a frame that drew nothing
    // from a fast one.
    const host::sPresentedFrame& shown = host::presentedFrame(*context.swapChain.get());
    std::size_t covered = 0;
    for (std::size_t at = 0; at < shown.pixels.size(); at += 4)
        if (shown.pixels[at] != 0 || shown.pixels[at + 1] != 0 || shown.pixels[at + 2] != 0) ++covered;
    state.counters["covered"] = static_cast<double>(covered) * 4.0 / static_cast<double>(shown.pixels.size());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(bareFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(viewFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
