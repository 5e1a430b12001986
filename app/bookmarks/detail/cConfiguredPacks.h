#pragma once

#include "app/bookmarks/detail/FavoritesTypes.h"

#include "system/cThreadedProgressAction.h"
#include "io/cFile.h"
#include "io/cURI.h"
#include "core/text/cString.h"
#include "core/threads/cMutex.h"
#include "core/threads/cThreadBoundary.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace host {
class cClock;
}

namespace Lumivor {

class cFavoritesManager;

namespace detail {

// The bookmark packs the application preferences list under "bookmarks":
// checked against the installed ones once the store has loaded, downloaded
// on a threaded progress action and checked against their hash, installed
// into locked root folders of the manager's tree before the main window
// shows. It belongs to its manager and changes the store through it.
class cConfiguredPacks {
public:
    // A pack the preferences list under "bookmarks", in list order.
    enum PackStatus : int { PackUpToDate = 0, PackNew = 1, PackFolderMissing = 2, PackChanged = 3 };
    struct PackRecord {
        zemIO::cURI url;
        zemCore::cString identifier;
        zemCore::cString name;
        // SHA-256 of the pack file, Base64.
        zemCore::cString hash;
        int status = PackNew;
        // The downloaded pack that passed its hash; empty until then.
        zemIO::cFile file;
        // Empty, or why the pack is not usable.
        zemCore::cString error;
    };
    // A root folder that holds a pack, by its two attributes.
    struct InstalledPack {
        zemCore::cString name;
        zemCore::cString identifier;
        zemCore::cString hash;
    };
    // The folder attributes that record which pack a root folder holds.
    static constexpr const char* kPackIdentifierAttribute = "packIdentifier";
    static constexpr const char* kPackHashAttribute = "packHash";
    // How long the installation waits for the check and the downloads,
    // together, before the start goes on without the packs; they are
    // installed when their downloads end.
    static constexpr std::chrono::seconds kPackHandOverLimit{30};

    explicit cConfiguredPacks(cFavoritesManager& manager);
    cConfiguredPacks(const cConfiguredPacks&) = delete;
    cConfiguredPacks& operator=(const cConfiguredPacks&) = delete;

    // The preferences' packs against the installed ones; starts the download
    // action for those not up to date, carried to the main thread when
    // called from another one; when it cannot start, the hand-over is done
    // at once.
    void check();
    // Waits for the check and the downloads (at most kPackHandOverLimit on
    // the clock, both together), then removes the packs no longer listed,
    // installs the downloaded ones into locked root folders and puts the
    // pack folders first, in order; one save. When the wait ends first, the
    // installed packs are locked and the rest follows on the main thread
    // once the downloads end.
    void install();
    std::vector<InstalledPack> getInstalledPacks() const;
    // The records of this run. Read once the installation has begun.
    const std::vector<PackRecord>& getPackRecords() const { return mPackRecords; }
    // The clock of the installation's wait; the steady clock by default.
    void setClock(std::shared_ptr<const host::cClock> clock);

private:
    zemUtilities::cThreadedProgressAction::Status downloadConfiguredPacks();
    void startPackDownload();
    void setPackCheckDone();
    zemUtilities::cThreadedProgressAction::Status transferConfiguredPacks();
    void setDownloading(bool downloading);
    void onPackDownloadEnded();
    // Until the flag's value is `until` or the deadline passes; false, and
    // the installation marked as late, when the deadline passed first.
    bool waitForPackHandOver(const bool& flag, bool until, std::chrono::steady_clock::time_point deadline);
    void installArrivedPacks();
    bool installPack(PackRecord& record, const zemIO::cPath& path, const std::vector<InstalledPack>& replaced);

    cFavoritesManager& mManager;
    // The check fills the records and the obsolete list on the initializer
    // thread before the download action starts; the action changes the
    // records only under the pack lock, which the installation then takes.
    std::vector<PackRecord> mPackRecords;
    std::vector<InstalledPack> mObsoletePacks;
    zemCore::cMutex mPackLock;
    // The hand-over, guarded by mPackCheckLock: the check done (set once the
    // check or the download action is done with the records, on every
    // path), the downloads running, and whether the installation gave up
    // waiting and is left to the action's end.
    std::mutex mPackCheckLock;
    std::condition_variable mPackCheckChanged;
    bool mPackCheckDone = false;
    bool mDownloading = false;
    bool mPackInstallLate = false;
    std::shared_ptr<const host::cClock> mClock;
    // Carries the start of the download action to the main thread.
    zemCore::cThreadBoundary mMainThread;
};

}  // namespace detail
}  // namespace Lumivor
