#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

namespace {

enum class WindowKind { MessageOnly, Full };

// A loop thread with one window that counts the WM_USER messages it gets:
// a message-only window, or a shown child of a framed top-level window among
// siblings, so that the window layer's bookkeeping (z-order, paint search,
// the tree) is in the path.
class cWindowLoop {
public:
    explicit cWindowLoop(WindowKind kind) {
        static std::atomic<int> classCount{0};
        const std::string name = "windowsBench" + std::to_string(++classCount);
        const std::u16string className(name.begin(), name.end());
        host::WNDCLASSEXW windowClass;
        windowClass.lpszClassName = className;
        windowClass.lpfnWndProc = [this](host::HWND hwnd, host::UINT message, host::WPARAM wParam, host::LPARAM lParam) {
            if (message == host::WM_USER) {
                handled.fetch_add(1, std::memory_order_release);
                return host::LRESULT{1};
            }
            return host::defWindowProc(hwnd, message, wParam, lParam);
        };
        (void)host::registerClassEx(windowClass);
        std::promise<void> started;
        auto ready = started.get_future();
        mThread = std::thread([&, kind] {
            if (kind == WindowKind::MessageOnly) {
                window = host::createWindowEx(0, className, u"", 0, 0, 0, 0, 0, host::HWND_MESSAGE, 0, nullptr);
            } else {
                const host::HWND top = host::createWindowEx(0, className, u"", host::WS_OVERLAPPEDWINDOW | host::WS_VISIBLE,
                                                            0, 0, 800, 600, nullptr, 0, nullptr);
                for (int i = 0; i < 20; ++i)
                    window = host::createWindowEx(0, className, u"", host::WS_CHILD | host::WS_VISIBLE, i * 30, 0, 30,
                                                  30, top, i, nullptr);
            }
            id = host::currentThreadId();
            started.set_value();
            host::MSG msg;
            while (host::getMessage(msg))
                host::dispatchMessage(msg);
        });
        ready.wait();
    }
    ~cWindowLoop() {
        host::postThreadMessage(id, host::WM_QUIT, 0, 0);
        mThread.join();
    }

    std::atomic<long> handled{0};
    host::HWND window = nullptr;
    host::ThreadId id = 0;

private:
    std::thread mThread;
};

// From postMessage on this thread to the window procedure having run on the
// loop thread.
void postRoundTrip(benchmark::State& state) {
    cWindowLoop loop(static_cast<WindowKind>(state.range(0)));
    long expected = 0;
    for (auto _ : state) {
        host::postMessage(loop.window, host::WM_USER, 0, 0);
        ++expected;
        while (loop.handled.load(std::memory_order_acquire) != expected)
            std::this_thread::yield();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(postRoundTrip)->ArgName("full")->Arg(0)->Arg(1)->UseRealTime();

// sendMessage to the loop thread's window, returning with its result.
void sendRoundTrip(benchmark::State& state) {
    cWindowLoop loop(static_cast<WindowKind>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(host::sendMessage(loop.window, host::WM_USER, 0, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(sendRoundTrip)->ArgName("full")->Arg(0)->Arg(1)->UseRealTime();

}  // namespace
