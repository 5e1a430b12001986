// Frames per second of one large opaque mesh drawn offscreen at 1920 x 1080
// with 4x MSAA through the Direct3D renderer (on llvmpipe here, with every
// core it finds):
//
//   lumivor_render_dx11_framerate [model.ply] [--benchmark_... flags]
//
// Without a file it draws the synthetic organ of OrganMesh.h, about 1.4
// million triangles. The scene is what a model view draws: a camera framing
// the model, the headlight, one material, back faces culled. Each frame ends
// once its resolved picture can be read (a staging copy is mapped), so a
// frame is counted only when it is really drawn.

#include "render/dx11/testing/OrganMesh.h"

#include "canvas/image/cImage.h"
#include "core/cExceptionBase.h"
#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTexture.h"
#include "render/dx11/cDXTextureRenderTarget.h"
#include "render/dx11/cNativeContext3DDX.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTriangleMeshNode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace zemGraphics;
using namespace host;

namespace {

std::shared_ptr<ulkGeometry::cTriangleMesh> gMesh;

// A camera 45 degrees high that sees the whole bounding sphere.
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

std::shared_ptr<cNode> modelScene(const std::shared_ptr<ulkGeometry::cTriangleMesh>& mesh) {
    auto root = cSeparator::create();
    root->addNode(framingCamera(*mesh));
    auto faces = cFaceRenderOption::create();
    faces->faceCulling = FaceCulling::CW;
    faces->faceLighting = FaceLighting::Front;
    root->addNode(faces);
    auto material = cMaterial::create();
    material->setColor({0.8f, 0.45f, 0.4f});
    material->setSpecularColor({0.3f, 0.3f, 0.3f});
    material->setShininess(0.3f);
    root->addNode(material);
    root->addNode(cTriangleMeshNode::create(mesh, zemCore::cString("model")));
    return root;
}

// Draws frames into one target; waits for each picture by mapping a
// staging copy of the resolved texture.
class cFrameDrawer {
public:
    explicit cFrameDrawer(const std::shared_ptr<ulkGeometry::cTriangleMesh>& mesh)
        : mTarget({1920, 1080}, 5, 4, true, false), mRoot(modelScene(mesh)) {
        mRenderer->setContext(mTarget.context());
        mRenderer->setHeadlightEnabled(true);
    }

    void drawFrame() {
        mTarget.beginRender();
        mTarget.render(*mRenderer, mRoot);
        mTarget.endRender();
        waitForPicture();
    }

    // Share of pixels that are not the clear colour, to tell a frame that
    // drew nothing from a fast one.
    double coveredShare() {
        const zemImaging::cImage& image = mTarget.resultImage();
        std::size_t covered = 0;
        for (std::size_t at = 0; at < std::size_t{image.width()} * image.height(); ++at) {
            const std::uint8_t* p = image.data() + at * 4;
            if (p[0] != 0 || p[1] != 0 || p[2] != 0) ++covered;
        }
        return static_cast<double>(covered) / (static_cast<double>(image.width()) * image.height());
    }

private:
    void waitForPicture() {
        auto& native = dynamic_cast<cNativeContext3DDX&>(*mTarget.context());
        ID3D11Texture2D* output = mTarget.outputContextTexture->texture2D.get();
        if (!mStaging) {
            D3D11_TEXTURE2D_DESC desc{};
            output->GetDesc(&desc);
            desc.Usage = D3D11_USAGE_STAGING;
            desc.BindFlags = 0;
            desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
            desc.MiscFlags = 0;
            if (native.device()->CreateTexture2D(&desc, nullptr, mStaging.put()) != S_OK)
                throw zemCore::cExceptionBase(zemCore::cString("CreateTexture2D of the staging copy failed"));
        }
        native.immediateContext()->CopyResource(mStaging.get(), output);
        D3D11_MAPPED_SUBRESOURCE mapped{};
        if (native.immediateContext()->Map(mStaging.get(), 0, D3D11_MAP_READ, 0, &mapped) != S_OK)
            throw zemCore::cExceptionBase(zemCore::cString("Map of the staging copy failed"));
        benchmark::DoNotOptimize(*static_cast<volatile const std::uint8_t*>(mapped.pData));
        native.immediateContext()->Unmap(mStaging.get(), 0);
    }

    cDXTextureRenderTarget mTarget;
    std::unique_ptr<cDXRenderer> mRenderer = cDXRenderer::create();
    std::shared_ptr<cNode> mRoot;
    cComRef<ID3D11Texture2D> mStaging;
};

void drawModelFrames(benchmark::State& state) {
    cFrameDrawer drawer(gMesh);
    // The first frame makes the GPU objects; the loop measures the frames after it.
    drawer.drawFrame();
    for (auto _ : state) drawer.drawFrame();
    const double triangles = static_cast<double>(gMesh->triangleCount());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = triangles;
    state.counters["covered"] = drawer.coveredShare();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(triangles));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    try {
        if (argc > 2) {
            std::fprintf(stderr, "usage: %s [model.ply] [--benchmark_... flags]\n", argv[0]);
            return 2;
        }
        gMesh = argc == 2 ? renderBench::readPly(argv[1]) : renderBench::makeOrganMesh(renderBench::kOrganCells);
        if (gMesh->normals().count() == 0) gMesh->computeVertexNormals();
    } catch (const zemCore::cExceptionBase& e) {
        std::fprintf(stderr, "%s\n", e.message.toStdString().c_str());
        return 1;
    }
    benchmark::RegisterBenchmark("drawModelFrames", drawModelFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
