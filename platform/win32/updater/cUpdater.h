#pragma once

#include "platform/win32/updater/Appcast.h"

#include "core/text/cString.h"
#include "core/threads/cThreadBoundary.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace zemNetworking {
class cFileDownloader;
}

namespace zemUI {

// The updater behind the updater library's calls (WinSparkle.h): it reads
// the appcast feed over HTTPS (the certificate verified; a feed that is not
// "https:" or larger than 1 MB refused), compares its newest item for this
// system with the application's version and, for a newer one, offers to
// open the item's "https:" page with the desktop's opener. It never
// downloads the release itself and never runs anything it fetched.
//
// The feed is fetched on a thread of its own; what it found is shown on the
// main thread. A check with questions speaks whatever the outcome; a
// background check only when a newer version exists. The time of the last
// check is kept under the registry path ("LastCheckTime", seconds since
// 1970); the start's check runs only when that is more than a day ago.
// One per process; main thread, but for the fetch.
class cUpdater {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    static cUpdater& instance();
    cUpdater(const cUpdater&) = delete;
    cUpdater& operator=(const cUpdater&) = delete;
    ~cUpdater();

    // A key under HKEY_CURRENT_USER.
    void setRegistryPath(const zemCore::cString& path) { mRegistryPath = path; }
    void setAppcastURL(const zemCore::cString& address) { mAppcastURL = address; }
    const zemCore::cString& getAppcastURL() const { return mAppcastURL; }
    void setAutomaticChecks(bool automatic) { mAutomaticChecks = automatic; }
    // The time the day between checks is measured on (the system clock
    // until replaced), and authorities trusted besides the system's: tests'.
    void setWallClock(WallClock clock);
    void setExtraAuthoritiesFile(std::string file) { mExtraAuthoritiesFile = std::move(file); }

    // The start: a background check when automatic checks are on and the
    // last check is more than a day ago (or none was made).
    void init();
    // Ends a running check (its outcome is dropped) and forgets the set-up.
    void cleanup();
    void checkWithUI();
    // A background check whatever the time of the last one.
    void checkWithoutUI();
    [[nodiscard]] bool isChecking() const;

private:
    struct sOutcome;

    cUpdater() = default;
    void startCheck(bool withUI);
    // On the check's thread; `downloader` is null for an address refused already.
    void fetch(std::uint64_t generation, bool withUI, std::shared_ptr<zemNetworking::cFileDownloader> downloader,
               zemCore::cString refusal);
    void present(std::uint64_t generation, bool withUI, const sOutcome& outcome);
    void joinCheck();
    std::chrono::system_clock::time_point now() const;

    zemCore::cString mRegistryPath;
    zemCore::cString mAppcastURL;
    bool mAutomaticChecks = true;
    WallClock mWallClock;
    std::string mExtraAuthoritiesFile;

    // A check's outcome is shown only while its generation is the current one.
    std::uint64_t mGeneration = 0;
    bool mChecking = false;
    std::thread mCheck;
    // The running check's transfer, made before its thread starts so that
    // an abort always reaches it.
    std::shared_ptr<zemNetworking::cFileDownloader> mDownloader;
    zemCore::cThreadBoundary mBoundary;
};

}  // namespace zemUI
