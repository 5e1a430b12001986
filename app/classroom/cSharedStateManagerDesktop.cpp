/*
 * Shares states as links and remembers the links in the user preferences. Each share call pairs
 * states with thumbnails and goes to shareList, which opens the dialog, starts a worker thread and
 * stays in the modal run while it works. The worker gets its input in a run object and hands back
 * an exit status; onWorkerFinished turns that into a new dialog mode or closes the dialog. Cancel
 * and Retry come back from the dialog through handlers. mOperation and mBatch must hold until the
 * modal run ends, since onWorkerFinished reads them.
 */
#include "app/classroom/cSharedStateManagerDesktop.h"

#include "app/bookmarks/BookmarksManagers.h"
#include "app/classroom/cSharedStateDialog.h"
#include "app/classroom/detail/SharedStateWorkerRun.h"
#include "app/bookmarks/SharedStateLinks.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"

#include "state/cState.h"
#include "ui/cUIApplication.h"
#include "system/PreferenceLocations.h"
#include "system/cPreferencesJSON.h"
#include "canvas/image/cImage.h"
#include "core/cApplication.h"
#include "core/cExceptionBase.h"
#include "core/text/LocalizedString.h"
#include "core/threads/cRunnable.h"
#include "core/threads/cThread.h"
#include "host/text/Json.h"

#include <algorithm>

namespace Lumivor {
namespace {

using zemCore::cString;

constexpr std::int32_t kLinkShownString = 538;
constexpr std::int32_t kShareFailedString = 539;
constexpr std::int32_t kLoadFailedString = 540;
constexpr std::int32_t kInvalidLinkString = 610;
constexpr std::int32_t kIncompatibleString = 702;
constexpr std::int32_t kSharingCountString = 979;
constexpr std::int32_t kNewerVersionString = 1035;

const cString kSharedStatesKey(u"sharedStates");

cString shareSupportText(std::int32_t id) {
    return zemCore::getLocalizedString(id).replaceAll(cString(u"<SUPPORT_EMAIL>"), cString(LUMIVOR_SUPPORT_EMAIL));
}

cString shareLinkText(const std::shared_ptr<cState>& state) {
    return zemCore::getLocalizedString(kLinkShownString) + u"\r\n" + state->getLink().toString();
}

cString shareCountText(std::int32_t count, std::int32_t total) {
    return zemCore::getLocalizedString(kSharingCountString)
        .replaceAll(cString(u"<COUNT>"), cString(count))
        .replaceAll(cString(u"<TOTAL>"), cString(total));
}

}  // namespace

std::shared_ptr<cSharedStateManagerDesktop> makeSharedStateManagerDesktop() {
    return std::make_shared<cSharedStateManagerDesktop>();
}

cSharedStateManagerDesktop::cSharedStateManagerDesktop() {
    const sShareSettings settings = readShareSettings();
    installShareSettings(settings);
    mServiceAddress = settings.webServiceAddress;
    loadSharedStates();
}

cSharedStateManagerDesktop::~cSharedStateManagerDesktop() {
    // The listener captures this, so it is removed before the thread is released and its end could
    // call back.
    if (mWorker) mWorker->completionEvent.removeListener(reinterpret_cast<std::uintptr_t>(this));
    // The threads' ends wait for their workers, which use this object.
    mWorker.reset();
    mCancelledWorkers.clear();
}

// --- The shared-state list ---

void cSharedStateManagerDesktop::loadSharedStates() {
    mSharedStates.clear();
    const auto preferences = std::dynamic_pointer_cast<zemUtilities::cPreferencesJSON>(zemUtilities::getUserPreferences());
    if (!preferences) return;
    const json11::Json links = preferences->getJSON(kSharedStatesKey);
    if (!links.is_array()) return;
    for (const json11::Json& link : links.array_items())
        mSharedStates.emplace_back(cString(link.string_value()), true);
}

void cSharedStateManagerDesktop::saveSharedStates() const {
    // An empty list is not written, so whatever is stored under the key stays.
    if (mSharedStates.empty()) return;
    const auto preferences = std::dynamic_pointer_cast<zemUtilities::cPreferencesJSON>(zemUtilities::getUserPreferences());
    if (!preferences) return;
    json11::Json::array links;
    for (const zemIO::cURI& link : mSharedStates) links.emplace_back(link.toString().toStdString());
    preferences->setJSON(kSharedStatesKey, links);
}

// --- Sharing ---

cSharedStateManagerDesktop::Thumbnail cSharedStateManagerDesktop::makeThumbnail(const StatePointer& state) const {
    // Returns null when thumbnails are disabled or there is no favorites manager; the state is
    // shared all the same.
    auto& store = cPropertyStore::instance();
    if (!store.getBool(KVRProperty::ThumbnailsEnabled)) return nullptr;
    const auto favorites = favoritesManager(store);
    if (!favorites) return nullptr;
    if (state && !state->getThumbnail().isEmpty()) return favorites->getThumbnail(state);
    return favorites->makeThumbnailWhenEnabled();
}

bool cSharedStateManagerDesktop::hasService() const {
    return isConfiguredServiceAddress(mServiceAddress);
}

bool cSharedStateManagerDesktop::shareCurrentView() {
    auto state = std::make_shared<cState>();
    state->captureFromApplication();
    return shareList({{state, makeThumbnail(state)}});
}

bool cSharedStateManagerDesktop::shareState(std::shared_ptr<cState> state) {
    if (!state) return false;
    return shareList({{state, makeThumbnail(state)}});
}

bool cSharedStateManagerDesktop::shareStates(std::vector<std::shared_ptr<cState>> states) {
    // shareList returns only after the modal run, so the flag covers the whole batch, including
    // the worker's finish. A single upload sent this way is a batch too and closes when done
    // instead of showing its link.
    mBatch = true;
    PendingList pairs;
    for (auto& state : states) {
        Thumbnail thumbnail = makeThumbnail(state);
        pairs.emplace_back(std::move(state), std::move(thumbnail));
    }
    const bool shared = shareList(pairs);
    mBatch = false;
    return shared;
}

// True means there was nothing to upload or the dialog was accepted. Only states without a link
// are uploaded: of three states with one already shared, two go to the worker and the total is 2.
bool cSharedStateManagerDesktop::shareList(const PendingList& pairs) {
    if (pairs.empty()) return true;
    mPending = pairs;
    PendingList uploads;
    for (const auto& pair : pairs)
        if (pair.first && pair.first->getLink().isEmpty()) uploads.push_back(pair);

    if (uploads.empty()) {
        mOperation = SharedStateOperation::None;
        if (pairs.size() == 1) {
            const auto dialog = getDialog();
            dialog->setState(pairs.front().first);
            dialog->display();
            dialog->setMode(SharedStateDialogMode::LinkShown, shareLinkText(pairs.front().first));
            (void)dialog->runModal();
        }
        return true;
    }

    const auto dialog = getDialog();
    // A single share ends in LinkShown, whose Copy URL button takes the link from the dialog's
    // state. A batch upload shows no link and leaves that state as it was.
    if (!mBatch) dialog->setState(uploads.front().first);
    dialog->display();
    dialog->setMode(mBatch ? SharedStateDialogMode::SharingSeveral : SharedStateDialogMode::SharingOne, cString());
    mOperation = SharedStateOperation::Sharing;
    const auto total = static_cast<std::int32_t>(uploads.size());
    if (mBatch) {
        // Starts at 1 because the text names the state being uploaded, not the number done. The
        // callback shares ownership, since a cancelled worker may still run after this call has
        // returned.
        auto counter = std::make_shared<std::int32_t>(1);
        dialog->setMode(SharedStateDialogMode::SharingSeveral, shareCountText(*counter, total));
        startWorker(uploads, [this, counter, total](StatePointer) { onStateShared(*counter, total); });
    } else {
        startWorker(uploads, nullptr);
    }

    const SharedStateDialogResult result = dialog->runModal();
    mOperation = SharedStateOperation::None;
    // Links are remembered only after an accepted end: OK on the shown link, or the finish handler
    // closing a batch. A cancel or the close box stores none of them.
    if (result != SharedStateDialogResult::Accepted) return false;
    for (const auto& pair : uploads) mSharedStates.push_back(pair.first->getLink());
    saveSharedStates();
    return true;
}

// Runs on the worker thread after each upload. With a total of 3 the counter goes from 1 to 2 and
// 3, each time sending a new text; after the last upload it is 4 and nothing is sent. The main
// thread reads the counter only before the worker starts, so it needs no lock.
void cSharedStateManagerDesktop::onStateShared(std::int32_t& counter, std::int32_t total) {
    ++counter;
    if (counter > total) return;
    const cString text = shareCountText(counter, total);
    mBoundary.send([this, text] {
        if (mDialog) mDialog->setMode(SharedStateDialogMode::SharingSeveral, text);
    });
}

// --- The worker ---

void cSharedStateManagerDesktop::startWorker(const PendingList& list, Progress progress) {
    releaseFinishedWorkers();
    // One worker at a time; a worker that is still starting counts as
    // running.
    if (mWorker && (mWorker->state() == zemCore::ThreadState::Starting ||
                    mWorker->state() == zemCore::ThreadState::Running))
        return;
    if (list.empty()) return;

    // The thread works on this copy of the settings and list, not on the members, which the main
    // thread may change in the meantime. The runnable's lambda captures the run and not this.
    auto run = std::make_shared<sWorkerRun>();
    run->operation = mOperation;
    run->list = list;
    run->progress = std::move(progress);
    run->client = std::make_shared<zemWebServices::cRESTClient>();
    run->client->setBaseURI(mServiceAddress);
    run->client->setBodyLimit(mStateBodyLimit);
    run->client->setTimeout(mRequestDeadline);

    auto runnable = std::make_shared<zemCore::cConcreteRunnable>([run](std::shared_ptr<zemCore::cRunnable> self) {
        runWorker(*run, *self);
    });
    // Cancelling the runnable cancels the client too, so a request under way is told to stop. The
    // weak pointer keeps the handler from prolonging the client's life.
    const std::weak_ptr<zemWebServices::cRESTClient> client = run->client;
    runnable->cancelledEvent.addHandler([client](bool cancelled) {
        if (const auto own = client.lock(); own && cancelled) own->setCancelled(true);
    });
    auto worker = std::make_shared<zemCore::cThread>(runnable, true, cString(u"SharedStateManagerThread"));
    if (mWorker) mWorker->completionEvent.removeListener(reinterpret_cast<std::uintptr_t>(this));
    mWorker = worker;
    mWorkerRun = run;
    // Added before start, or a short run could end unheard. The captured run keeps its results
    // alive and ties this end to its own list, whatever mWorkerRun points to by then.
    worker->completionEvent.addListener(reinterpret_cast<std::uintptr_t>(this),
                                        [this, run](zemCore::ExitStatus status, zemCore::cExceptionBase&) {
                                            onWorkerFinished(run, status);
                                        });
    worker->start();
}

// Runs on the worker thread and reports through the run and the exit status. Sharing stops at the
// first failure: if the second of three uploads fails, progress has been called once and the third
// is not tried. Loading uses only the first pair, and None ends as failed.
void cSharedStateManagerDesktop::runWorker(sWorkerRun& run, zemCore::cRunnable& runnable) {
    bool succeeded = false;
    switch (run.operation) {
    case SharedStateOperation::Sharing:
        succeeded = true;
        for (const auto& [state, thumbnail] : run.list) {
            if (!uploadState(run, state, thumbnail, runnable)) {
                succeeded = false;
                break;
            }
            if (run.progress) run.progress(state);
        }
        break;
    case SharedStateOperation::Loading:
        succeeded = fetchState(run, run.list.front().first, runnable);
        break;
    case SharedStateOperation::None:
        break;
    }
    runnable.setExitStatus(static_cast<zemCore::ExitStatus>(succeeded ? SharedStateWorkerStatus::Succeeded
                                                                      : SharedStateWorkerStatus::Failed));
}

void cSharedStateManagerDesktop::onWorkerFinished(const std::shared_ptr<sWorkerRun>& run, zemCore::ExitStatus status) {
    mLoadError = run->loadError;
    const auto dialog = getDialog();
    const StatePointer first = run->list.empty() ? nullptr : run->list.front().first;
    if (static_cast<SharedStateWorkerStatus>(status) == SharedStateWorkerStatus::Succeeded) {
        if (mOperation == SharedStateOperation::Sharing) {
            // A batch accepts by itself, which lets shareList go on and store the links. A single
            // share stays open in LinkShown until the user closes it.
            if (mBatch)
                dialog->endDialog(true);
            else
                dialog->setMode(SharedStateDialogMode::LinkShown, shareLinkText(first));
        } else if (first && first->getStatus() == StateStatus::Content && dialog->isDisplayable()) {
            dialog->endDialog(true);
        }
        return;
    }
    if (run->lastResponse && !run->lastResponse->getErrorMessage().isEmpty())
        reportWarning(run->lastResponse->getErrorMessage(), true);
    if (mOperation == SharedStateOperation::Sharing) {
        dialog->setMode(SharedStateDialogMode::ShareFailed, shareSupportText(kShareFailedString));
    } else if (mOperation == SharedStateOperation::Loading) {
        // The mode decides what the user can do next: LoadFailed offers Retry, LoadFailedFinal
        // only an OK, and NewerVersion Yes and No with the update button. A failure without a
        // named cause is treated like a missing connection, so it can be retried.
        switch (mLoadError) {
        case SharedStateLoadError::InvalidLink:
            dialog->setMode(SharedStateDialogMode::LoadFailed, zemCore::getLocalizedString(kInvalidLinkString));
            break;
        case SharedStateLoadError::Incompatible:
            dialog->setMode(SharedStateDialogMode::LoadFailedFinal, shareSupportText(kIncompatibleString));
            break;
        case SharedStateLoadError::NewerVersion:
            dialog->setMode(SharedStateDialogMode::NewerVersion, zemCore::getLocalizedString(kNewerVersionString));
            break;
        case SharedStateLoadError::None:
        case SharedStateLoadError::NoConnection:
            dialog->setMode(SharedStateDialogMode::LoadFailed, shareSupportText(kLoadFailedString));
            break;
        }
    }
}

void cSharedStateManagerDesktop::cancelWorker() {
    if (!mWorker) return;
    // The listener goes before the cancel, so that the end of a cancelled worker cannot change the
    // dialog, which may already serve another share.
    mWorker->completionEvent.removeListener(reinterpret_cast<std::uintptr_t>(this));
    mWorker->cancel();
    // Its thread may still be in its request or in a call to this thread:
    // kept until it has ended, so that the main thread never waits for it.
    mCancelledWorkers.push_back(std::move(mWorker));
    mWorkerRun.reset();
}

// For a share this runs inside the modal run that shareList is waiting on, so mOperation and
// mBatch still hold. No progress callback is passed, so a retried batch shows no count.
void cSharedStateManagerDesktop::retryWorker() {
    startWorker(mPending, nullptr);
}

void cSharedStateManagerDesktop::releaseFinishedWorkers() {
    // Dropping a thread waits for its end, so those still working stay in the list.
    std::erase_if(mCancelledWorkers, [](const std::shared_ptr<zemCore::cThread>& worker) {
        return worker->state() == zemCore::ThreadState::Finished;
    });
}

std::shared_ptr<cSharedStateDialogBase> cSharedStateManagerDesktop::getDialog() {
    if (mDialog) return mDialog;
    // One dialog serves all later calls. It is created without a state, so its build does not
    // apply the stored mode.
    mDialog = cSharedStateDialog::create(nullptr, SharedStateDialogMode::None);
    mDialog->enableAutoPlacement();
    if (const auto* application = dynamic_cast<zemUI::cUIApplication*>(zemCore::cApplication::instance()))
        mDialog->setOwnerWindow(application->getMainWindow());
    mDialog->setCancelHandler([this] { cancelWorker(); });
    mDialog->setRetryHandler([this] { retryWorker(); });
    // The updater's own check; it does nothing while the updater is off.
    mDialog->setUpdateHandler([] {
        if (auto* application = dynamic_cast<zemUI::cUIApplication*>(zemCore::cApplication::instance()))
            application->checkForUpdatesWithUI();
    });
    return mDialog;
}

}  // namespace Lumivor
