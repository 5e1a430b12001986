// The bookmark packs that the preferences list under "bookmarks": checked
// against the installed ones while the store loads, downloaded on a threaded
// progress action and checked against their hash, installed into locked
// root folders before the main window shows.
//
// The hand-over between the threads always ends: the check or the download
// action sets the check-done flag on every path, and the installation waits
// for it and for the downloads at most kPackHandOverLimit on its clock. A
// pack server that trickles its bytes does not hold the start: the packs
// that arrive after the wait are installed on the main thread when the
// action ends. A changed pack keeps its installed folder until its new file
// has passed the hash check.

#include "app/bookmarks/detail/cConfiguredPacks.h"

#include "app/bookmarks/cFavoritesManager.h"

#include "app/core/cLumivor.h"

#include "system/PreferenceLocations.h"
#include "system/cBase64.h"
#include "system/cUtilityApplication.h"
#include "net/cDownloadManager.h"
#include "net/cDownloadableFile.h"
#include "io/cFileInputStream.h"
#include "io/cNEHash.h"
#include "io/cZipEntryCollection.h"
#include "core/cApplication.h"
#include "core/cExceptionBase.h"
#include "core/cProgress.h"
#include "core/text/LocalizedString.h"
#include "core/threads/cThreadBoundary.h"

#include "host/time/clock.h"

#include <algorithm>
#include <utility>

namespace Lumivor::detail {

using zemCore::cString;
using zemIO::cPath;

namespace {

constexpr std::int32_t kDownloadingString = 448;
constexpr std::int32_t kInstallingString = 985;
const cString kPacksKey("bookmarks");
const cString kInvalidHash("Invalid KBM hash.");
const cString kInvalidFile("Invalid KBM file");
// A pack server that accepts the connection and then says nothing fails the
// download instead of holding the start-up.
constexpr std::int32_t kConnectTimeoutMilliseconds = 30000;

zemUtilities::cThreadedProgressAction::Status endedWith(std::int32_t exitStatus) {
    zemUtilities::cThreadedProgressAction::Status status;
    status.exitStatus = exitStatus;
    return status;
}

cPath rootFolder(const cString& name) {
    return cPath("/" + name + "/");
}

bool lockedEditAllowed() {
    const auto* options = dynamic_cast<const zemUtilities::cUtilityApplication*>(zemCore::cApplication::instance());
    return options && options->hasOption(cString("allow-locked-bookmark-edit"));
}

void showStartupText(const cString& text) {
    if (auto* application = dynamic_cast<cLumivor*>(zemCore::cApplication::instance()))
        if (const auto progress = application->getStartupProgress()) progress->setText(text);
}

}  // namespace

cConfiguredPacks::cConfiguredPacks(cFavoritesManager& manager) : mManager(manager) {}

void cConfiguredPacks::setClock(std::shared_ptr<const host::cClock> clock) {
    mClock = std::move(clock);
}

std::vector<cConfiguredPacks::InstalledPack> cConfiguredPacks::getInstalledPacks() const {
    std::vector<InstalledPack> packs;
    for (const std::shared_ptr<FavoritesNode>& folder : mManager.getTree()->root->directories) {
        const auto identifier = folder->data.find(kPackIdentifierAttribute);
        if (identifier == folder->data.end()) continue;
        const cString& hash = folder->data.try_emplace(kPackHashAttribute).first->second;
        packs.push_back({folder->name, identifier->second, hash});
    }
    return packs;
}

// --- The check (the end of loading) ---

void cConfiguredPacks::check() {
    std::vector<InstalledPack> installed = getInstalledPacks();
    const auto preferences = zemUtilities::getPreferences(zemIO::SpecialFolder::None);
    if (!preferences || !preferences->hasPreference(kPacksKey)) {
        mObsoletePacks = std::move(installed);
        setPackCheckDone();
        return;
    }
    const std::uint64_t count = preferences->getArraySize(cPath(kPacksKey + "/"));
    for (std::uint64_t index = 0; index < count; ++index) {
        const cString prefix = kPacksKey + "/" + cString(index) + "/";
        const auto text = [&](const char* key) { return preferences->getString(cPath(prefix + key), cString()); };
        PackRecord record;
        record.url = zemIO::cURI(text("url"), true);
        record.identifier = text("identifier");
        record.name = text("name");
        record.hash = text("hash");
        mPackRecords.push_back(std::move(record));
    }
    for (PackRecord& record : mPackRecords) {
        const auto found = std::find_if(installed.begin(), installed.end(), [&](const InstalledPack& pack) {
            return pack.identifier == record.identifier;
        });
        if (found == installed.end()) continue;
        record.status = PackUpToDate;
        if (!zemUtilities::compareBase64Text(record.hash, found->hash))
            record.status = PackChanged;
        else if (found->name != record.name)
            mManager.setDirectoryName(rootFolder(found->name), record.name, false);
        if (!mManager.directoryExists(rootFolder(record.name), false)) record.status = PackFolderMissing;
        if (record.status != PackChanged) installed.erase(found);
    }
    mObsoletePacks = std::move(installed);
    // The action belongs to the main thread; from the initializer it goes
    // there through the boundary, and the installation's bounded wait
    // covers a main thread that never gets to it.
    try {
        if (mMainThread.post([weak = mManager.weak_from_this(), this] {
                if (weak.lock()) startPackDownload();
            }))
            return;
        mManager.reportWarning("The configured bookmark packs are not downloaded: the main thread cannot be reached", true);
    } catch (const zemCore::cExceptionBase& exception) {
        mManager.reportWarning("The configured bookmark packs are not downloaded: " + exception.message, true);
    }
    setPackCheckDone();
}

void cConfiguredPacks::startPackDownload() {
    try {
        zemUtilities::cThreadedProgressAction::start(
            [weak = mManager.weak_from_this(), this](std::shared_ptr<zemCore::cProgress>) {
                const auto alive = weak.lock();
                return alive ? downloadConfiguredPacks() : endedWith(2);
            },
            [weak = mManager.weak_from_this(), this](zemUtilities::cThreadedProgressAction::Status) {
                if (weak.lock()) onPackDownloadEnded();
            });
    } catch (const zemCore::cExceptionBase& exception) {
        mManager.reportWarning("The configured bookmark packs are not downloaded: " + exception.message, true);
        setPackCheckDone();
    }
}

void cConfiguredPacks::setPackCheckDone() {
    {
        const std::lock_guard lock(mPackCheckLock);
        mPackCheckDone = true;
    }
    mPackCheckChanged.notify_all();
}

// --- The downloads (the progress action's thread) ---

void cConfiguredPacks::setDownloading(bool downloading) {
    {
        const std::lock_guard lock(mPackCheckLock);
        mDownloading = downloading;
        if (downloading) mPackCheckDone = true;
    }
    mPackCheckChanged.notify_all();
}

zemUtilities::cThreadedProgressAction::Status cConfiguredPacks::downloadConfiguredPacks() {
    // The end is told on every path, also when the transfers throw.
    struct sEnded {
        cConfiguredPacks& packs;
        ~sEnded() { packs.setDownloading(false); }
    } ended{*this};
    return transferConfiguredPacks();
}

zemUtilities::cThreadedProgressAction::Status cConfiguredPacks::transferConfiguredPacks() {
    zemNetworking::cDownloadManager downloads;
    std::vector<std::pair<std::shared_ptr<zemNetworking::cDownloadableFile>, PackRecord*>> requests;
    for (PackRecord& record : mPackRecords) {
        if (record.status == PackUpToDate) continue;
        const zemIO::cFile file = zemIO::makeTemporaryFile(cString("kbm"));
        if (file.getPath().isEmpty()) {
            record.error = zemNetworking::downloadErrorText(zemNetworking::DownloadError::WriteError);
            continue;
        }
        auto request = std::make_shared<zemNetworking::cDownloadableFile>(record.url);
        request->setFile(file);
        request->setConnectTimeout(kConnectTimeoutMilliseconds);
        downloads.add(request);
        requests.emplace_back(std::move(request), &record);
    }
    if (requests.empty()) {
        setPackCheckDone();
        return endedWith(3);
    }
    const std::lock_guard packLock(mPackLock);
    setDownloading(true);

    // The manager's stop cancels what still runs, so the run is waited for
    // first; each transfer ends by its own time-outs.
    std::mutex endedLock;
    std::condition_variable endedChanged;
    bool ended = false;
    downloads.runningEvent.addListener(reinterpret_cast<std::uintptr_t>(&ended), [&](bool running) {
        if (running) return;
        {
            const std::lock_guard lock(endedLock);
            ended = true;
        }
        endedChanged.notify_all();
    });
    if (downloads.start(false)) {
        std::unique_lock lock(endedLock);
        endedChanged.wait(lock, [&] { return ended; });
    }
    downloads.stop();
    downloads.runningEvent.removeListener(reinterpret_cast<std::uintptr_t>(&ended));

    bool lastPassed = false;
    for (const auto& [request, record] : requests) {
        zemIO::cFile file = request->getFile();
        if (request->getState() != zemNetworking::DownloadState::Completed) {
            record->error = zemNetworking::downloadErrorText(request->getError());
            request->getPartialFile().remove();
            file.remove();
            continue;
        }
        cString digest;
        try {
            zemIO::cFileInputStream input(file);
            digest = zemCrypto::cNEHash(zemCrypto::HashAlgorithm::SHA256).hashStreamBase64(input);
        } catch (const zemCore::cExceptionBase&) {
            digest = cString();
        }
        lastPassed = !digest.isEmpty() && zemUtilities::compareBase64Text(digest, record->hash);
        if (lastPassed) {
            record->file = file;
        } else {
            record->error = kInvalidHash;
            file.remove();
        }
    }
    return endedWith(lastPassed ? 1 : 2);
}

// The action's completion, on the main thread: the packs the start did not
// wait for.
void cConfiguredPacks::onPackDownloadEnded() {
    bool late = false;
    {
        const std::lock_guard lock(mPackCheckLock);
        late = std::exchange(mPackInstallLate, false);
    }
    if (late) installArrivedPacks();
}

// --- The installation (start-up, before the main window shows) ---

bool cConfiguredPacks::waitForPackHandOver(const bool& flag, bool until,
                                            std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mPackCheckLock);
    while (flag != until) {
        const host::cClock::TimePoint now = mClock->now();
        if (now >= deadline) {
            mPackInstallLate = true;
            return false;
        }
        mPackCheckChanged.wait_for(lock, deadline - now);
    }
    return true;
}

void cConfiguredPacks::install() {
    const bool locked = !lockedEditAllowed();
    if (!mClock) mClock = std::make_shared<host::cSteadyClock>();
    // One deadline for the check and the downloads together.
    const host::cClock::TimePoint deadline = mClock->now() + kPackHandOverLimit;
    // A clock moved by hand wakes the wait so that it looks again.
    const std::shared_ptr<void> watch = mClock->watchMoves([this] {
        { const std::lock_guard lock(mPackCheckLock); }
        mPackCheckChanged.notify_all();
    });
    bool handedOver = waitForPackHandOver(mPackCheckDone, true, deadline);
    if (handedOver && [this] {
            const std::lock_guard lock(mPackCheckLock);
            return mDownloading;
        }()) {
        cString label;
        for (const PackRecord& record : mPackRecords)
            if (record.status != PackUpToDate) label += (label.isEmpty() ? cString() : cString(", ")) + record.name;
        showStartupText(zemCore::getLocalizedString(kDownloadingString) + " " + label);
        handedOver = waitForPackHandOver(mDownloading, false, deadline);
    }
    if (!handedOver) {
        const cString text("The configured bookmark packs did not arrive in time; starting without them");
        if (auto* application = zemCore::cApplication::instance()) application->log(1, text);
        mManager.reportWarning(text, true);
        // What is installed stays locked all the same.
        if (locked)
            for (const InstalledPack& pack : getInstalledPacks())
                if (const auto folder = mManager.getTree()->getDirectory(rootFolder(pack.name))) folder->editable = false;
        return;
    }
    installArrivedPacks();
}

void cConfiguredPacks::installArrivedPacks() {
    const bool locked = !lockedEditAllowed();
    const std::lock_guard packLock(mPackLock);
    mManager.beginBatch();
    try {
        const auto isChanged = [this](const InstalledPack& pack) {
            return std::any_of(mPackRecords.begin(), mPackRecords.end(), [&](const PackRecord& record) {
                return record.status == PackChanged && record.identifier == pack.identifier;
            });
        };
        // A changed pack's old folder goes only once its new file installs.
        std::vector<InstalledPack> replaced;
        for (const InstalledPack& pack : mObsoletePacks) {
            if (isChanged(pack)) {
                replaced.push_back(pack);
                continue;
            }
            if (mManager.directoryExists(rootFolder(pack.name), false)) mManager.removeDirectory(rootFolder(pack.name));
        }
        mObsoletePacks.clear();

        for (PackRecord& record : mPackRecords) {
            const cPath path = rootFolder(record.name);
            const bool installed = record.file.isFile() && installPack(record, path, replaced);
            if (!record.error.isEmpty())
                mManager.reportError("The bookmark pack \"" + record.name + "\" from " + record.url.toString() +
                                " could not be installed: " + record.error,
                            true);
            if (!locked) continue;
            if (const auto folder = mManager.getTree()->getDirectory(path); folder && mManager.directoryExists(path, false))
                folder->editable = false;
            // A changed pack that did not arrive keeps its old folder, locked.
            if (record.status == PackChanged && !installed)
                for (const InstalledPack& old : replaced)
                    if (old.identifier == record.identifier)
                        if (const auto folder = mManager.getTree()->getDirectory(rootFolder(old.name))) folder->editable = false;
        }

        std::size_t position = 0;
        for (const PackRecord& record : mPackRecords) {
            const std::size_t index = mManager.indexOfDirectoryNamed(record.name, cPath("/"));
            if (index == FavoritesTree::npos) continue;
            if (index != position) {
                const cPath path = rootFolder(record.name);
                const auto moved = mManager.getTree()->moveDirectory(path, path, position);
                mManager.itemMoved.fire(nullptr, path, index, path, moved.newIndex);
                mManager.save();
            }
            ++position;
        }
    } catch (...) {
        mManager.endBatch();
        throw;
    }
    // Every start installs its packs: a store as the file holds it is not
    // written again.
    mManager.endBatch(true);
}

// The pack's archive into a new root folder of its name: a folder of that
// name is the user's own for a new pack (renamed aside) and the old version
// otherwise (removed, like the old folder of a changed pack under another
// name). False, the file deleted, for a file that is no archive with entries.
bool cConfiguredPacks::installPack(PackRecord& record, const cPath& path,
                                    const std::vector<InstalledPack>& replaced) {
    std::shared_ptr<zemIO::cZipEntryCollection> archive;
    try {
        archive = zemIO::makeZipEntryCollection(std::make_shared<zemIO::cFileInputStream>(record.file),
                                                record.file.getPath().toString());
    } catch (const zemCore::cExceptionBase&) {
        archive.reset();
    }
    if (!archive || archive->getEntries().empty()) {
        archive.reset();
        record.file.remove();
        record.file = zemIO::cFile();
        record.error = kInvalidFile;
        return false;
    }
    showStartupText(zemCore::getLocalizedString(kInstallingString) + " " + record.name + "...");
    if (record.status == PackChanged)
        for (const InstalledPack& old : replaced)
            if (old.identifier == record.identifier && old.name != record.name &&
                mManager.directoryExists(rootFolder(old.name), false))
                mManager.removeDirectory(rootFolder(old.name));
    if (mManager.directoryExists(path, false)) {
        if (record.status == PackNew) {
            mManager.setDirectoryName(path, mManager.makeUniqueDirectoryName(path, cString("-User")), false);
            mManager.save();
        } else {
            mManager.removeDirectory(path);
        }
    }
    mManager.addDirectory(cPath("/"), record.name);
    if (const auto folder = mManager.getTree()->getDirectory(path)) {
        folder->data[kPackIdentifierAttribute] = record.identifier;
        folder->data[kPackHashAttribute] = record.hash;
    }
    mManager.importPack(path, archive, {}, {}, {});
    archive.reset();
    record.file.remove();
    return true;
}

}  // namespace Lumivor::detail
