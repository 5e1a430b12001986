/*
 * Keeps one dataset folder in step with a signed manifest. A manifest arrives by download or from
 * a disk, has its signature verified, and becomes the pending file; readManifest then turns it
 * into one request per file, and cDatasetInfo tests those requests against the folder. The same
 * parser and tests serve the local manifest. The local and pending infos change only when they are
 * loaded or cleared, so after a download or an install the matching load call has to follow.
 * Completeness findings are cached in each info and must be reset once files have changed.
 */
#include "volume/cDownloadedDatasetManifest.h"

#include "volume/DatasetLoadSwitches.h"

#include "net/cDownloadManager.h"
#include "system/PreferenceLocations.h"
#include "system/cBufferedDocument.h"
#include "io/cAuthenticatedFile.h"
#include "io/cFileInputStream.h"
#include "io/cFileIterator.h"
#include "io/cJWS.h"
#include "io/URLText.h"
#include "io/cNEHash.h"
#include "io/isPathInsideFolder.h"
#include "io/nativePath.h"
#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "core/text/LocalizedString.h"
#include "host/files/drives.h"
#include "host/files/files.h"

#include <cmath>
#include <exception>
#include <limits>
#include <set>
#include <string>
#include <string_view>

namespace Lumivor {
namespace {

using zemCore::cString;
using zemIO::cFile;
using zemIO::cUNCPath;
using zemNetworking::cDownloadableFile;

constexpr int kManifestVerifyingText = 986;

cString manifestPathText(const cFile& file) {
    return file.getPath().toString();
}

// A manifest's "size": a double cut toward zero, held to what 64 bits take.
std::int64_t manifestEntrySize(double size) {
    // 2^63 is exact as a double while the largest 64-bit integer is not, so the upper test uses >=
    // and the lower one <. The cast below then sees only values that fit: 1500.9 gives 1500,
    // -1500.9 gives -1500, and -2^63 itself passes unchanged.
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (size >= kLimit)
        return std::numeric_limits<std::int64_t>::max();
    if (size < -kLimit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(size));
}

// Adds two sizes and stops at the 64-bit ends instead of wrapping. A sum overflows only when both
// numbers have the same sign, so the sign of b alone tells which end was passed: the largest value
// plus 1 stays the largest value.
std::int64_t manifestSizeSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

// Whether an entry's "url" names a file inside the dataset folder in both
// the forms made of it: the destination joins the text as it stands to the
// dataset folder, the source (download or disk copy) resolves it %-decoded,
// up to its query, against the manifest's address. A backslash is refused
// outright: a separator on one system, a name's character on another.
bool isManifestEntryInsideFolder(const std::string& url) {
    if (url.find('\\') != std::string::npos || !zemIO::isPathInsideFolder(url))
        return false;
    // The decoded text is checked again because escapes can hide what the first test looks for:
    // "a%5Cb" holds no backslash until it is decoded. The string needs a name of its own, since
    // the view below points into it.
    const std::string decoded = zemIO::decodeURLText(cString(url)).toStdString();
    const std::string_view source = std::string_view(decoded).substr(0, decoded.find_first_of("?#"));
    return source.find('\\') == std::string_view::npos && zemIO::isPathInsideFolder(source);
}

// Removes through a copy, so that callers can pass a const file. The answer of remove is dropped:
// a file that cannot be deleted changes no caller's result.
void deleteManifestFile(const cFile& file) {
    cFile(file).remove();
}

}  // namespace

// ---------------------------------------------------------------------------
// cDatasetInfo

cDownloadedDatasetManifest::cDatasetInfo::cDatasetInfo(tFiles files, const cString& name, std::int64_t totalSize,
                                                       tHashes hashes)
    : mFiles(std::move(files)), mName(name), mTotalSize(totalSize), mHashes(std::move(hashes)) {}

cDownloadedDatasetManifest::cDatasetInfo::~cDatasetInfo() = default;

void cDownloadedDatasetManifest::cDatasetInfo::reportVerbose(const cString& line) {
    if (isVerboseDatasetLoad())
        reportInformation(line, true);
}

// Runs a quick size pass and, only if that finds something, a full hash pass. With three files of
// which the second has the wrong size, the first pass stops at the second and the next pass looks
// at all three. The reference returned is to the member list, so resetCompleteness empties it for
// whoever still holds it.
const cDownloadedDatasetManifest::tFiles& cDownloadedDatasetManifest::cDatasetInfo::checkFiles(bool verifyHashes) {
    if (!mMissingFiles.empty() || mFiles.empty())
        return mMissingFiles;
    checkOnce(verifyHashes);
    if (!verifyHashes && !mMissingFiles.empty()) {
        // checkOnce appends to the list and does not clear it; without this the file found by the
        // size pass would be listed twice. The byte count needs no such care, as checkOnce starts
        // it at 0.
        mMissingFiles.clear();
        checkOnce(true);
    }
    return mMissingFiles;
}

// One pass over the requests, filling mMissingFiles and mRemainingBytes together. The caller must
// hand it an empty list. Without hashes the pass ends at the first bad file, so its byte count
// covers that file alone and is good only for deciding on a second pass.
void cDownloadedDatasetManifest::cDatasetInfo::checkOnce(bool verifyHashes) {
    mRemainingBytes = 0;
    // Only the hash pass reads whole files, so only it shows progress. The pointer may be null,
    // and the pass then runs without a display.
    const std::shared_ptr<zemCore::cProgress> progress = verifyHashes ? getHashProgress() : nullptr;
    if (progress) {
        progress->setRunning(true);
        progress->setText(zemCore::formatLocalizedString(kManifestVerifyingText, cString(u"<DATASET_NAME>"), mName));
    }
    for (const auto& request : mFiles) {
        const cFile& destination = request->getFile();
        const std::int64_t expected = request->getExpectedSize();
        const bool exists = destination.exists();
        // The size is asked only of a file that exists. A right size is also the condition for
        // hashing below, which spares reading a file already known to be bad.
        const bool sizeRight = exists && static_cast<std::int64_t>(destination.getSize()) == expected;
        bool good = sizeRight;
        // With the right size and no hash test wanted, none of the branches applies and good stays
        // true.
        if (sizeRight && verifyHashes)
            good = hasExpectedContent(request);
        else if (!exists)
            reportVerbose("Dataset File Missing: " + manifestPathText(destination));
        else if (!sizeRight)
            reportVerbose("Dataset File Incorrect Size: " + manifestPathText(destination));
        if (good)
            continue;

        // A partial file as long as the whole one (or longer) is damaged,
        // not nearly done: all of the file is still to come.
        const cFile partial = request->getPartialFile();
        // With 1000 bytes expected, a partial file of 400 adds 600 to the remaining bytes, one of
        // 1000 or 1200 adds the full 1000, and a missing one counts as 0 and adds 1000 too.
        const std::int64_t partialSize = partial.exists() ? static_cast<std::int64_t>(partial.getSize()) : 0;
        // Held to 64 bits as the total is: a manifest may claim any size.
        mRemainingBytes = manifestSizeSum(mRemainingBytes, partialSize < expected ? expected - partialSize : expected);
        mMissingFiles.push_back(request);
        if (!verifyHashes) {
            reportVerbose(u"Found incorrect file size, starting over using hashes");
            // The rest of the list is left to the hash pass, which starts again from the first
            // file.
            break;
        }
    }
    if (verifyHashes) {
        reportVerbose(mMissingFiles.empty() ? u"Hash Verification Complete: No Errors"
                                            : u"Hash Verification Complete: Errors Found");
        if (progress)
            progress->setRunning(false);
    }
}

bool cDownloadedDatasetManifest::cDatasetInfo::hasExpectedContent(
    const std::shared_ptr<cDownloadableFile>& request) {
    const cDownloadableFile& file = *request;
    // The map is keyed by the pointer, not by path or address, so the lookup succeeds only for the
    // very request object that readManifest entered.
    const auto expected = mHashes.find(request);
    // A manifest entry without "hash" reads as the empty text.
    if (expected == mHashes.end() || expected->second.isEmpty()) {
        reportVerbose("No hash available: " + manifestPathText(file.getFile()));
        // Without a hash to compare, the matching size already tested in checkOnce has to be
        // enough.
        return true;
    }
    cString hash;
    try {
        zemIO::cFileInputStream stream(file.getFile());
        hash = zemCrypto::cNEHash(zemCrypto::HashAlgorithm::SHA1).hashStream(stream);
    } catch (const zemCore::cExceptionBase&) {
        // Unreadable content is not the expected content.
        reportVerbose("Invalid hash: " + manifestPathText(file.getFile()));
        return false;
    }
    // The hashes are compared as text, so the manifest must write them in the form hashStream
    // returns.
    if (hash == expected->second)
        return true;
    reportVerbose("Invalid hash: " + manifestPathText(file.getFile()));
    return false;
}

// The empty list is what makes checkFiles test again, so call this after files were fetched or
// changed; otherwise the old findings are returned.
void cDownloadedDatasetManifest::cDatasetInfo::resetCompleteness() {
    mMissingFiles.clear();
    mRemainingBytes = 0;
}

// ---------------------------------------------------------------------------
// cDownloadedDatasetManifest

cDownloadedDatasetManifest::cDownloadedDatasetManifest(const zemImaging::cNetworkDatasetReference& reference,
                                                       const cUNCPath& datasetFolder)
    : cDatasetManifest(reference, datasetFolder) {}

cDownloadedDatasetManifest::~cDownloadedDatasetManifest() {
    // An adopted manifest belongs to the disk or folder it was found in, so it stays.
    if (mPendingDownloaded)
        deleteManifestFile(mPendingFile);
}

// The old file is deleted before the member is overwritten, as its path would be lost afterwards.
// Setting the same file again must not delete it, hence the comparison. mPendingInfo is not
// touched and describes the earlier manifest until loadPendingManifest or clearManifests runs.
void cDownloadedDatasetManifest::setPendingFile(const cFile& file, bool downloaded) {
    if (mPendingDownloaded && file != mPendingFile)
        deleteManifestFile(mPendingFile);
    mPendingFile = file;
    mPendingDownloaded = downloaded;
}

void cDownloadedDatasetManifest::reportVerbose(const cString& line) {
    if (isVerboseDatasetLoad())
        reportInformation(line, true);
}

// Only a verified file gets as far as setPendingFile, so every failure leaves the earlier pending
// file in place. On success the manifest is still unparsed; loadPendingManifest does that.
bool cDownloadedDatasetManifest::downloadManifest(std::int32_t connectTimeoutMs) {
    if (isOverrideManifests())
        return false;
    // Set before the next test, so that false together with ManifestOk means nothing was tried.
    // With overridden manifests the call returns earlier still and the status keeps its last
    // value.
    mStatus = ManifestOk;
    if (mReference.isEmpty() || mManifestFile.getPath().isEmpty())
        return false;
    reportVerbose("Attempting Manifest Download: " + mReference.getManifestUri().toString());

    const cFile temporary = cFile::createTemporaryFile();
    auto request = std::make_shared<cDownloadableFile>(mReference.getManifestUri());
    request->setFile(temporary);
    request->setConnectTimeout(connectTimeoutMs);
    {
        zemNetworking::cDownloadManager manager(1);
        manager.add(request);
        // A run on this thread: it has ended when start returns.
        manager.start(true);
        manager.stop();
        // A transfer that completed with an empty file counts as failed: it goes on to the
        // clean-up below and ends as a download error, not as a bad signature.
        if (manager.getState() == zemNetworking::DownloadState::Completed && temporary.exists() &&
            temporary.getSize() > 0) {
            reportVerbose("Downloaded manifest to " + manifestPathText(temporary));
            if (verifySignature(temporary)) {
                reportVerbose(u"Signature Verified");
                setPendingFile(temporary, true);
                return true;
            }
            reportVerbose(u"Signature Invalid");
            deleteManifestFile(temporary);
            mStatus = ManifestSignatureInvalid;
            return false;
        }
    }
    // Nothing of a failed transfer is worth keeping in the temporary folder.
    deleteManifestFile(temporary);
    deleteManifestFile(request->getPartialFile());
    // A host name that cannot be resolved gets a status of its own, so that callers can tell it
    // from every other failed transfer.
    if (request->getError() == zemNetworking::DownloadError::HostResolveError) {
        reportVerbose(u"Host Resolve Error downloading manifest");
        mStatus = ManifestHostUnresolved;
    } else {
        reportVerbose(u"Generic download error downloading manifest");
        mStatus = ManifestDownloadFailed;
    }
    return false;
}

bool cDownloadedDatasetManifest::verifySignature(const cFile& manifestFile) {
    // Reading the file, parsing the token and checking the key can all throw. Both handlers turn
    // that into false, so callers need no handling of their own.
    try {
        const zemUtilities::cBufferedDocument document(manifestFile, zemIO::TextEncoding::Native);
        const zemCrypto::cJWS token(document.text());
        const auto preferences = zemUtilities::getPreferences(zemIO::SpecialFolder::None);
        const cString key(u"secureDocumentCertificateKey");
        if (!preferences || !preferences->hasPreference(key))
            return false;
        return token.verify(preferences->getString(key, cString()).replaceAll(cString(u" "), cString()));
    } catch (const std::exception&) {
        return false;
    } catch (const zemCore::cExceptionBase&) {
        // A file that is no JWS at all verifies no better than a bad
        // signature.
        return false;
    }
}

// Each entry gets two locations: the source is resolved against the reference's manifest address,
// the destination against the folder of the local manifest, wherever manifestFile itself lies. For
// a disk's manifest, "vol/a.dat" is thus read from beside that manifest and written to "vol/a.dat"
// in the dataset folder. The signature is not looked at here, so a pending file has to be verified
// before.
std::shared_ptr<cDownloadedDatasetManifest::cDatasetInfo> cDownloadedDatasetManifest::readManifest(
    const cFile& manifestFile) {
    if (!manifestFile.exists())
        return nullptr;
    reportVerbose("Loading manifest from " + manifestPathText(manifestFile));
    const cUNCPath folder = mManifestFile.getPath().getParent();
    const zemUtilities::cBufferedDocument document(manifestFile, zemIO::TextEncoding::Native);
    const zemCrypto::cJWS token(document.text());
    // A reference into the token, which must therefore outlive the loop. A null payload gives an
    // info without files, not a null pointer.
    const json11::Json& payload = token.getPayload();

    tFiles files;
    cDatasetInfo::tHashes hashes;
    cString name;
    std::int64_t totalSize = 0;
    if (!payload.is_null()) {
        name = cString(payload["name"].string_value());
        // A missing key reads as an empty list, an empty text or 0 in json11 and does not throw. A
        // single refused entry makes the whole manifest unreadable, since nothing is returned
        // until all entries have passed.
        for (const json11::Json& entry : payload["files"].array_items()) {
            const std::string& url = entry["url"].string_value();
            // Quoted and escaped as JSON: a control character or a NUL
            // would hide the rest of the message.
            if (!isManifestEntryInsideFolder(url))
                throw zemCore::cExceptionBase("The manifest " + manifestPathText(manifestFile) + " is damaged: the entry " +
                                              cString(json11::Json(url).dump()) +
                                              " is not a file inside the dataset folder.");
            const std::int64_t size = manifestEntrySize(entry["size"].number_value());
            auto request = std::make_shared<cDownloadableFile>(
                zemIO::cURI(mReference.getManifestUri(), cString(url), true));
            request->setExpectedSize(size);
            request->setFile(cFile(cUNCPath(folder, cUNCPath(cString(url)))));
            // The map takes its copy of the pointer first, because push_back moves the request
            // away. Two entries with the same "url" stay two requests, each with its own hash and
            // its own share of the total.
            hashes.emplace(request, cString(entry["hash"].string_value()));
            files.push_back(std::move(request));
            totalSize = manifestSizeSum(totalSize, size);
        }
    }
    return std::make_shared<cDatasetInfo>(std::move(files), name, totalSize, std::move(hashes));
}

void cDownloadedDatasetManifest::loadLocalManifest() {
    try {
        // When readManifest throws, this assignment does not happen and an earlier info would live
        // on; the handler therefore resets it. A file that does not exist gives null without a
        // warning.
        mLocalInfo = readManifest(mManifestFile);
    } catch (const zemCore::cExceptionBase& error) {
        // A damaged local manifest is repaired like a missing one, not the
        // end of the start-up.
        mLocalInfo.reset();
        reportWarning("The local manifest " + manifestPathText(mManifestFile) + " cannot be read and counts as missing: " +
                      error.message);
    }
}

void cDownloadedDatasetManifest::loadPendingManifest() {
    // An exception goes on to the caller here, unlike in loadLocalManifest, and mPendingInfo then
    // keeps its earlier value.
    mPendingInfo = readManifest(mPendingFile);
}

bool cDownloadedDatasetManifest::adoptManifestFile(const cFile& manifestFile) {
    if (!manifestFile.exists())
        return false;
    // A disk carries the server's signed manifest; one that does not verify
    // would choose the files, sizes and hashes that get installed as trusted.
    if (!verifySignature(manifestFile)) {
        reportVerbose("Signature Invalid: " + manifestPathText(manifestFile));
        mStatus = ManifestSignatureInvalid;
        return false;
    }
    // The address must change before loadPendingManifest, as readManifest resolves each file's
    // source against it. It stays changed: a later downloadManifest would use this address too.
    mReference.setManifestUri(manifestFile.toURI());
    setPendingFile(manifestFile, false);
    loadPendingManifest();
    return true;
}

bool cDownloadedDatasetManifest::findDatasetDisk() {
    for (const std::string& root : host::removableMountPoints()) {
        // For a disk mounted at "/media/disk" and the identifier "abc", this is
        // "/media/disk/abc/", and the manifest is looked for directly in it.
        const cUNCPath folder =
            zemIO::locationFromNativePath(root, true).concatenate(cUNCPath(getIdentifier() + "/"));
        if (!cFile(folder).exists())
            continue;
        const cFile manifest(folder.concatenate(cUNCPath("manifest.jwt")));
        return manifest.exists() && adoptManifestFile(manifest);
    }
    return false;
}

void cDownloadedDatasetManifest::clearManifests() {
    mManifestFile = cFile();
    // Going through setPendingFile also deletes a downloaded manifest. With the local path emptied
    // above, downloadManifest returns false from now on; the status and the reference keep their
    // values.
    setPendingFile(cFile(), false);
    mLocalInfo.reset();
    mPendingInfo.reset();
}

bool cDownloadedDatasetManifest::installPendingManifest(bool elevate) {
    if (!mPendingFile.exists())
        return false;
    // The privileged file object does nothing on this system; with elevate
    // its answer decides, so a failure stays one.
    cFile folder(mManifestFile.getPath().getParent());
    if (!folder.exists() && !folder.createDirectories() &&
        !(elevate && zemIO::cAuthenticatedFile(folder).createDirectories()))
        return false;
    // The copy goes into the dataset folder, so that the rename below stays within one folder. The
    // suffix keeps it apart from the local manifest even when the pending file is itself called
    // "manifest.jwt".
    const cFile temporary(folder.getPath().concatenate(cUNCPath(mPendingFile.getName() + ".temp")));
    if (!mPendingFile.copyTo(temporary) && !(elevate && zemIO::cAuthenticatedFile(mPendingFile).copyTo(temporary)))
        return false;
    // One rename over the old manifest: no moment without one.
    const auto from = zemIO::nativePath(temporary.getPath());
    const auto to = zemIO::nativePath(mManifestFile.getPath());
    // If either path has no native form, or the rename fails, the copy is deleted below and the
    // old manifest remains. The pending file is kept in every case.
    if (from && to && host::replaceFile(*from, *to))
        return true;
    deleteManifestFile(temporary);
    return false;
}

bool cDownloadedDatasetManifest::isLocalDatasetComplete() {
    if (isOverrideManifests())
        return true;
    if (!mLocalInfo)
        return false;
    // The test must come before the byte count is read: the count starts at 0, so an untested info
    // would pass as complete. Findings of an earlier test are reused, so call resetCompleteness
    // after fetching files.
    mLocalInfo->checkFiles(isVerifyDatasetHashes());
    return mLocalInfo->getRemainingBytes() == 0;
}

bool cDownloadedDatasetManifest::isPendingDatasetComplete() {
    if (!mPendingInfo)
        return false;
    mPendingInfo->checkFiles(isVerifyDatasetHashes());
    return mPendingInfo->getRemainingBytes() == 0;
}

cString cDownloadedDatasetManifest::getDisplayName() const {
    return mPendingInfo ? mPendingInfo->getName() : getIdentifier();
}

std::int64_t cDownloadedDatasetManifest::getPendingTotalSize() const {
    // -1 keeps "no manifest" apart from a manifest whose sizes add up to 0.
    return mPendingInfo ? mPendingInfo->getTotalSize() : -1;
}

// Returns a copy of the list, which outlasts a later reset, but the requests in it are shared with
// the info.
cDownloadedDatasetManifest::tFiles cDownloadedDatasetManifest::getPendingMissingFiles() {
    return mPendingInfo ? mPendingInfo->checkFiles(isVerifyDatasetHashes()) : mNoFiles;
}

std::int64_t cDownloadedDatasetManifest::getPendingRemainingBytes() {
    if (!mPendingInfo)
        return -1;
    mPendingInfo->checkFiles(isVerifyDatasetHashes());
    return mPendingInfo->getRemainingBytes();
}

void cDownloadedDatasetManifest::resetCompleteness() {
    if (mLocalInfo)
        mLocalInfo->resetCompleteness();
    if (mPendingInfo)
        mPendingInfo->resetCompleteness();
}

// Judges by mLocalInfo as last loaded. After installPendingManifest the local manifest has to be
// loaded again first, or files that only the new manifest lists would be deleted as strays.
bool cDownloadedDatasetManifest::removeStrayFiles() {
    // Without a local info nothing would be listed and every visible file but the manifest would
    // go, so the pass does not start.
    if (isOverrideManifests() || !mLocalInfo)
        return false;
    const cFile folder(mManifestFile.getPath().getParent());
    std::set<cString> listed;
    for (const auto& request : mLocalInfo->getFiles())
        listed.insert(manifestPathText(request->getFile()));

    bool removed = false;
    for (cFile& file : folder.listFiles(zemIO::cFileIterator::Recursive, false)) {
        // Files are matched by the text of their path. The manifest does not list itself and needs
        // its own exception.
        if (file.isHidden() || file == mManifestFile || listed.count(manifestPathText(file)) != 0)
            continue;
        // remove stands on the left so that it runs for each file; the other way round, || would
        // skip it after the first success.
        removed = file.remove() || removed;
    }
    // A folder emptied by this pass may leave its parent empty for the next.
    for (bool again = true; again;) {
        again = false;
        for (cFile& entry : folder.listFiles(zemIO::cFileIterator::Recursive, true)) {
            // removeDirectory is relied on to fail for a folder that still holds something. For
            // "a/b" with both otherwise empty, "b" may go in one pass and "a" in the next; the
            // loop ends with the first pass that removes nothing.
            if (entry.isDirectory() && entry.removeDirectory())
                again = true;
        }
        removed = removed || again;
    }
    return removed;
}

}  // namespace Lumivor
