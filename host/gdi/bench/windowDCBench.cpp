#include "host/window/headless/cHeadlessDisplay.h"
#include "host/gdi/gdi.h"
#include "host/gdi/windowDC.h"
#include "host/window/messages.h"
#include "host/window/paint.h"
#include "host/window/windows.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace host;

namespace {

// Each window fills its paint with its class brush and one rectangle.
LRESULT paintingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT)
        return defWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT paint;
    const HDC dc = beginPaint(hwnd, paint);
    fillRect(dc, RECT{2, 2, 20, 20}, static_cast<HBRUSH>(getStockObject(GRAY_BRUSH)));
    endPaint(hwnd, paint);
    return 0;
}

}  // namespace

// A full repaint of a 1920 × 1080 top-level window with 100 children in a
// 10 × 10 grid: every window erases and paints.
static void paintTopLevelWithChildren(benchmark::State& state) {
    cHeadlessDisplay display;
    // Google Benchmark runs the function more than once; a class is registered once.
    static const ATOM registered = [] {
        WNDCLASSEXW windowClass;
        windowClass.lpszClassName = u"windowDCBench";
        windowClass.lpfnWndProc = paintingProc;
        windowClass.hbrBackground = COLOR_WINDOW + 1;
        return registerClassEx(windowClass);
    }();
    if (registered == 0) {
        state.SkipWithError("the window class could not be registered");
        return;
    }
    const HWND top = createWindowEx(0, u"windowDCBench", u"", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, nullptr, 0,
                                    nullptr);
    std::vector<HWND> children;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column)
            children.push_back(createWindowEx(0, u"windowDCBench", u"", WS_CHILD | WS_VISIBLE, column * 192, row * 108,
                                              180, 100, top, 0, nullptr));
    display.runUntilIdle();
    for (auto _ : state) {
        redrawWindow(top, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        display.runUntilIdle();
    }
    state.SetItemsProcessed(state.iterations());
    destroyWindow(top);
    display.runUntilIdle();
}
BENCHMARK(paintTopLevelWithChildren)->Unit(benchmark::kMillisecond);
