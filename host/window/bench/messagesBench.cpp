#include "host/window/messages.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

namespace {

// A thread running a message loop with one window whose procedure counts the
// WM_USER messages it receives.
class cLoopThread {
public:
    cLoopThread() {
        static std::atomic<int> classCount{0};
        const std::string name = "messagesBench" + std::to_string(++classCount);
        const std::u16string className(name.begin(), name.end());
        (void)host::registerClass(className, [this](host::HWND, host::UINT message, host::WPARAM, host::LPARAM) {
            if (message == host::WM_USER)
                handled.fetch_add(1, std::memory_order_release);
            return host::LRESULT{1};
        });
        std::promise<void> started;
        auto ready = started.get_future();
        mThread = std::thread([&] {
            window = host::createWindow(className, u"", host::HWND_MESSAGE);
            id = host::currentThreadId();
            started.set_value();
            host::MSG msg;
            while (host::getMessage(msg))
                host::dispatchMessage(msg);
        });
        ready.wait();
    }
    ~cLoopThread() {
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
void postToRunAcrossThreads(benchmark::State& state) {
    cLoopThread loop;
    long expected = 0;
    for (auto _ : state) {
        host::postMessage(loop.window, host::WM_USER, 0, 0);
        ++expected;
        while (loop.handled.load(std::memory_order_acquire) != expected)
            std::this_thread::yield();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(postToRunAcrossThreads)->UseRealTime();

// sendMessage to a window of the loop thread, returning with its result.
void sendRoundTripAcrossThreads(benchmark::State& state) {
    cLoopThread loop;
    for (auto _ : state)
        benchmark::DoNotOptimize(host::sendMessage(loop.window, host::WM_USER, 0, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(sendRoundTripAcrossThreads)->UseRealTime();

}  // namespace
