// The 3D scene's frame of scenes/bench (the full sample dataset at 1920 x
// 1080 with 4x MSAA) presented through an EGL window surface on an X window
// of an Xvfb of the run's own, as a 3D view shows it, beside the same frame
// finished offscreen (sceneFrame, linked in from c3DSceneBench.cpp) in the
// same run. The X connection is made before the first device, as the X11
// display makes it, so every frame runs on the X11 platform's context.

#include "scenes/bench/SampleScene.h"

#include "render/cOnscreenContext3D.h"
#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cNativeOnscreenContext3DDX.h"
#include "render/dx11/testing/ModelFrames.h"
#include "host/gfx/dxgi.h"
#include "host/testing/XvfbServer.h"
#include "host/window/messages.h"
#include "host/window/nativeDisplay.h"
#include "host/window/windows.h"
#include "host/window/x11/testing/cX11BareWindow.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using zemVolumeAppBench::benchInputs;
using zemVolumeAppBench::cSampleScene;
using zemVolumeAppBench::sBenchInputs;

constexpr int kWidth = renderBench::cModelFrames::Width;
constexpr int kHeight = renderBench::cModelFrames::Height;

// The server, its window and a native child that stands for it, for the
// whole run.
struct sShownChild {
    host::testing::cXvfbServer server;
    std::unique_ptr<host::testing::cX11BareWindow> window;
    host::HWND child = nullptr;
};
sShownChild* shown = nullptr;

bool showChild(sShownChild& made) {
    if (made.server.displayName().empty()) {
        std::fprintf(stderr, "no Xvfb: %s\n", made.server.failure().c_str());
        return false;
    }
    made.window = std::make_unique<host::testing::cX11BareWindow>(made.server.displayName(), kWidth, kHeight);
    if (!made.window->isOpen())
        return false;
    host::WNDCLASSEXW windowClass;
    windowClass.lpszClassName = u"c3DSceneWindowBench";
    windowClass.lpfnWndProc = host::defWindowProc;
    (void)host::registerClassEx(windowClass);
    const host::HWND top = host::createWindowEx(0, windowClass.lpszClassName, u"", host::WS_POPUP, 0, 0, kWidth,
                                                kHeight, nullptr, 0, nullptr);
    made.child = host::createWindowEx(0, windowClass.lpszClassName, u"", host::WS_CHILD | host::WS_VISIBLE, 0, 0,
                                      kWidth, kHeight, top, 0, nullptr);
    host::setNativeChild(made.child);
    const host::sNativeWindow native = made.window->nativeWindow();
    host::setNativeWindowProvider([&made, native](host::HWND hwnd) {
        return hwnd == made.child ? native : host::sNativeWindow{};
    });
    return true;
}

void windowSceneFrame(benchmark::State& state) {
    sBenchInputs& inputs = benchInputs();
    cSampleScene scene(inputs, {kWidth, kHeight});
    auto context = zemGraphics::cNativeOnscreenContext3DDX::makeOnscreenContext(4, nullptr);
    context->createSwapChain(shown->child);
    context->setViewportSize({kWidth, kHeight});
    context->setViewport();
    context->setEye(zemGraphics::cOnscreenContext3D::BothEyes);
    auto renderer = zemGraphics::cDXRenderer::create();
    renderer->setContext(context);
    renderer->setHeadlightEnabled(true);
    const auto frame = [&] {
        scene.prepareFrame();
        context->clear(1.0f);
        renderer->setViewportSize({kWidth, kHeight});
        renderer->render(scene.root());
        context->present();
        // Shown once the server has put the picture up.
        shown->window->sync();
    };
    // The first frames upload the meshes and draw the skin once nearly clear.
    frame();
    frame();
    if (!host::presentedFrame(*context->swapChain.get()).pixels.empty()) {
        state.SkipWithError("not on a window surface");
        return;
    }
    for (auto _ : state) frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(inputs.merged->triangleCount());
}
BENCHMARK(windowSceneFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    sShownChild made;
    if (!showChild(made))
        return 1;
    shown = &made;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
