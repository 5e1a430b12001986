// One frame of the dissection area's 3D view with the full sample dataset
// (all models shown, the skin opaque, the three planes outlined, the
// render statistics written over it) at 1920 x 1080 with 4x MSAA, painted
// into the headless display's swap chain and read back; beside it, in the
// same run, scenes/bench/c3DSceneBench's sceneFrame of the same models from
// the same framing camera (drawn into an offscreen target and read back).

#include "app/views/cApplicationSceneServices.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cPlaneManager.h"
#include "app/views/testing/FullSampleView.h"

#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"
#include "app/core/testing/cQuietApplicationInterface.h"
#include "app/core/testing/cScopedPropertyStore.h"

#include "scenes/cKVR3DScene.h"
#include "scenes/cPlane.h"
#include "scenes/cSceneServices.h"
#include "volume/cApplicationInterface.h"
#include "volume/cLumivorDataset.h"
#include "render/dx11/cNativeOnscreenContext3DDX.h"
#include "render/dx11/testing/ModelFrames.h"
#include "scene/nodes/cStereoscopicCamera.h"
#include "geometry/cTriangleMesh.h"
#include "canvas/cFont.h"
#include "ui/testing/RecordingPeers.h"
#include "system/cUtilityApplication.h"
#include "core/cApplication.h"
#include "core/math/Color4.h"
#include "host/gfx/dxgi.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class cBenchApplication : public zemCore::cApplication, public zemUtilities::cUtilityApplication {
public:
    std::int32_t exitStatus() const override { return 0; }
};

void modelSceneViewFrame(benchmark::State& state) {
    constexpr int width = renderBench::cModelFrames::Width, height = renderBench::cModelFrames::Height;

    // The statistics text, as the option turns it on.
    static const bool applicationMade = [] {
        zemCore::cApplication::setFactory([] { return std::make_unique<cBenchApplication>(); });
        dynamic_cast<cBenchApplication&>(*zemCore::cApplication::instance())
            .parseOptions({zemCore::cString("lumivor"), zemCore::cString("-debug-output"),
                           zemCore::cString("performance")},
                          1, true);
        return true;
    }();
    benchmark::DoNotOptimize(applicationMade);

    LumivorTest::cScopedPropertyStore scoped;
    Lumivor::cPropertyStore& store = scoped.store();
    const auto dataset = LumivorTest::startFullSampleScene(store);

    {
        zemUITest::cRecordingPeerScope peers;
        const auto root = std::make_shared<zemUITest::cTestContainer>("root", true);
        const auto view =
            LumivorTest::showFullSampleView(*root, dataset, width, height, reinterpret_cast<host::HWND>(root.get()));
        auto& context = *view->getRenderContext();

        const auto frame = [&] {
            view->paint();
            benchmark::DoNotOptimize(host::presentedFrame(*context.swapChain.get()).pixels.data());
        };
        // The first frame draws nothing; the next ones upload the meshes.
        frame();
        frame();
        frame();
        for (auto _ : state) frame();
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["triangles"] = static_cast<double>(view->getRenderer()->stageTriangleCount(0));
        root->setDisplayable(false);
    }
    LumivorTest::endFullSampleScene(store);
}

}  // namespace

BENCHMARK(modelSceneViewFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
