#include "net/cDownloadManager.h"

#include "net/detail/cFileTransfer.h"

#include "core/threads/cRunnable.h"
#include "core/threads/cThread.h"
#include "host/http/http.h"
#include "system/cThreadPool.h"

#include <algorithm>
#include <cstdint>

namespace zemNetworking {
namespace {

bool isRunningState(DownloadState state) {
    return state == DownloadState::Started || state == DownloadState::Transferring;
}

// The manager whose run the calling thread works for (starting it, a
// transfer, its end), whose listeners run there too: stop cannot wait
// there for the run, which goes on only once they return.
thread_local const cDownloadManager* tRunOf = nullptr;

class cInsideRun {
public:
    explicit cInsideRun(const cDownloadManager* manager) : mPrevious(tRunOf) { tRunOf = manager; }
    ~cInsideRun() { tRunOf = mPrevious; }
    cInsideRun(const cInsideRun&) = delete;
    cInsideRun& operator=(const cInsideRun&) = delete;

private:
    const cDownloadManager* mPrevious;
};

}  // namespace

cDownloadManager::cDownloadManager(std::int32_t maximumConcurrentTransfers)
    : mMaximumConcurrentTransfers(std::max<std::int32_t>(1, maximumConcurrentTransfers)) {}

cDownloadManager::~cDownloadManager() {
    stop();
}

void cDownloadManager::add(std::shared_ptr<cDownloadableFile> request) {
    if (!request)
        return;
    std::lock_guard lock(mLock);
    mRequests.push_back(std::move(request));
}

void cDownloadManager::addRequests(const std::vector<std::shared_ptr<cDownloadableFile>>& requests) {
    for (const auto& request : requests)
        add(request);
}

std::vector<std::shared_ptr<cDownloadableFile>> cDownloadManager::getRequests() const {
    std::lock_guard lock(mLock);
    return mRequests;
}

bool cDownloadManager::isRunning() const {
    return isRunningState(mState.load());
}

bool cDownloadManager::start(bool synchronous) {
    if (!host::initializeTransfers())
        return false;
    const cInsideRun inside(this);
    std::unique_ptr<zemUtilities::cThreadPool> previous;
    std::vector<std::shared_ptr<cDownloadableFile>> run;
    bool wasCancelled = false;
    {
        std::lock_guard lock(mLock);
        if (isRunning())
            return false;
        mRun.clear();
        for (const auto& request : mRequests)
            if (request->getState() != DownloadState::Completed)
                mRun.push_back(request);
        run = mRun;
        // All reset before the run shows as started: from then on a cancel
        // or stop from another thread must hold.
        mError.store(DownloadError::NoError);
        mRunCancelled.store(false);
        for (const auto& request : run)
            request->prepareRun();
        wasCancelled = mCancelled;
        mCancelled = false;
        mState.store(DownloadState::Started);
        previous = std::move(mPool);
    }
    // The last run's pool has finished; its control thread only needs joining.
    endPool(std::move(previous));

    if (wasCancelled)
        cancelledEvent.fire(false);
    setProgress(0.0f);
    setCancellable(true);
    setRunning(true);

    if (synchronous) {
        for (const auto& request : run)
            runRequest(*request);
        finishRun();
        return true;
    }

    const auto workers = std::min<std::size_t>(static_cast<std::size_t>(mMaximumConcurrentTransfers),
                                               std::max<std::size_t>(run.size(), 1));
    auto pool = std::make_unique<zemUtilities::cThreadPool>(workers, false, false, zemCore::cString(u"DownloadManager"));
    pool->finishedEvent.addListener(reinterpret_cast<std::uintptr_t>(this), [this](bool finished) {
        if (finished)
            finishRun();
    });
    for (const auto& request : run) {
        auto job = std::make_shared<zemCore::cConcreteRunnable>([this, request](std::shared_ptr<zemCore::cRunnable> self) {
            runRequest(*request);
            self->setExitStatus(1);
        });
        // The pool cancels the job when the run is stopped.
        job->cancelledEvent.addHandler([request](bool cancelled) {
            if (cancelled)
                request->cancel();
        });
        pool->addJob(std::move(job));
    }
    std::lock_guard lock(mLock);
    mPool = std::move(pool);
    mPool->start();
    return true;
}

void cDownloadManager::runRequest(cDownloadableFile& request) {
    const cInsideRun inside(this);
    if (mRunCancelled.load()) {
        request.setOutcome(DownloadState::Cancelled, DownloadError::NoError);
        return;
    }
    DownloadState started = DownloadState::Started;
    mState.compare_exchange_strong(started, DownloadState::Transferring);
    detail::cFileTransfer::run(request, {mResume, mStallTimeout}, [this] { updateProgress(); });
    if (request.getState() == DownloadState::Failed) {
        DownloadError none = DownloadError::NoError;
        mError.compare_exchange_strong(none, request.getError());
    }
}

void cDownloadManager::updateProgress() {
    double done = 0.0;
    double total = 0.0;
    double unweighted = 0.0;
    std::size_t count = 0;
    {
        std::lock_guard lock(mLock);
        count = mRun.size();
        for (const auto& request : mRun) {
            const double weight = request->weight();
            total += weight;
            done += weight * request->progress();
            unweighted += request->progress();
        }
    }
    // Requests all under 1000 bytes weigh nothing; then each counts alike.
    const double fraction = total > 0.0 ? done / total : count > 0 ? unweighted / static_cast<double>(count) : 0.0;
    std::lock_guard lock(mProgressLock);
    setProgress(static_cast<float>(fraction));
}

void cDownloadManager::finishRun() {
    const cInsideRun inside(this);
    std::vector<std::shared_ptr<cDownloadableFile>> run;
    {
        std::lock_guard lock(mLock);
        run = mRun;
    }
    bool failed = false;
    bool cancelled = mRunCancelled.load();
    for (const auto& request : run) {
        if (request->getState() == DownloadState::NotStarted)
            request->setOutcome(DownloadState::Cancelled, DownloadError::NoError);
        failed = failed || request->getState() == DownloadState::Failed;
        cancelled = cancelled || request->getState() == DownloadState::Cancelled;
    }
    {
        std::lock_guard lock(mProgressLock);
        setCancellable(false);
    }
    {
        std::lock_guard lock(mLock);
        mState.store(cancelled ? DownloadState::Cancelled : failed ? DownloadState::Failed : DownloadState::Completed);
    }
    mRunEnded.notify_all();
    std::lock_guard lock(mProgressLock);
    setRunning(false);
}

void cDownloadManager::cancelRun() {
    mRunCancelled.store(true);
    std::vector<std::shared_ptr<cDownloadableFile>> run;
    {
        std::lock_guard lock(mLock);
        run = mRun;
    }
    for (const auto& request : run)
        request->cancel();
}

void cDownloadManager::cancel() {
    if (!isRunning())
        return;
    cancelRun();
    if (mCancelled)
        return;
    mCancelled = true;
    cancelledEvent.fire(true);
}

void cDownloadManager::stop() {
    if (isRunning())
        cancelRun();
    if (tRunOf == this)
        return;
    endPool(takePool());
    // A synchronous run ends on the thread that started it.
    std::unique_lock lock(mLock);
    mRunEnded.wait(lock, [this] { return !isRunning(); });
}

std::unique_ptr<zemUtilities::cThreadPool> cDownloadManager::takePool() {
    std::lock_guard lock(mLock);
    return std::move(mPool);
}

void cDownloadManager::endPool(std::unique_ptr<zemUtilities::cThreadPool> pool) {
    if (!pool)
        return;
    if (const auto control = pool->controlThread()) {
        control->cancel();
        pool->cancel();
        control->join();
    }
}

}  // namespace zemNetworking
