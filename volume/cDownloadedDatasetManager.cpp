#include "volume/cDownloadedDatasetManager.h"

#include "volume/DatasetLoadSwitches.h"
#include "volume/cApplicationInterface.h"

#include "core/cError.h"
#include "core/cProgress.h"
#include "core/text/LocalizedString.h"
#include "io/cFile.h"
#include "io/nativePath.h"
#include "net/NetworkSwitches.h"
#include "net/cDownloadManager.h"
#include "system/PreferenceLocations.h"
#include "system/cConcreteProgress.h"
#include "system/cPreferencesJSON.h"
#include "system/cThreadedProgress.h"
#include "ui/dialogs/cFileChooser.h"
#include "ui/overlay/cOptionPaneOptions.h"
#include "ui/overlay/cProgressTimeEstimation.h"

#include <algorithm>
#include <future>
#include <limits>
#include <utility>

namespace Lumivor {

namespace {

using zemCore::cString;
using zemIO::cFile;
using zemIO::cUNCPath;

constexpr std::int32_t DownloadedNoDatasetsText = 327;
constexpr std::int32_t DownloadedIncompleteText = 397;
constexpr std::int32_t DownloadedCanceledTitle = 398;
constexpr std::int32_t DownloadedDeleteDownloadedBox = 399;
constexpr std::int32_t DownloadedNotConnectedText = 400;
constexpr std::int32_t DownloadedErrorText = 401;
constexpr std::int32_t DownloadedErrorsText = 402;
constexpr std::int32_t DownloadedSavedText = 425;
constexpr std::int32_t DownloadedHeadingText = 444;
constexpr std::int32_t DownloadedHeadingPluralText = 445;
constexpr std::int32_t DownloadedOfText = 446;
constexpr std::int32_t DownloadedDownloadingText = 448;
constexpr std::int32_t DownloadedDownloadingPluralText = 449;
constexpr std::int32_t DownloadedCopySavedText = 490;
constexpr std::int32_t DownloadedCopyCanceledTitle = 491;
constexpr std::int32_t DownloadedDeleteCopiedBox = 492;
constexpr std::int32_t DownloadedCopyHeadingText = 493;
constexpr std::int32_t DownloadedCopyHeadingPluralText = 494;
constexpr std::int32_t DownloadedNoDataText = 495;
constexpr std::int32_t DownloadedCopyErrorTitle = 496;
constexpr std::int32_t DownloadedDiskWriteText = 507;
constexpr std::int32_t DownloadedLoadErrorText = 546;
constexpr std::int32_t DownloadedCopyingText = 547;
constexpr std::int32_t DownloadedCopyingPluralText = 548;
constexpr std::int32_t DownloadedWriteErrorText = 700;
constexpr std::int32_t DownloadedWriteErrorsText = 701;
constexpr std::int32_t DownloadedNoTitle = -1;

constexpr std::int32_t DownloadedErrorSeverity = 2;
constexpr std::int32_t DownloadedFatalSeverity = 3;
constexpr std::int32_t DownloadedManifestTimeoutMs = 5000;
constexpr std::int32_t DownloadedConcurrentTransfers = 4;
// The activity marker the application reads when a start-up question closes.
constexpr std::int32_t DownloadedActivityGoesOn = 1;
constexpr std::int32_t DownloadedActivityCancelled = 2;

constexpr zemUI::QuestionOptionSet DownloadedOkSet = 4;
constexpr zemUI::QuestionOptionSet DownloadedOkCancelSet = 5;
constexpr zemUI::QuestionOptionSet DownloadedRetrySet = 6;
constexpr zemUI::QuestionOptionSet DownloadedOkHaveDiskSet = 7;
constexpr zemUI::QuestionOptionSet DownloadedRetryHaveDiskSet = 8;
constexpr zemUI::QuestionMessageType DownloadedErrorMessage = 1;
constexpr zemUI::QuestionMessageType DownloadedInformationMessage = 2;
constexpr zemUI::QuestionMessageType DownloadedQuestionMessage = 4;

constexpr std::size_t DownloadedAtTheEnd = std::numeric_limits<std::size_t>::max();

cString downloadedText(std::int32_t id) {
    return zemCore::getLocalizedString(id).replaceAll(cString(u"<SUPPORT_EMAIL>"), cString(LUMIVOR_SUPPORT_EMAIL));
}

std::size_t downloadedIndexOf(const cDownloadedDatasetManager::tManifests& manifests,
                              const std::shared_ptr<cDownloadedDatasetManifest>& manifest) {
    return static_cast<std::size_t>(std::find(manifests.begin(), manifests.end(), manifest) - manifests.begin());
}

cUNCPath downloadedDatasetFolder(const cDownloadedDatasetManifest& manifest) {
    return manifest.getManifestFile().getPath().getParent();
}

// The chosen folder as a folder location, whatever form the dialog gave it.
cUNCPath downloadedFolderLocation(const cFile& folder) {
    const auto native = zemIO::nativePath(folder.getPath());
    return native ? zemIO::locationFromNativePath(*native, true) : folder.getPath();
}

json11::Json downloadedDatasetsPreference() {
    const auto preferences = std::dynamic_pointer_cast<zemUtilities::cPreferencesJSON>(
        zemUtilities::getPreferences(zemIO::SpecialFolder::None));
    return preferences ? preferences->getJSON(cString(u"datasets")) : json11::Json();
}

}  // namespace

cDownloadedDatasetManager::cDownloadedDatasetManager() = default;

cDownloadedDatasetManager::~cDownloadedDatasetManager() = default;

int cDownloadedDatasetManager::loadDatasets(std::shared_ptr<zemCore::cProgress> progress) {
    const std::uint64_t load = ++mLoadsStarted;
    mUninstalledManifests.clear();
    auto& application = getApplicationInterface();
    setOverrideManifests(application.hasCommandLineOption(cString(u"override-dataset-manifests")));
    setVerboseDatasetLoad(application.hasCommandLineOption(cString(u"verbose-dataset-load")));
    setVerifyDatasetHashes(application.hasCommandLineOption(cString(u"verify-dataset-hashes")));
    setHashProgress(progress);
    // A load that did not complete may have left files half-written.
    if (!application.getDatasetsLoaded())
        setVerifyDatasetHashes(true);
    application.setDatasetsLoaded(false);
    // A load restarted from the download step begins again from nothing.
    removeAllDatasets();

    const auto references = readDatasetReferences(downloadedDatasetsPreference());
    if (references.empty()) {
        reportFatal(downloadedText(DownloadedNoDatasetsText));
        return 1;
    }

    const cUNCPath root = zemIO::getSpecialFolder(zemIO::SpecialFolder::ApplicationProgramData);
    tManifests manifests;
    bool hostUnresolved = false;
    for (const auto& reference : references) {
        const cString refusal = refuseIdentifier(reference.getIdentifier());
        if (!refusal.isEmpty()) {
            report(makeError(DownloadedErrorSeverity, refusal, false), false);
            continue;
        }
        auto manifest = std::make_shared<cDownloadedDatasetManifest>(
            reference, root.concatenate(cUNCPath(reference.getIdentifier() + cString(u"/"))));
        manifests.push_back(manifest);
        // Without a name server the other addresses would each wait for it.
        if (hostUnresolved)
            continue;
        if (manifest->downloadManifest(DownloadedManifestTimeoutMs))
            manifest->loadPendingManifest();
        else if (manifest->getManifestStatus() == ManifestHostUnresolved)
            hostUnresolved = true;
    }

    tManifests toFetch = manifests;
    const auto settle = [&toFetch](const std::shared_ptr<cDownloadedDatasetManifest>& manifest) {
        std::erase(toFetch, manifest);
    };
    for (const cUNCPath& file : listDescriptionFiles(zemIO::SpecialFolder::ApplicationProgramData, manifests)) {
        auto dataset = openDescriptionFile(file);
        if (!dataset || !dataset->isValid() || !isDatasetVersionSupported(dataset->getDatasetVersion()))
            continue;
        if (toFetch.empty()) {
            insertDataset(dataset, DownloadedAtTheEnd);
            continue;
        }
        const auto manifest = findManifestFor(dataset, manifests);
        if (!manifest)
            continue;
        const std::size_t index = downloadedIndexOf(manifests, manifest);
        manifest->loadLocalManifest();
        if (manifest->getManifestStatus() != ManifestOk && !manifest->isLocalDatasetComplete() &&
            manifest->downloadManifest(0))
            manifest->loadPendingManifest();
        if (manifest->getManifestStatus() == ManifestOk) {
            if (!manifest->isPendingDatasetComplete())
                continue;
            // Settled only once its manifest is in: otherwise the download
            // step tries again and the second pass judges its files.
            if (!installPendingManifest(manifest, false))
                continue;
            manifest->loadLocalManifest();
        } else if (!manifest->isLocalDatasetComplete()) {
            continue;
        }
        settle(manifest);
        insertDataset(dataset, index);
    }

    if (!toFetch.empty()) {
        const int result = downloadMissingFiles(toFetch, progress);
        // A load restarted from the download step has finished the work,
        // whatever its result.
        if (result != 0 || mLoadsStarted != load)
            return result;
    }

    // Whether anything was fetched or not, each dataset left is judged by
    // what its folder holds now.
    for (const auto& manifest : toFetch) {
        manifest->resetCompleteness();
        manifest->loadLocalManifest();
    }
    for (const auto& manifest : toFetch) {
        if (!manifest->isLocalDatasetComplete()) {
            reportFatal(downloadedText(DownloadedIncompleteText).replaceAll(cString(u"<>"), manifest->getIdentifier()));
            return 1;
        }
        const auto dataset = openDescriptionFile(
            downloadedDatasetFolder(*manifest).concatenate(cUNCPath(manifest->getReference().getFileName())));
        if (!dataset || !dataset->isValid())
            continue;
        const auto owner = findManifestFor(dataset, manifests);
        insertDataset(dataset, owner ? downloadedIndexOf(manifests, owner) : DownloadedAtTheEnd);
    }

    startCleanUp(manifests);
    return cDatasetManager::loadDatasets(std::move(progress));
}

bool cDownloadedDatasetManager::installPendingManifest(const std::shared_ptr<cDownloadedDatasetManifest>& manifest,
                                                       bool elevate) {
    const bool installed = manifest->installPendingManifest(elevate);
    if (installed)
        mUninstalledManifests.erase(manifest.get());
    else
        mUninstalledManifests.insert(manifest.get());
    return installed;
}

void cDownloadedDatasetManager::startCleanUp(const tManifests& all) {
    tManifests manifests;
    for (const auto& manifest : all)
        if (mUninstalledManifests.count(manifest.get()) == 0)
            manifests.push_back(manifest);
    mBoundary.send([datasets = getDatasets(), manifests] {
        zemUtilities::cThreadedProgressAction::start(
            [datasets, manifests](std::shared_ptr<zemCore::cProgress> progress) {
                return removeStrayFilesOfDatasets(datasets, manifests, progress);
            },
            {});
    });
}

zemUtilities::cThreadedProgressAction::Status cDownloadedDatasetManager::removeStrayFilesOfDatasets(
    const tDatasets& datasets, const tManifests& manifests, const std::shared_ptr<zemCore::cProgress>& progress) {
    for (const auto& dataset : datasets) {
        if (const auto manifest = findManifestFor(dataset, manifests))
            (void)manifest->removeStrayFiles();
        if (progress)
            progress->addProgress(1.0f / static_cast<float>(datasets.size()));
    }
    if (progress)
        progress->setProgress(1.0f);
    return {};
}

bool cDownloadedDatasetManager::isDatasetVersionSupported(const zemCore::cVersion& version) {
    static const zemCore::cVersion oldest(cString(u"3.2"));
    static const zemCore::cVersion newest(cString(u"3.6"));
    if (version >= oldest && version <= newest)
        return true;
    if (isVerboseDatasetLoad())
        reportInformation("Dataset version " + version.toString(2) +
                              " is not compatible with this version of the Lumivor. (3.2-3.6)",
                          true);
    return false;
}

std::vector<cUNCPath> cDownloadedDatasetManager::listDescriptionFiles(zemIO::SpecialFolder root,
                                                                      const tManifests& manifests) const {
    const cUNCPath folder = zemIO::getSpecialFolder(root);
    std::vector<cUNCPath> files;
    for (const auto& manifest : manifests) {
        const cUNCPath file = folder.concatenate(
            cUNCPath(manifest->getIdentifier() + cString(u"/") + manifest->getReference().getFileName()));
        if (cFile(file).exists())
            files.push_back(file);
    }
    return files;
}

std::shared_ptr<cDownloadedDatasetManifest> cDownloadedDatasetManager::findManifestFor(
    const std::shared_ptr<cLumivorDataset>& dataset, const tManifests& manifests) {
    if (!dataset)
        return nullptr;
    const cString identifier = dataset->getReference().getIdentifier();
    for (const auto& manifest : manifests)
        if (manifest->getIdentifier() == identifier)
            return manifest;
    return nullptr;
}

std::shared_ptr<cLumivorDataset> cDownloadedDatasetManager::openDescriptionFile(const cUNCPath& file) {
    return cLumivorDataset::open(file);
}

cString cDownloadedDatasetManager::refuseIdentifier(const cString& identifier) {
    const std::u16string_view text(identifier.wideChars(), static_cast<std::size_t>(identifier.length()));
    const bool plain = !text.empty() && text != u"." && text != u".." &&
                       text.find_first_of(u"/\\:") == std::u16string_view::npos;
    if (plain)
        return {};
    return "The dataset identifier \"" + identifier + "\" is not a folder name; the dataset is left out.";
}

cString cDownloadedDatasetManager::formatListingSize(std::int64_t bytes) {
    return zemUI::formatDataSize(static_cast<double>(bytes), 1, false);
}

cString cDownloadedDatasetManager::listingLine(const cDownloadedDatasetManifest& manifest, std::int64_t remaining,
                                               std::int64_t total) {
    return cString(u"\r\n   ") + manifest.getDisplayName() + cString(u" - ") + formatListingSize(remaining) +
           cString(u" ") + zemCore::getLocalizedString(DownloadedOfText) + cString(u" ") + formatListingSize(total);
}

void cDownloadedDatasetManager::reportFatal(const cString& message) {
    report(makeError(DownloadedFatalSeverity, message, false), false);
}

zemUI::UserOption cDownloadedDatasetManager::askOnMainThread(zemUI::cOptionPaneOptions& question) {
    auto shown = std::make_shared<zemUI::cOptionPaneOptions>(question);
    auto answer = std::make_shared<std::promise<zemUI::UserOption>>();
    std::future<zemUI::UserOption> answered = answer->get_future();
    shown->setCompletionHandler([answer](zemUI::UserOption option) { answer->set_value(option); });
    // Without a main thread to show it (the application is going) there is
    // no answer to wait for: the question counts as refused.
    if (!mBoundary.send([shown] { getApplicationInterface().askQuestion(shown); }))
        return zemUI::kUserOptionNone;
    const zemUI::UserOption option = answered.get();
    question.setVerificationChecked(shown->isVerificationChecked());
    return option;
}

zemUI::UserOption cDownloadedDatasetManager::ask(const cString& message, std::int32_t titleId,
                                                 zemUI::QuestionOptionSet optionSet,
                                                 zemUI::QuestionMessageType messageType) {
    zemUI::cOptionPaneOptions question(nullptr, message,
                                       titleId == DownloadedNoTitle ? cString() : downloadedText(titleId), optionSet,
                                       messageType);
    return askOnMainThread(question);
}

bool cDownloadedDatasetManager::askToDelete(std::int32_t messageId, std::int32_t titleId, std::int32_t boxId) {
    getApplicationInterface().setDatasetActivity(DownloadedActivityCancelled);
    zemUI::cOptionPaneOptions notice(nullptr, downloadedText(messageId), downloadedText(titleId), DownloadedOkSet,
                                     DownloadedInformationMessage);
    notice.setVerificationText(downloadedText(boxId));
    notice.setVerificationChecked(false);
    (void)askOnMainThread(notice);
    return notice.isVerificationChecked();
}

void cDownloadedDatasetManager::recycleDatasetFolders(const tManifests& manifests) {
    for (const auto& manifest : manifests)
        (void)cFile(downloadedDatasetFolder(*manifest)).recycle();
}

void cDownloadedDatasetManager::showTransferProgress(bool show) {
    mBoundary.send([this, show] {
        auto& application = getApplicationInterface();
        if (show) {
            mSavedStartupProgress = application.getStartupProgress();
            application.setStartupProgress(mTransferProgress);
        } else {
            application.setStartupProgress(mSavedStartupProgress);
        }
    });
}

int cDownloadedDatasetManager::downloadMissingFiles(const tManifests& manifests,
                                                    std::shared_ptr<zemCore::cProgress> loadProgress) {
    if (manifests.empty())
        return 1;
    auto& application = getApplicationInterface();
    cString listing =
        downloadedText(manifests.size() == 1 ? DownloadedHeadingText : DownloadedHeadingPluralText);
    std::int64_t total = 0;
    cDownloadedDatasetManifest::tFiles requests;
    bool allLocalComplete = true;

    for (const auto& manifest : manifests) {
        application.setDatasetActivity(DownloadedActivityGoesOn);
        const int status = manifest->getManifestStatus();
        if (status != ManifestOk && !manifest->isLocalDatasetComplete()) {
            zemUI::UserOption answer = zemUI::kUserOptionNone;
            if (status == ManifestSignatureInvalid) {
                answer = ask(downloadedText(DownloadedLoadErrorText), DownloadedNoTitle, DownloadedOkSet,
                             DownloadedErrorMessage);
            } else if (status == ManifestDownloadFailed || status == ManifestHostUnresolved) {
                // A proxy of the user's environment may be what stands in
                // the way; one more attempt goes around it.
                if (!zemNetworking::isProxyBypassed()) {
                    zemNetworking::setProxyBypassed(true);
                    return loadDatasets(loadProgress);
                }
                answer = ask(downloadedText(DownloadedNotConnectedText), DownloadedNoTitle, DownloadedRetryHaveDiskSet,
                             DownloadedErrorMessage);
            }
            if (answer == zemUI::kUserOptionHaveDisk)
                return copyFromDatasetDisk(manifests);
            if (answer == zemUI::kUserOptionRetry)
                return loadDatasets(loadProgress);
            return 1;
        }
        if (!manifest->isPendingDatasetComplete()) {
            const auto missing = manifest->getPendingMissingFiles();
            if (!missing.empty()) {
                requests.insert(requests.end(), missing.begin(), missing.end());
                const std::int64_t remaining = manifest->getPendingRemainingBytes();
                total += remaining;
                listing += listingLine(*manifest, remaining, manifest->getPendingTotalSize());
            }
        }
        allLocalComplete = allLocalComplete && manifest->isLocalDatasetComplete();
    }
    if (requests.empty())
        return 0;

    application.setDatasetActivity(DownloadedActivityGoesOn);
    const zemUI::UserOption answer =
        ask(listing, DownloadedNoTitle, DownloadedOkHaveDiskSet, DownloadedQuestionMessage);
    if (answer == zemUI::kUserOptionHaveDisk)
        return copyFromDatasetDisk(manifests);
    if (!zemUI::isAffirmativeUserOption(answer)) {
        if (!allLocalComplete)
            return 1;
        mBoundary.send([] { getApplicationInterface().refreshStartupWindow(); });
        return 0;
    }

    // The new manifests go in before their files arrive, so that an
    // interrupted download is taken up again at the next start.
    for (const auto& manifest : manifests) {
        if (installPendingManifest(manifest, true))
            continue;
        if (allLocalComplete)
            return 0;
        reportFatal(downloadedText(DownloadedDiskWriteText));
        return 1;
    }

    // The transfers write into the folders that are there; the dataset's
    // sub-folders are made here, once for all runs.
    for (const auto& request : requests) {
        cFile folder(request->getFile().getPath().getParent());
        if (!folder.exists())
            (void)folder.createDirectories();
    }

    const cString text =
        manifests.size() == 1
            ? downloadedText(DownloadedDownloadingText) + cString(u" ") + manifests[0]->getDisplayName()
            : downloadedText(DownloadedDownloadingPluralText);
    for (;;) {
        auto downloads = std::make_shared<zemNetworking::cDownloadManager>(DownloadedConcurrentTransfers);
        downloads->addRequests(requests);
        downloads->setResume(true);
        downloads->setText(text);
        mBoundary.send([this, downloads, total] {
            mTransferProgress = std::make_shared<zemUI::cProgressTimeEstimation>(
                std::make_shared<zemUI::cThreadedProgress>(downloads), total, true);
        });
        showTransferProgress(true);

        // The run ends on a worker; its running flag goes false last.
        auto ended = std::make_shared<std::promise<void>>();
        std::future<void> runEnded = ended->get_future();
        const auto listener = reinterpret_cast<std::uintptr_t>(this);
        downloads->runningEvent.addListener(listener, [ended](bool running) {
            if (!running)
                ended->set_value();
        });
        if (downloads->start(false))
            runEnded.wait();
        downloads->stop();
        downloads->runningEvent.removeListener(listener);

        application.setDatasetsLoaded(false);
        setVerifyDatasetHashes(true);
        showTransferProgress(false);
        for (const auto& manifest : manifests) {
            manifest->resetCompleteness();
            manifest->loadLocalManifest();
        }

        switch (downloads->getState()) {
        case zemNetworking::DownloadState::Completed:
            return 0;
        case zemNetworking::DownloadState::Cancelled:
            if (askToDelete(DownloadedSavedText, DownloadedCanceledTitle, DownloadedDeleteDownloadedBox))
                recycleDatasetFolders(manifests);
            return 2;
        case zemNetworking::DownloadState::Failed: {
            const bool single = manifests.size() == 1;
            const bool writeError = downloads->getError() == zemNetworking::DownloadError::WriteError;
            const std::int32_t message = writeError ? (single ? DownloadedWriteErrorText : DownloadedWriteErrorsText)
                                                    : (single ? DownloadedErrorText : DownloadedErrorsText);
            application.setDatasetActivity(DownloadedActivityGoesOn);
            const zemUI::UserOption again =
                ask(downloadedText(message), DownloadedNoTitle, writeError ? DownloadedOkSet : DownloadedRetrySet,
                    DownloadedErrorMessage);
            if (again == zemUI::kUserOptionRetry)
                continue;
            return 1;
        }
        default:
            return 1;
        }
    }
}

int cDownloadedDatasetManager::copyFromDatasetDisk(const tManifests& manifests) {
    auto& application = getApplicationInterface();
    // A disk or folder whose manifest fails its signature ends the copy as a
    // downloaded manifest that fails it ends the download.
    const auto refuseForged = [this] {
        (void)ask(downloadedText(DownloadedLoadErrorText), DownloadedNoTitle, DownloadedOkSet, DownloadedErrorMessage);
        return 1;
    };
    for (const auto& manifest : manifests) {
        if (manifest->findDatasetDisk())
            continue;
        if (manifest->getManifestStatus() == ManifestSignatureInvalid)
            return refuseForged();
        std::vector<cFile> chosen;
        zemCore::ExitStatus shown = 0;
        mBoundary.send([&chosen, &shown] {
            const auto chooser = zemUI::cFileChooser::create();
            shown = chooser->showFolderDialog(cString(u"Open Dataset Disk"), getApplicationInterface().getMainWindow());
            chosen = chooser->getSelectedFiles();
        });
        if (!zemUI::isAffirmativeUserOption(shown) || chosen.empty())
            return 1;
        const cUNCPath folder = downloadedFolderLocation(chosen.front());
        for (const auto& each : manifests) {
            const cUNCPath datasetFolder = folder.concatenate(cUNCPath(each->getIdentifier() + cString(u"/")));
            if (cFile(datasetFolder).isDirectory()) {
                if (!each->adoptManifestFile(cFile(datasetFolder.concatenate(cUNCPath("manifest.xml")))) &&
                    each->getManifestStatus() == ManifestSignatureInvalid)
                    return refuseForged();
            } else {
                each->clearManifests();
            }
        }
        break;
    }

    cString listing =
        downloadedText(manifests.size() == 1 ? DownloadedCopyHeadingText : DownloadedCopyHeadingPluralText);
    std::int64_t total = 0;
    cDownloadedDatasetManifest::tFiles requests;
    for (const auto& manifest : manifests) {
        const auto missing = manifest->getPendingMissingFiles();
        requests.insert(requests.end(), missing.begin(), missing.end());
        const std::int64_t remaining = manifest->getPendingRemainingBytes();
        total += remaining;
        listing += listingLine(*manifest, remaining, manifest->getPendingTotalSize());
    }
    if (requests.empty()) {
        (void)ask(downloadedText(DownloadedNoDataText), DownloadedCopyErrorTitle, DownloadedOkSet,
                  DownloadedErrorMessage);
        return 1;
    }
    application.setDatasetActivity(DownloadedActivityGoesOn);
    if (!zemUI::isAffirmativeUserOption(
            ask(listing, DownloadedNoTitle, DownloadedOkCancelSet, DownloadedQuestionMessage)))
        return 1;
    for (const auto& manifest : manifests) {
        if (!installPendingManifest(manifest, true)) {
            reportFatal(downloadedText(DownloadedDiskWriteText));
            return 1;
        }
    }
    mBoundary.send([] { getApplicationInterface().refreshStartupWindow(); });

    auto copying = std::make_shared<zemUtilities::cConcreteProgress>(cString(), 1);
    copying->setCancellable(true);
    copying->setText(manifests.size() > 1 ? downloadedText(DownloadedCopyingPluralText)
                                          : downloadedText(DownloadedCopyingText) + cString(u" ") +
                                                manifests[0]->getIdentifier());
    mBoundary.send([this, copying, total] {
        mTransferProgress = std::make_shared<zemUI::cProgressTimeEstimation>(
            std::make_shared<zemUI::cThreadedProgress>(copying), total, false);
    });
    showTransferProgress(true);
    copying->setProgress(0.0f);
    std::int64_t copied = 0;
    for (const auto& request : requests) {
        if (copying->isCancelled())
            break;
        const cFile source{cUNCPath(request->getURI())};
        cFile destination = request->getFile();
        // A copy that fails is found by the completeness test afterwards.
        (void)destination.create(true);
        (void)destination.remove();
        (void)source.copyTo(destination);
        copied += request->getExpectedSize();
        copying->setProgress(total > 0 ? static_cast<float>(static_cast<double>(copied) / static_cast<double>(total))
                                       : 1.0f);
    }
    for (const auto& manifest : manifests) {
        manifest->resetCompleteness();
        manifest->loadLocalManifest();
    }
    // The start-up window gets its own progress back either way: it stays
    // open over what follows.
    showTransferProgress(false);
    if (copying->isCancelled()) {
        if (askToDelete(DownloadedCopySavedText, DownloadedCopyCanceledTitle, DownloadedDeleteCopiedBox))
            recycleDatasetFolders(manifests);
        return 1;
    }
    return 0;
}

}  // namespace Lumivor
