#pragma once

#include "volume/cDatasetManager.h"
#include "volume/cDownloadedDatasetManifest.h"

#include "core/cVersion.h"
#include "core/threads/cThreadBoundary.h"
#include "io/SpecialFolder.h"
#include "io/cUNCPath.h"
#include "system/cThreadedProgressAction.h"
#include "ui/UserOption.h"
#include "ui/overlay/cQuestionOptions.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace zemCore {
class cProgress;
}
namespace zemUI {
class cOptionPaneOptions;
}

namespace Lumivor {

// The dataset manager of the desktop application: before the base class
// loads the datasets named in the preference "datasets", it makes sure each
// is on disk, current and intact below the dataset root (a folder per
// identifier), downloading the signed manifests, fetching what is missing
// from the content server or a dataset disk, and afterwards removing the
// files no manifest lists on a thread of its own.
//
// loadDatasets and the steps it calls run on the loading thread (the
// initializer thread at start-up); questions, the folder dialog and the
// start-up window's progress are handed to the main thread, and the loading
// thread waits for them. Everything the application does for these steps
// goes through cApplicationInterface.
class cDownloadedDatasetManager : public cDatasetManager {
public:
    using tManifests = std::vector<std::shared_ptr<cDownloadedDatasetManifest>>;
    using tDatasets = std::vector<std::shared_ptr<cLumivorDataset>>;

    cDownloadedDatasetManager();
    ~cDownloadedDatasetManager() override;

    // 0: the datasets are loaded; 1: failed (reported) or given up; 2: the
    // user cancelled a download. A load restarted from the download step
    // (proxy bypass, Retry) starts from an empty list and its result is the
    // result.
    int loadDatasets(std::shared_ptr<zemCore::cProgress> progress) override;

    // From "3.2" to "3.6"; an older or newer version is reported when the
    // load is verbose.
    bool isDatasetVersionSupported(const zemCore::cVersion& version);
    // Per manifest, in order, the description file in the identifier's
    // folder below the root, where the file exists.
    std::vector<zemIO::cUNCPath> listDescriptionFiles(zemIO::SpecialFolder root, const tManifests& manifests) const;
    // The first manifest of the dataset's identifier (exact text).
    static std::shared_ptr<cDownloadedDatasetManifest> findManifestFor(const std::shared_ptr<cLumivorDataset>& dataset,
                                                                       const tManifests& manifests);
    // None for an empty path, a missing file or null JSON; a file that is
    // not JSON throws.
    static std::shared_ptr<cLumivorDataset> openDescriptionFile(const zemIO::cUNCPath& file);
    // The background clean-up: the stray files of each dataset's folder.
    static zemUtilities::cThreadedProgressAction::Status removeStrayFilesOfDatasets(
        const tDatasets& datasets, const tManifests& manifests, const std::shared_ptr<zemCore::cProgress>& progress);

    // Lists what the manifests still need, asks, installs their manifests
    // and downloads the files (4 at a time, resuming partial files). 0: go
    // on; 1: failed or given up; 2: cancelled by the user; the result of a
    // restarted load or of the disk copy passes through.
    int downloadMissingFiles(const tManifests& manifests, std::shared_ptr<zemCore::cProgress> loadProgress);
    // Copies the datasets from a dataset disk or a folder the user chooses.
    // 0: copied; 1: given up, failed or cancelled.
    int copyFromDatasetDisk(const tManifests& manifests);
    // Shows the question on the main thread and waits for the answer; the
    // question's verification box holds the user's choice afterwards.
    zemUI::UserOption askOnMainThread(zemUI::cOptionPaneOptions& question);
    // True puts the transfer progress in the start-up window, keeping the
    // window's own; false gives it back.
    void showTransferProgress(bool show);

    std::shared_ptr<zemCore::cProgress> getTransferProgress() const { return mTransferProgress; }

    // Why an identifier cannot name a dataset folder; empty when it can.
    static zemCore::cString refuseIdentifier(const zemCore::cString& identifier);
    // A byte count as the listings write it: "1.5 MB", "1024.0 bytes".
    static zemCore::cString formatListingSize(std::int64_t bytes);

private:
    // The listing's line of one dataset, after its heading.
    static zemCore::cString listingLine(const cDownloadedDatasetManifest& manifest, std::int64_t remaining,
                                        std::int64_t total);
    zemUI::UserOption ask(const zemCore::cString& message, std::int32_t titleId, zemUI::QuestionOptionSet optionSet,
                          zemUI::QuestionMessageType messageType);
    // The cancellation notice; true when the user ticked the box.
    bool askToDelete(std::int32_t messageId, std::int32_t titleId, std::int32_t boxId);
    static void recycleDatasetFolders(const tManifests& manifests);
    void reportFatal(const zemCore::cString& message);
    // Starts the removal of stray files, leaving out the datasets whose
    // newer manifest could not be installed: their folders may hold the
    // update's files, which the old local manifest does not list.
    void startCleanUp(const tManifests& manifests);
    // The manifest's installPendingManifest, remembering a failure for the
    // clean-up of this load.
    bool installPendingManifest(const std::shared_ptr<cDownloadedDatasetManifest>& manifest, bool elevate);

    // Tells a load that the download step restarted it.
    std::uint64_t mLoadsStarted = 0;
    // This load's manifests whose pending manifest failed to install.
    std::set<const cDownloadedDatasetManifest*> mUninstalledManifests;
    std::shared_ptr<zemCore::cProgress> mTransferProgress;
    std::shared_ptr<zemCore::cProgress> mSavedStartupProgress;
    // Declared last, so that calls still waiting are dropped first.
    zemCore::cThreadBoundary mBoundary;
};

}  // namespace Lumivor
