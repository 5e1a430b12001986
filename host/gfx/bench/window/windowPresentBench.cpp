// One frame of a million-triangle mesh at 1920 x 1080 with 4x MSAA,
// presented through an EGL window surface on an X window of an Xvfb of the
// run's own, beside the same frame finished offscreen by reading its
// resolved picture back. The X connection is made before the first device,
// as the X11 display makes it, so both run on the X11 platform's context.

#include "host/gfx/bench/cBenchScene.h"
#include "host/gfx/dxgi.h"
#include "host/testing/XvfbServer.h"
#include "host/window/messages.h"
#include "host/window/nativeDisplay.h"
#include "host/window/windows.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace host;
using host::bench::check;
using host::bench::cScene;
using host::bench::makeGrid;

namespace {

constexpr UINT kWidth = 1920;
constexpr UINT kHeight = 1080;

// The server, the connection and a native child whose X window is shown,
// for the whole run.
struct sEnvironment {
    host::testing::cXvfbServer server;
    Display* connection = nullptr;
    Window window = 0;
    HWND child = nullptr;

    sEnvironment() {
        if (server.displayName().empty())
            throw std::runtime_error("no Xvfb: " + server.failure());
        connection = XOpenDisplay(server.displayName().c_str());
        setNativeDisplayConnection(connection);
        const int screen = DefaultScreen(connection);
        window = XCreateSimpleWindow(connection, RootWindow(connection, screen), 0, 0, kWidth, kHeight, 0, 0, 0);
        XMapWindow(connection, window);
        XSync(connection, False);
        WNDCLASSEXW windowClass;
        windowClass.lpszClassName = u"windowPresentBench";
        windowClass.lpfnWndProc = defWindowProc;
        (void)registerClassEx(windowClass);
        const HWND top = createWindowEx(0, windowClass.lpszClassName, u"", WS_POPUP, 0, 0, kWidth, kHeight, nullptr,
                                        0, nullptr);
        child = createWindowEx(0, windowClass.lpszClassName, u"", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight, top,
                               0, nullptr);
        setNativeChild(child);
        const auto visual = static_cast<std::uint32_t>(XVisualIDFromVisual(DefaultVisual(connection, screen)));
        setNativeWindowProvider([this, visual](HWND hwnd) {
            return hwnd == child ? sNativeWindow{connection, window, visual} : sNativeWindow{};
        });
    }
};

sEnvironment& environment() {
    static sEnvironment made;
    return made;
}

struct sMesh {
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
};

const sMesh& mesh() {
    static const sMesh made = [] {
        sMesh grid;
        makeGrid(708, grid.vertices, grid.indices);  // 2 x 708 x 708 = 1,002,528 triangles
        return grid;
    }();
    return made;
}

void offscreenFrame(benchmark::State& state) {
    environment();
    cScene scene(kWidth, kHeight, mesh().vertices, mesh().indices, 4);
    for (auto _ : state) {
        scene.beginFrame();
        scene.draw();
        benchmark::DoNotOptimize(scene.finishFrame());
    }
    state.SetItemsProcessed(state.iterations() * (scene.indexCount() / 3));
}
BENCHMARK(offscreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void windowFrame(benchmark::State& state) {
    auto& shown = environment();
    cScene scene(kWidth, kHeight, mesh().vertices, mesh().indices, 4);
    IDXGIFactory2* factory = nullptr;
    check(CreateDXGIFactory1(IID_IDXGIFactory2, reinterpret_cast<void**>(&factory)), "factory");
    DXGI_SWAP_CHAIN_DESC1 desc{};
    desc.Width = kWidth;
    desc.Height = kHeight;
    desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.SampleDesc = {1, 0};
    desc.BufferCount = 1;
    IDXGISwapChain1* swapChain = nullptr;
    check(factory->CreateSwapChainForHwnd(scene.device(), shown.child, &desc, nullptr, nullptr, &swapChain),
          "swap chain");
    factory->Release();
    ID3D11Texture2D* backBuffer = nullptr;
    check(swapChain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(&backBuffer)), "back buffer");
    if (!presentedFrame(*swapChain).pixels.empty())
        throw std::runtime_error("not on a window surface");
    for (auto _ : state) {
        scene.beginFrame();
        scene.draw();
        (void)scene.picture(backBuffer);
        check(swapChain->Present(0, 0), "present");
        // Shown once the server has put the picture up.
        XSync(shown.connection, False);
    }
    state.SetItemsProcessed(state.iterations() * (scene.indexCount() / 3));
    backBuffer->Release();
    swapChain->Release();
}
BENCHMARK(windowFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
