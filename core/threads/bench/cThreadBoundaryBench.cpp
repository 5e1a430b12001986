#include "core/threads/cThreadBoundary.h"

#include "core/threads/MainThread.h"
#include "core/cApplication.h"
#include "core/cNativeApplication.h"

#include "host/window/messages.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class cBenchApplication : public zemCore::cApplication {
public:
    std::int32_t exitStatus() const override { return 0; }
};

// The process entry's start-up, done once on the main thread, which runs the
// benchmarks.
zemCore::cNativeApplication& startApplication() {
    static zemCore::cNativeApplication* native = [] {
        zemCore::recordMainThread();
        zemCore::cNativeApplicationBase::setFactory(
            [] { return std::make_unique<zemCore::cNativeApplication>(std::vector<zemCore::cString>{}); });
        zemCore::cApplication::setFactory([] { return std::make_unique<cBenchApplication>(); });
        auto* made = static_cast<zemCore::cNativeApplication*>(zemCore::cNativeApplicationBase::getInstance());
        zemCore::cApplication::instance();
        return made;
    }();
    return *native;
}

// Runs the main thread's messages as the main loop does until `done`. It
// polls rather than sleeps: a worker's send returns without a message that
// would wake a sleeping loop, and a sleep would be measured as latency.
void pumpUntil(zemCore::cNativeApplication& native, const std::atomic<bool>& done) {
    host::MSG message;
    while (!done.load(std::memory_order_acquire)) {
        if (host::peekMessage(message, host::PM_REMOVE))
            native.handleMessage(message);
        else
            std::this_thread::yield();
    }
}

// A worker that does one job per request of the main thread.
class cRequestedWorker {
public:
    explicit cRequestedWorker(std::function<void()> job)
        : mThread([this, job = std::move(job)] {
              for (;;) {
                  {
                      std::unique_lock held(mLock);
                      mWake.wait(held, [&] { return mRequests > 0 || mQuit; });
                      if (mQuit)
                          return;
                      --mRequests;
                  }
                  job();
              }
          }) {}

    ~cRequestedWorker() {
        {
            std::lock_guard held(mLock);
            mQuit = true;
        }
        mWake.notify_one();
        mThread.join();
    }

    void request() {
        {
            std::lock_guard held(mLock);
            ++mRequests;
        }
        mWake.notify_one();
    }

private:
    std::mutex mLock;
    std::condition_variable mWake;
    int mRequests = 0;
    bool mQuit = false;
    std::thread mThread;  // last: starts once the rest exists
};

// From a worker's post to the call running in the main loop.
void postToRun(benchmark::State& state) {
    auto& native = startApplication();
    zemCore::cThreadBoundary boundary;
    std::atomic<bool> ran = false;
    cRequestedWorker worker([&] { boundary.post([&] { ran.store(true, std::memory_order_release); }); });
    for (auto _ : state) {
        ran = false;
        worker.request();
        pumpUntil(native, ran);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(postToRun)->UseRealTime();

// Boundaries that have each carried one call, so that their listeners are
// registered with the application.
std::vector<std::unique_ptr<zemCore::cThreadBoundary>> makeUsedBoundaries(zemCore::cNativeApplication& native,
                                                                          std::int64_t count) {
    std::vector<std::unique_ptr<zemCore::cThreadBoundary>> boundaries;
    for (std::int64_t i = 0; i < count; ++i)
        boundaries.push_back(std::make_unique<zemCore::cThreadBoundary>());
    std::atomic<std::int64_t> ran = 0;
    std::atomic<bool> allRan = count == 0;
    std::thread poster([&] {
        for (auto& boundary : boundaries)
            boundary->post([&] {
                if (++ran == count)
                    allRan.store(true, std::memory_order_release);
            });
    });
    pumpUntil(native, allRan);
    poster.join();
    return boundaries;
}

// A message window of the main thread's own, reached by a bare host message.
class cPeerWindow {
public:
    cPeerWindow() {
        static const bool registered =
            host::registerClass(u"cThreadBoundaryBenchPeer", [](host::HWND, host::UINT message, host::WPARAM wParam,
                                                                host::LPARAM) {
                if (message == host::WM_USER)
                    reinterpret_cast<std::atomic<bool>*>(wParam)->store(true, std::memory_order_release);
                return host::LRESULT{0};
            });
        benchmark::DoNotOptimize(registered);
        mWindow = host::createWindow(u"cThreadBoundaryBenchPeer", u"", host::HWND_MESSAGE);
    }
    ~cPeerWindow() { host::destroyWindow(mWindow); }
    cPeerWindow(const cPeerWindow&) = delete;
    cPeerWindow& operator=(const cPeerWindow&) = delete;

    void post(std::atomic<bool>& ran) const {
        host::postMessage(mWindow, host::WM_USER, reinterpret_cast<host::WPARAM>(&ran), 0);
    }

private:
    host::HWND mWindow = nullptr;
};

// A worker's post through one boundary while n others have registered
// listeners, beside the same worker's bare host message to a window of the
// main thread, in the same iteration. The time shown is the boundary's;
// "peer_us" is the host message's time per iteration and "ratio" the quotient
// of the two, which must not grow with n.
void postToRunAmongBoundaries(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto& native = startApplication();
    const auto others = makeUsedBoundaries(native, state.range(0));
    zemCore::cThreadBoundary boundary;
    const cPeerWindow peerWindow;
    std::atomic<bool> ran = false;
    cRequestedWorker worker([&] { boundary.post([&] { ran.store(true, std::memory_order_release); }); });
    cRequestedWorker peerWorker([&] { peerWindow.post(ran); });
    Clock::duration own{}, peer{};
    for (auto _ : state) {
        const auto start = Clock::now();
        ran = false;
        worker.request();
        pumpUntil(native, ran);
        const auto middle = Clock::now();
        ran = false;
        peerWorker.request();
        pumpUntil(native, ran);
        const auto end = Clock::now();
        own += middle - start;
        peer += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    state.counters["peer_us"] = benchmark::Counter(std::chrono::duration<double, std::micro>(peer).count(),
                                                   benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = std::chrono::duration<double>(own) / std::chrono::duration<double>(peer);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(postToRunAmongBoundaries)->ArgName("others")->Arg(0)->Arg(100)->Arg(10000)->UseManualTime();

// Destroying n boundaries whose listeners are registered, as a closing
// window's views do: the time per boundary must not grow with n.
void destroyBoundaries(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto& native = startApplication();
    for (auto _ : state) {
        auto boundaries = makeUsedBoundaries(native, state.range(0));
        const auto start = Clock::now();
        boundaries.clear();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(destroyBoundaries)->ArgName("n")->Arg(1000)->Arg(4000)->Arg(16000)->UseManualTime()->Complexity();

// A worker's send: to the main loop and back to the waiting worker.
void sendRoundTrip(benchmark::State& state) {
    auto& native = startApplication();
    zemCore::cThreadBoundary boundary;
    std::atomic<bool> returned = false;
    cRequestedWorker worker([&] {
        boundary.send([] {});
        returned.store(true, std::memory_order_release);
    });
    for (auto _ : state) {
        returned = false;
        worker.request();
        pumpUntil(native, returned);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(sendRoundTrip)->UseRealTime();

// The same call from the main thread, which runs it at once.
void postOnMainThread(benchmark::State& state) {
    startApplication();
    zemCore::cThreadBoundary boundary;
    int runs = 0;
    for (auto _ : state)
        boundary.post([&] { ++runs; });
    benchmark::DoNotOptimize(runs);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(postOnMainThread);

}  // namespace
