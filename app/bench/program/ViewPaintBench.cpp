// One paint of the dissection area's 3D view (cModelSceneView) with the full
// sample dataset (every model shown, the skin opaque, the three planes
// outlined) at 1280 x 800, as the program paints it on X11: rendered and
// presented through the EGL window surface of a shown X window of the run's
// Xvfb (viewPaintX11), beside the same view painted into an offscreen swap
// chain and read back (viewPaintOffscreen), in the same process on the same
// X11 platform context.

#include "app/bench/program/ViewPaint.h"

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
#include "render/dx11/cNativeOnscreenContext3DDX.h"
#include "render/dx11/testing/ModelFrames.h"
#include "scene/nodes/cStereoscopicCamera.h"
#include "ui/testing/RecordingPeers.h"
#include "system/cUtilityApplication.h"
#include "core/cApplication.h"
#include "core/math/Color4.h"
#include "host/gfx/dxgi.h"
#include "host/window/messages.h"
#include "host/window/nativeDisplay.h"
#include "host/window/windows.h"
#include "host/window/x11/testing/cX11BareWindow.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// The server's window that the view presents into, and its connection.
std::unique_ptr<host::testing::cX11BareWindow> bareWindow;

class cBenchApplication : public zemCore::cApplication, public zemUtilities::cUtilityApplication {
public:
    std::int32_t exitStatus() const override { return 0; }
};

// The native child that stands for the server's window while one
// benchmark runs.
class cShownWindow {
public:
    cShownWindow() {
        host::WNDCLASSEXW windowClass;
        windowClass.lpszClassName = u"ViewPaintBench";
        windowClass.lpfnWndProc = host::defWindowProc;
        (void)host::registerClassEx(windowClass);
        mTop = host::createWindowEx(0, windowClass.lpszClassName, u"", host::WS_POPUP, 0, 0, kWidth, kHeight, nullptr,
                                    0, nullptr);
        child = host::createWindowEx(0, windowClass.lpszClassName, u"", host::WS_CHILD | host::WS_VISIBLE, 0, 0,
                                     kWidth, kHeight, mTop, 0, nullptr);
        host::setNativeChild(child);
        const host::HWND shown = child;
        const host::sNativeWindow native = bareWindow->nativeWindow();
        host::setNativeWindowProvider([shown, native](host::HWND hwnd) {
            return hwnd == shown ? native : host::sNativeWindow{};
        });
    }
    ~cShownWindow() {
        host::setNativeWindowProvider(nullptr);
        host::destroyWindow(mTop);
    }
    cShownWindow(const cShownWindow&) = delete;
    cShownWindow& operator=(const cShownWindow&) = delete;

    host::HWND child = nullptr;

private:
    host::HWND mTop = nullptr;
};

void viewPaint(benchmark::State& state, bool onWindow) {
    static const bool applicationMade = [] {
        zemCore::cApplication::setFactory([] { return std::make_unique<cBenchApplication>(); });
        return zemCore::cApplication::instance() != nullptr;
    }();
    benchmark::DoNotOptimize(applicationMade);

    LumivorTest::cScopedPropertyStore scoped;
    Lumivor::cPropertyStore& store = scoped.store();
    const auto dataset = LumivorTest::startFullSampleScene(store);
    {
        cShownWindow shown;
        zemUITest::cRecordingPeerScope peers;
        const auto root = std::make_shared<zemUITest::cTestContainer>("root", true);
        const auto view = LumivorTest::showFullSampleView(
            *root, dataset, kWidth, kHeight, onWindow ? shown.child : reinterpret_cast<host::HWND>(root.get()));
        auto& context = *view->getRenderContext();

        const auto paint = [&] {
            view->paint();
            if (onWindow)
                // Shown once the server has put the picture up.
                bareWindow->sync();
            else
                benchmark::DoNotOptimize(host::presentedFrame(*context.swapChain.get()).pixels.data());
        };
        // The first paint draws nothing; the next ones upload the meshes.
        paint();
        paint();
        paint();
        if (onWindow == !host::presentedFrame(*context.swapChain.get()).pixels.empty()) {
            state.SkipWithError(onWindow ? "not on a window surface" : "not offscreen");
        } else {
            for (auto _ : state) paint();
            state.counters["fps"] =
                benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        }
        root->setDisplayable(false);
    }
    LumivorTest::endFullSampleScene(store);
}

void viewPaintX11(benchmark::State& state) { viewPaint(state, true); }
void viewPaintOffscreen(benchmark::State& state) { viewPaint(state, false); }
BENCHMARK(viewPaintX11)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(viewPaintOffscreen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

namespace LumivorBench {

bool openViewPaintDisplay(const std::string& name) {
    bareWindow = std::make_unique<host::testing::cX11BareWindow>(name, kWidth, kHeight);
    return bareWindow->isOpen();
}

void closeViewPaintDisplay() { bareWindow.reset(); }

}  // namespace LumivorBench
