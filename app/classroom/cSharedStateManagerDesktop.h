#pragma once

#include "app/bookmarks/cSharedStateManager.h"

#include "net/DownloadState.h"
#include "core/cErrorProducer.h"
#include "core/threads/cRunnable.h"
#include "core/threads/cThreadBoundary.h"
#include "io/cURI.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace zemCore {
class cThread;
}
namespace zemImaging {
class cImage;
}
namespace zemUI {
class cTextDialog;
}
namespace zemWebServices {
class cRESTClient;
class cRESTResponse;
}  // namespace zemWebServices

namespace Lumivor {

class cSharedStateDialog;
class cSharedStateDialogBase;
enum class StateApplyResult : std::int32_t;

// What the manager's worker is doing.
enum class SharedStateOperation : std::int32_t { None = 0, Loading = 1, Sharing = 2 };

// How the last load ended.
enum class SharedStateLoadError : std::int32_t {
    None = 0,
    InvalidLink = 1,
    NoConnection = 2,
    Incompatible = 3,
    NewerVersion = 4,
};

// The desktop's shared-state manager: uploads states to the web service and
// gives them share links, fetches the state behind a link and applies it as
// one undo step. The requests run one at a time on the worker thread
// "SharedStateManagerThread" while the share dialog runs modally on the main
// thread; the worker's completion reaches the manager on the main thread.
// Every link this installation created is kept in the user preference
// "sharedStates" (oldest first).
//
// Each worker has a web client of its own, so that cancelling one aborts
// exactly its request: a worker cancelled while its request winds down
// cannot cancel, or be revived by, the one started after it. Its results
// (the last reply, the load error) travel in its own record and reach the
// manager only through its completion.
//
// Made once at start (makeSharedStateManagerDesktop) and published as
// KVRProperty::SharedStateManager. Main thread, except where marked.
class cSharedStateManagerDesktop : public cSharedStateManager,
                                   public virtual zemCore::cErrorProducer,
                                   public std::enable_shared_from_this<cSharedStateManagerDesktop> {
public:
    using StatePointer = std::shared_ptr<cState>;
    using Thumbnail = std::shared_ptr<zemImaging::cImage>;
    using PendingList = std::vector<std::pair<StatePointer, Thumbnail>>;
    // Told of each state uploaded, on the worker thread.
    using Progress = std::function<void(StatePointer)>;
    using LoadProgress = std::function<void(zemNetworking::DownloadState)>;

    // Bounds of the service's replies, which come from outside: a state is a
    // few KiB, and a longer reply is refused as an unreadable state; each
    // request, connection and body, ends within the deadline.
    static constexpr int kStateBodyLimit = 4 * 1024 * 1024;
    static constexpr std::int32_t kRequestDeadlineMilliseconds = 10000;
    // kStateBodyLimit and kRequestDeadlineMilliseconds unless set (tests
    // serve smaller states and wait less).
    void setStateBodyLimit(int bytes) { mStateBodyLimit = bytes; }
    void setRequestDeadline(std::int32_t milliseconds) { mRequestDeadline = milliseconds; }

    // Reads the share settings and "sharedStates".
    cSharedStateManagerDesktop();
    ~cSharedStateManagerDesktop() override;

    bool shareCurrentView() override;
    void openSharedState(const zemIO::cURI& link, unsigned applyMask, OpenCompletion completion) override;
    bool shareState(std::shared_ptr<cState> state) override;
    bool shareStates(std::vector<std::shared_ptr<cState>> states) override;
    // The service address read at start is one an installation set up.
    [[nodiscard]] bool hasService() const override;
    void promptForSharedState(PromptCompletion completion, bool apply) override;

    // The share dialog, made on first use.
    std::shared_ptr<cSharedStateDialogBase> getDialog();
    // A picture of the state for its upload: none while thumbnails are off,
    // the bookmark's own for a stored bookmark, else one of the current view.
    Thumbnail makeThumbnail(const StatePointer& state) const;
    // The links created so far, oldest first.
    const std::vector<zemIO::cURI>& getSharedStates() const { return mSharedStates; }
    SharedStateOperation getOperation() const { return mOperation; }
    SharedStateLoadError getLoadError() const { return mLoadError; }

    // The service's reply to a state's fetch read into the state, as the
    // worker reads it: None when the reply is of the state media type (the
    // Content-Type holds it) and the body a JSON object the state reads as
    // content; NewerVersion for a state of a newer version, Incompatible
    // for anything else. Any thread; the reply comes from outside.
    [[nodiscard]] static SharedStateLoadError readStateReply(bool stateType, std::string_view body, cState& state);

private:
    // What one worker works on and what it found; the worker writes it, the
    // main thread reads it once the worker's exit status is set.
    struct sWorkerRun;

    bool shareList(const PendingList& pairs);
    void startWorker(const PendingList& list, Progress progress);
    // Worker thread.
    static void runWorker(sWorkerRun& run, zemCore::cRunnable& runnable);
    static bool uploadState(sWorkerRun& run, const StatePointer& state, const Thumbnail& thumbnail,
                            const zemCore::cRunnable& runnable);
    static bool fetchState(sWorkerRun& run, const StatePointer& state, const zemCore::cRunnable& runnable);
    void onWorkerFinished(const std::shared_ptr<sWorkerRun>& run, zemCore::ExitStatus status);
    // Worker thread, batch only.
    void onStateShared(std::int32_t& counter, std::int32_t total);
    void cancelWorker();
    void retryWorker();
    // Drops the cancelled workers whose threads have ended.
    void releaseFinishedWorkers();

    void beginLoad(std::int32_t delay, const StatePointer& state, LoadProgress progress);
    void pollWorker(std::int32_t remaining, std::shared_ptr<zemCore::cRunnable> runnable, LoadProgress progress);
    void onLoadProgress(zemNetworking::DownloadState value, const StatePointer& state, unsigned mask,
                        const OpenCompletion& completion);
    void applyLoaded(const StatePointer& state, unsigned mask, const OpenCompletion& completion, bool forced);
    void onStateApplied(StateApplyResult result, const StatePointer& state, const OpenCompletion& completion,
                        bool forced);

    void loadSharedStates();
    void saveSharedStates() const;

    zemIO::cURI mServiceAddress;
    std::shared_ptr<zemCore::cThread> mWorker;
    std::shared_ptr<sWorkerRun> mWorkerRun;
    // Cancelled workers still winding down; their completions reach nobody.
    std::vector<std::shared_ptr<zemCore::cThread>> mCancelledWorkers;
    std::shared_ptr<cSharedStateDialog> mDialog;
    // The "Apply Bookmark URL" prompt while it is up.
    std::shared_ptr<zemUI::cTextDialog> mPrompt;
    SharedStateOperation mOperation = SharedStateOperation::None;
    bool mBatch = false;
    PendingList mPending;
    SharedStateLoadError mLoadError = SharedStateLoadError::None;
    int mStateBodyLimit = kStateBodyLimit;
    std::int32_t mRequestDeadline = kRequestDeadlineMilliseconds;
    std::vector<zemIO::cURI> mSharedStates;
    zemCore::cThreadBoundary mBoundary;
};

[[nodiscard]] std::shared_ptr<cSharedStateManagerDesktop> makeSharedStateManagerDesktop();

}  // namespace Lumivor
