#include "system/cThreadedProgress.h"

#include "core/threads/MainThread.h"
#include "core/text/cString.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>

namespace zemUI {

using zemCore::cString;

// What the source's listeners reach. They run on the source's thread, so the
// progress they post to is detached under the lock before it goes.
struct cThreadedProgress::sRelay {
    std::mutex lock;
    cThreadedProgress* target;

    void post(std::function<void(cThreadedProgress&)> change) {
        if (zemCore::isMainThread()) {
            // Repeated at once and without the lock: the target goes only on
            // this thread, and the listeners of the change may change the
            // source again.
            cThreadedProgress* progress = nullptr;
            {
                std::lock_guard held(lock);
                progress = target;
            }
            if (progress != nullptr)
                change(*progress);
            return;
        }
        std::lock_guard held(lock);
        if (target == nullptr)
            return;
        // Runs on the main thread, where the target is destroyed: a target
        // that exists when the call runs is the one that posted it, since its
        // boundary drops its calls when it goes.
        cThreadedProgress* const progress = target;
        progress->mBoundary.post([progress, change = std::move(change)] { change(*progress); });
    }
};

cThreadedProgress::cThreadedProgress(std::shared_ptr<zemCore::cProgress> source)
    : mSource(std::move(source)), mRelay(std::make_shared<sRelay>()) {
    mRelay->target = this;
    const auto identifier = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(mRelay.get()));
    std::shared_ptr<sRelay> relay = mRelay;
    mSource->progressEvent.addListener(identifier, [relay](float value) {
        relay->post([value](cThreadedProgress& progress) { progress.setProgress(value); });
    });
    mSource->textEvent.addListener(identifier, [relay](const cString& text) {
        relay->post([text = cString(text)](cThreadedProgress& progress) { progress.setText(text); });
    });
    mSource->runningEvent.addListener(identifier, [relay](bool running) {
        relay->post([running](cThreadedProgress& progress) { progress.setRunning(running); });
    });
    mSource->cancellableEvent.addListener(identifier, [relay](bool cancellable) {
        relay->post([cancellable](cThreadedProgress& progress) { progress.setCancellable(cancellable); });
    });
    mSource->cancelledEvent.addListener(identifier, [relay](bool cancelled) {
        relay->post([cancelled](cThreadedProgress& progress) { progress.repeatCancelled(cancelled); });
    });
}

cThreadedProgress::~cThreadedProgress() {
    std::lock_guard held(mRelay->lock);
    mRelay->target = nullptr;
}

void cThreadedProgress::repeatCancelled(bool cancelled) {
    if (cancelled == mCancelled)
        return;
    mCancelled = cancelled;
    cancelledEvent.fire(mCancelled);
}

}  // namespace zemUI
