#include "core/cThreadBoundary.h"

#include "core/MainThread.h"
#include "core/cApplication.h"
#include "core/cNativeApplication.h"

#include "platform/host/messages.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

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
