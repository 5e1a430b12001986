#pragma once

#include "volume/cDatasetManifest.h"

#include "net/cDownloadableFile.h"

#include "io/cFile.h"

#include "core/cErrorProducer.h"
#include "core/text/cString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Lumivor {

// The outcome of a manifest's last download attempt.
enum ManifestStatus : int {
    ManifestDownloadFailed = 0,
    ManifestHostUnresolved = 1,
    ManifestSignatureInvalid = 2,
    // No failed attempt, or no attempt at all.
    ManifestOk = 4,
};

// The signed manifest of one dataset as the downloaded-dataset manager
// handles it: the local "manifest.jwt" in the dataset folder, which says what
// the files on disk should be now, and a pending one (freshly downloaded and
// verified, or found on a dataset disk), which says what they should be
// after an update. Downloads and verifies the pending manifest, parses
// either into a cDatasetInfo, tests the dataset folder for completeness,
// installs the pending manifest as the local one, finds a dataset disk and
// removes the files no manifest lists.
//
// Diagnostic lines (with isVerboseDatasetLoad) are suppressed information
// records of the manifest, or of the cDatasetInfo whose test they belong to.
// Made for one load and used on its thread; removeStrayFiles may then run on
// another thread while nothing else uses the manifest.
class cDownloadedDatasetManifest : public cDatasetManifest, public zemCore::cErrorProducer {
public:
    using tFiles = std::vector<std::shared_ptr<zemNetworking::cDownloadableFile>>;

    // One parsed manifest: a download request per file (address, destination
    // in the dataset folder, expected size), the dataset's name, the total
    // size and each request's expected hash; and the findings of the last
    // completeness test, kept until resetCompleteness.
    class cDatasetInfo : public zemCore::cErrorProducer {
    public:
        using tHashes = std::map<std::shared_ptr<zemNetworking::cDownloadableFile>, zemCore::cString>;

        cDatasetInfo(tFiles files, const zemCore::cString& name, std::int64_t totalSize, tHashes hashes);
        ~cDatasetInfo() override;

        // The files that are missing, of the wrong size or (with hashes) of
        // the wrong content. Sizes are compared first; the first bad file
        // turns the test into a hash test of all files. A finding stands
        // until resetCompleteness; a test that found nothing runs again in
        // full on the next call. A file that cannot be read for its hash is
        // bad.
        const tFiles& checkFiles(bool verifyHashes);
        // The findings forgotten, so that the next test runs again.
        void resetCompleteness();

        const tFiles& getFiles() const { return mFiles; }
        const zemCore::cString& getName() const { return mName; }
        std::int64_t getTotalSize() const { return mTotalSize; }
        const tHashes& getHashes() const { return mHashes; }
        const tFiles& getMissingFiles() const { return mMissingFiles; }
        // The bytes still to fetch for the missing files: a file's expected
        // size less what its ".download" partial file already holds.
        std::int64_t getRemainingBytes() const { return mRemainingBytes; }

    private:
        void checkOnce(bool verifyHashes);
        // Whether the file's content has the expected hash.
        bool hasExpectedContent(const std::shared_ptr<zemNetworking::cDownloadableFile>& request);
        void reportVerbose(const zemCore::cString& line);

        tFiles mFiles;
        zemCore::cString mName;
        std::int64_t mTotalSize;
        tHashes mHashes;
        tFiles mMissingFiles;
        std::int64_t mRemainingBytes = 0;
    };

    // Reads nothing from disk: status ManifestOk, no infos, no pending file.
    cDownloadedDatasetManifest(const zemImaging::cNetworkDatasetReference& reference,
                               const zemIO::cUNCPath& datasetFolder);
    // Deletes a downloaded pending manifest: it lies in the temporary folder,
    // where nothing else would ever remove it.
    ~cDownloadedDatasetManifest() override;
    cDownloadedDatasetManifest(const cDownloadedDatasetManifest&) = delete;
    cDownloadedDatasetManifest& operator=(const cDownloadedDatasetManifest&) = delete;

    // Downloads the manifest into a new temporary file and verifies its
    // signature; true when the pending file now holds a verified manifest.
    // connectTimeoutMs 0 leaves the transfer library's default. Sets the
    // status; a temporary file that holds no verified manifest is deleted,
    // and so is a downloaded manifest that a new pending one replaces.
    bool downloadManifest(std::int32_t connectTimeoutMs);
    // Whether the file is a compact JWS whose signature verifies with the
    // certificate of the application preference
    // "secureDocumentCertificateKey" (blanks removed). False for anything
    // that fails on the way.
    bool verifySignature(const zemIO::cFile& manifestFile);
    // The manifest in the file, its signature unchecked; empty when the
    // file does not exist. Throws cExceptionBase for a file that is no JWS
    // and for an entry whose "url" is not a plain relative path inside the
    // dataset folder.
    std::shared_ptr<cDatasetInfo> readManifest(const zemIO::cFile& manifestFile);
    // The local manifest; a damaged one counts as missing, with a warning.
    void loadLocalManifest();
    void loadPendingManifest();
    // Takes an existing manifest file (of a dataset disk or a chosen folder)
    // as the pending one, its "file" URI as the manifest address, when its
    // signature verifies as a downloaded one must; otherwise nothing changes
    // but the status, ManifestSignatureInvalid, and the answer is false.
    bool adoptManifestFile(const zemIO::cFile& manifestFile);
    // The first dataset drive holding the dataset's folder decides: its
    // "manifest.jwt" is adopted, or without one (or with one whose signature
    // fails) the search fails.
    bool findDatasetDisk();
    void clearManifests();
    // Makes the pending manifest the local "manifest.jwt" through a ".temp"
    // copy that replaces it in one step, so that a failure leaves the old
    // one. elevate hands a failed folder creation or copy to the privileged
    // file object. The local info is not reloaded.
    bool installPendingManifest(bool elevate);
    bool isLocalDatasetComplete();
    bool isPendingDatasetComplete();

    int getManifestStatus() const { return mStatus; }
    // The pending manifest's name, else the identifier.
    zemCore::cString getDisplayName() const;
    // -1 without a pending manifest.
    std::int64_t getPendingTotalSize() const;
    tFiles getPendingMissingFiles();
    // -1 without a pending manifest.
    std::int64_t getPendingRemainingBytes();
    void resetCompleteness();
    // Deletes the files in the dataset folder that the local manifest does
    // not list (hidden files and the manifest stay) and then the folders
    // left empty; true when anything was removed.
    bool removeStrayFiles();

    std::shared_ptr<cDatasetInfo> getLocalInfo() const { return mLocalInfo; }
    std::shared_ptr<cDatasetInfo> getPendingInfo() const { return mPendingInfo; }
    zemIO::cFile getPendingFile() const { return mPendingFile; }

private:
    void reportVerbose(const zemCore::cString& line);
    // The pending file becomes the given one; a downloaded one it replaces
    // is deleted.
    void setPendingFile(const zemIO::cFile& file, bool downloaded);

    std::shared_ptr<cDatasetInfo> mLocalInfo;
    zemIO::cFile mPendingFile;
    // Whether the pending file is a download of ours in the temporary folder
    // (not a dataset disk's or a chosen folder's manifest).
    bool mPendingDownloaded = false;
    std::shared_ptr<cDatasetInfo> mPendingInfo;
    int mStatus = ManifestOk;
    const tFiles mNoFiles;
};

}  // namespace Lumivor
