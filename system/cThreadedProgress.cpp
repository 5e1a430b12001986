#include "system/cThreadedProgress.h"

#include "system/cConcreteProgress.h"

#include "core/text/cString.h"
#include "core/threads/MainThread.h"
#include "host/time/clock.h"
#include "host/window/messages.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

namespace zemUI {

using zemCore::cString;

namespace {

// Measured on the message clock, like the timers: a clock moved by hand wakes
// the wait through its watch and ends the pause when it reaches the deadline.
void threadedProgressPause(std::chrono::milliseconds length) {
    struct sWake {
        std::mutex lock;
        std::condition_variable moved;
    };
    const auto clock = host::messageClock();
    const auto deadline = clock->now() + length;
    const auto wake = std::make_shared<sWake>();
    const auto watch = clock->watchMoves([wake] {
        std::lock_guard held(wake->lock);
        wake->moved.notify_all();
    });
    std::unique_lock held(wake->lock);
    for (auto left = deadline - clock->now(); left > host::cClock::Duration::zero(); left = deadline - clock->now())
        wake->moved.wait_until(held, std::chrono::steady_clock::now() + left);
}

}  // namespace

// What the source's listeners reach. They run on the source's thread, so the
// progress they copy into is detached under the lock before it goes.
struct cThreadedProgress::sRelay {
    std::mutex lock;
    cThreadedProgress* target = nullptr;
    // Whether the last copy had reached 1: a source that reports 1 again, or
    // a new text once finished, is not finished anew. Guarded by lock.
    bool finished = false;
    std::atomic<int> completionDelay{0};

    void sync(const zemCore::cProgress& source) {
        if (zemCore::isMainThread()) {
            // Copied at once and without the lock: the target goes only on
            // this thread, and the listeners of the copy may change the
            // source again.
            cThreadedProgress* progress = nullptr;
            {
                std::lock_guard held(lock);
                progress = target;
                finished = source.progress() >= 1.0f;
            }
            if (progress != nullptr) progress->copyFrom(source);
            return;
        }
        auto snapshot = std::make_shared<zemUtilities::cConcreteProgress>(cString(), source.weight());
        snapshot->copyFrom(source);
        bool finishing = false;
        {
            std::lock_guard held(lock);
            if (target == nullptr) return;
            finishing = snapshot->progress() >= 1.0f && !finished;
            finished = snapshot->progress() >= 1.0f;
            // Runs on the main thread, where the target is destroyed: a
            // target that exists when the call runs is the one that posted
            // it, since its boundary drops its calls when it goes.
            cThreadedProgress* const progress = target;
            progress->mBoundary.post([progress, snapshot] { progress->copyFrom(*snapshot); });
        }
        const int delay = completionDelay.load(std::memory_order_relaxed);
        if (finishing && delay > 0) threadedProgressPause(std::chrono::milliseconds(delay));
    }
};

cThreadedProgress::cThreadedProgress() : mRelay(std::make_shared<sRelay>()) { mRelay->target = this; }

cThreadedProgress::cThreadedProgress(std::shared_ptr<zemCore::cProgress> source) : cThreadedProgress() {
    setSource(std::move(source));
}

cThreadedProgress::~cThreadedProgress() {
    std::lock_guard held(mRelay->lock);
    mRelay->target = nullptr;
}

void cThreadedProgress::setSource(std::shared_ptr<zemCore::cProgress> source) {
    const auto identifier = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(mRelay.get()));
    if (mSource) {
        mSource->progressEvent.removeListener(identifier);
        mSource->textEvent.removeListener(identifier);
        mSource->runningEvent.removeListener(identifier);
        mSource->cancellableEvent.removeListener(identifier);
        mSource->cancelledEvent.removeListener(identifier);
    }
    mSource = std::move(source);
    if (!mSource) return;
    // The source is alive while it fires, so its listeners may hold it bare.
    std::shared_ptr<sRelay> relay = mRelay;
    zemCore::cProgress* const firing = mSource.get();
    mSource->progressEvent.addListener(identifier, [relay, firing](float) { relay->sync(*firing); });
    mSource->textEvent.addListener(identifier, [relay, firing](const cString&) { relay->sync(*firing); });
    mSource->runningEvent.addListener(identifier, [relay, firing](bool) { relay->sync(*firing); });
    mSource->cancellableEvent.addListener(identifier, [relay, firing](bool) { relay->sync(*firing); });
    mSource->cancelledEvent.addListener(identifier, [relay, firing](bool) { relay->sync(*firing); });
    sync();
}

void cThreadedProgress::setCompletionDelay(int milliseconds) {
    mRelay->completionDelay.store(milliseconds, std::memory_order_relaxed);
}

int cThreadedProgress::completionDelay() const { return mRelay->completionDelay.load(std::memory_order_relaxed); }

void cThreadedProgress::sync() {
    if (mSource) mRelay->sync(*mSource);
}

void cThreadedProgress::cancel() {
    if (mSource) mSource->cancel();
}

std::int32_t cThreadedProgress::weight() const { return mSource ? mSource->weight() : 0; }

}  // namespace zemUI
