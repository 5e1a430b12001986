// Loading a shared state: the fetch on the worker, the dialog only for a slow
// or failed load, the user's choice for a newer version, and the apply as
// one undo step.

#include "app/classroom/cSharedStateManagerDesktop.h"

#include "app/classroom/cSharedStateDialog.h"
#include "app/classroom/detail/SharedStateWorkerRun.h"
#include "app/bookmarks/SharedStateLinks.h"
#include "app/core/CoreManagers.h"

#include "state/cState.h"
#include "state/cUndoManager.h"
#include "ui/cUIApplication.h"
#include "ui/dialogs/cTextDialog.h"
#include "ui/widgets/cTextField.h"
#include "system/cFutureAction.h"
#include "core/cApplication.h"
#include "core/cError.h"
#include "core/text/LocalizedString.h"
#include "core/threads/cRunnable.h"
#include "core/threads/cThread.h"

#include <algorithm>

namespace Lumivor {
namespace {

using zemCore::cString;
using zemNetworking::DownloadState;

constexpr std::int32_t kUndoLessonLinkString = 141;
constexpr std::int32_t kRedoLessonLinkString = 180;
constexpr std::int32_t kSharedDatasetNotLoadedString = 707;
constexpr std::int32_t kApplyBookmarkURLString = 826;

// A load shows no dialog when it ends within this time.
constexpr std::int32_t kSharedQuietLoadMs = 2000;
// Time between two looks at the worker: a quiet load of 2000 ms gets at most 20 of them.
constexpr std::int32_t kSharedPollMs = 100;

// Null when the running application is not a UI application; the prompt is then created with a
// null window.
std::shared_ptr<zemUI::cWindow> shareMainWindow() {
    const auto* application = dynamic_cast<zemUI::cUIApplication*>(zemCore::cApplication::instance());
    return application ? application->getMainWindow() : nullptr;
}

}  // namespace

// The outcome arrives later through completion, after the fetch, a possible dialog and the apply.
// An empty link ends the call at once, with mOperation untouched and completion not called.
void cSharedStateManagerDesktop::openSharedState(const zemIO::cURI& link, unsigned applyMask,
                                                 OpenCompletion completion) {
    if (link.toString().isEmpty()) return;
    const StatePointer state = cState::constructFromUri(unwrapSearchRedirectLink(link));
    mOperation = SharedStateOperation::Loading;
    mLoadError = SharedStateLoadError::None;
    // A plain this is enough here: whenever pollWorker calls back from its timer, it holds a
    // locked pointer to the manager.
    beginLoad(kSharedQuietLoadMs, state, [this, state, applyMask, completion](DownloadState value) {
        onLoadProgress(value, state, applyMask, completion);
    });
}

// Starts the fetch and waits up to delay milliseconds for it without blocking. With a delay below
// 1 no worker is started and progress hears Started at once.
void cSharedStateManagerDesktop::beginLoad(std::int32_t delay, const StatePointer& state, LoadProgress progress) {
    if (delay < 1) {
        progress(DownloadState::Started);
        return;
    }
    mPending = {{state, nullptr}};
    startWorker(mPending, nullptr);
    // The runnable is taken now and travels with the polls, so they keep watching this worker even
    // if mWorker is replaced later.
    pollWorker(delay, mWorker ? mWorker->runnable() : nullptr, std::move(progress));
}

// Looks at the worker once per timer step and calls itself with the time left, so the main thread
// stays free in between. While the manager lives, progress is called once per wait: with Completed
// or Failed when the worker has ended, or with Started when time runs out first. From 2000, a
// worker that succeeds after 250 ms is noticed at the third step, where remaining is 1800.
void cSharedStateManagerDesktop::pollWorker(std::int32_t remaining, std::shared_ptr<zemCore::cRunnable> runnable,
                                            LoadProgress progress) {
    if (remaining < 1) {
        // Time is up, but a worker that succeeded since the last look still skips the dialog.
        progress(runnable && workerStatus(*runnable) == SharedStateWorkerStatus::Succeeded ? DownloadState::Completed
                                                                                           : DownloadState::Started);
        return;
    }
    const std::weak_ptr<cSharedStateManagerDesktop> weak = weak_from_this();
    zemUtilities::performAfter(kSharedPollMs, [weak, remaining, runnable, progress] {
        const auto self = weak.lock();
        // With the manager gone the chain of polls ends and progress is dropped.
        if (!self) return;
        // No runnable means there is no worker to wait for; the first step reports that as a
        // failed load.
        const SharedStateWorkerStatus status = runnable ? workerStatus(*runnable) : SharedStateWorkerStatus::Failed;
        if (status != SharedStateWorkerStatus::Running)
            progress(status == SharedStateWorkerStatus::Succeeded ? DownloadState::Completed : DownloadState::Failed);
        else
            self->pollWorker(std::max(remaining - kSharedPollMs, 0), runnable, progress);
    });
}

// Chooses between a silent apply and the dialog. Failed and Started both lead to runModal, so for
// them this call does not return until the dialog has closed.
void cSharedStateManagerDesktop::onLoadProgress(DownloadState value, const StatePointer& state, unsigned mask,
                                                const OpenCompletion& completion) {
    if (value == DownloadState::Completed) {
        applyLoaded(state, mask, completion, false);
        return;
    }
    const auto dialog = getDialog();
    dialog->setState(state);
    dialog->display();
    // A load error already shown keeps its message.
    using Mode = SharedStateDialogMode;
    const Mode mode = dialog->getMode();
    const bool kept = mode == Mode::LoadFailedFinal || mode == Mode::LoadFailed || mode == Mode::NewerVersion;
    // A failed load whose dialog is in mode NewerVersion stays there with its message; one in mode
    // Loading goes to None with an empty message.
    const Mode next = value == DownloadState::Failed ? (kept ? mode : Mode::None) : Mode::Loading;
    dialog->setMode(next, kept ? dialog->getMessage() : cString());

    if (dialog->runModal() == SharedStateDialogResult::Accepted) {
        // Yes for a state of a newer version: applied as if it were read.
        const bool forced = state->getStatus() == StateStatus::NotTakenOver &&
                            state->getUnreadableReason() == StateUnreadableReason::NewerVersion;
        // Content lets the state pass as readable during the apply; onStateApplied puts
        // NotTakenOver back.
        if (forced) state->setStatus(StateStatus::Content);
        applyLoaded(state, mask, completion, forced);
        return;
    }
    // The dialog was not accepted: the state falls back to a bare link, and completion gets false
    // and no state.
    state->setStatus(StateStatus::LinkOnly);
    mOperation = SharedStateOperation::None;
    if (completion) completion(false, nullptr);
}

// Opens the undo group before the apply, so that the changes it makes fall into one undo step. The
// group stays open until the final result, which may come after this method has returned.
void cSharedStateManagerDesktop::applyLoaded(const StatePointer& state, unsigned mask, const OpenCompletion& completion,
                                             bool forced) {
    const auto undo = undoManager();
    if (undo)
        undo->beginGroup(zemCore::getLocalizedString(kUndoLessonLinkString),
                         zemCore::getLocalizedString(kRedoLessonLinkString));
    const std::weak_ptr<cSharedStateManagerDesktop> weak = weak_from_this();
    const std::weak_ptr<zemUtilities::cUndoManager> weakUndo = undo;
    state->apply(
        [weak, weakUndo, state, completion, forced](StateApplyResult result) {
            // A state with content answers "not applied" only while its
            // dataset loads; the final answer follows and closes the group.
            if (result == StateApplyResult::NotApplied) return;
            // Done before the manager is looked up: the group has to be closed even if the manager
            // is gone by now, or later changes would join it.
            if (const auto openUndo = weakUndo.lock()) openUndo->endGroup();
            if (const auto self = weak.lock()) self->onStateApplied(result, state, completion, forced);
        },
        mask, true);
}

void cSharedStateManagerDesktop::onStateApplied(StateApplyResult result, const StatePointer& state,
                                                const OpenCompletion& completion, bool forced) {
    // Takes back the status lent in onLoadProgress before completion reads it. A forced state
    // therefore reaches completion as false together with the state, while an ordinary one with
    // status Content arrives as true.
    if (forced) state->setStatus(StateStatus::NotTakenOver);
    mOperation = SharedStateOperation::None;
    if (result == StateApplyResult::Applied) {
        if (completion) completion(state->getStatus() == StateStatus::Content, state);
    } else if (result == StateApplyResult::DatasetUnavailable) {
        report(std::make_shared<zemCore::cError>(
                   2,
                   zemCore::getLocalizedString(kSharedDatasetNotLoadedString)
                       .replaceAll(cString(u"<BOOKMARK_IDENTIFIER>"), state->getDatasetReference().getIdentifier())
                       .replaceAll(cString(u"<SUPPORT_EMAIL>"), cString(LUMIVOR_SUPPORT_EMAIL)),
                   cString()),
               false);
    }
}

// A prompt closed without acceptance gives completion an empty link. With apply set, completion
// waits for openSharedState to call back and then gets the link whether or not the state was taken
// over.
void cSharedStateManagerDesktop::promptForSharedState(PromptCompletion completion, bool apply) {
    const auto dialog = zemUI::createTextDialog(zemCore::getLocalizedString(kApplyBookmarkURLString), shareMainWindow());
    const cString prefix = getSharePrefix();
    dialog->setText(prefix);
    // The prefix starts out selected, so that typing or pasting a whole link replaces it.
    dialog->getTextField()->setSelectAllOnFocus(true);
    dialog->enableAutoPlacement();
    dialog->setValidator([](std::shared_ptr<zemUI::cTextDialog>, const cString& text, bool) {
        return isValidSharedStateInput(text);
    });
    // Held until it closes: nothing else keeps a dialog that showModal left up.
    mPrompt = dialog;
    const std::weak_ptr<cSharedStateManagerDesktop> weak = weak_from_this();
    dialog->showModal([weak, completion, apply, prefix](zemCore::ExitStatus result) {
        const auto self = weak.lock();
        if (!self) return;
        // Moved out so that mPrompt is empty again, while the dialog lives on until this callback
        // ends: its text is still read below.
        const auto prompt = std::move(self->mPrompt);
        if (result != static_cast<zemCore::ExitStatus>(SharedStateDialogResult::Accepted)) {
            if (completion) completion(zemIO::cURI());
            return;
        }
        const cString text = prompt ? prompt->getText() : cString();
        // Six characters count as a bare identifier: abc123 becomes the share prefix followed by
        // abc123. Text of another length is used as it stands.
        const zemIO::cURI link(text.length() == 6 ? prefix + text : text, true);
        if (!apply) {
            if (completion) completion(link);
            return;
        }
        self->openSharedState(link, StateApplyFlag::Everything, [completion, link](bool, std::shared_ptr<cState>) {
            if (completion) completion(link);
        });
    });
}

}  // namespace Lumivor
