/*
 * Runs one update check at a time. startCheck puts fetch on a thread, which downloads and reads
 * the feed and posts the outcome through mBoundary to present on the main thread. Each new check,
 * the clean-up and the destructor raise mGeneration, so present can tell the outcome of an
 * abandoned check and drop it. The thread gets its inputs as arguments and uses no member but the
 * boundary, which is why the others need no lock.
 */
#include "platform/win32/updater/cUpdater.h"

#include "ui/overlay/OptionPane.h"

#include "net/DownloadState.h"
#include "net/cFileDownloader.h"

#include "system/Registry.h"

#include "io/cURI.h"

#include "core/cApplication.h"
#include "core/cVersion.h"

#include "host/process/process.h"

#include <optional>
#include <utility>

namespace zemUI {
namespace {

using zemCore::cString;
using namespace std::chrono_literals;

// In bytes. The text in failureOf names this limit as 1 MB, so the two change together.
constexpr int kFeedLimit = 1024 * 1024;
constexpr std::int32_t kFeedTimeoutMs = 30000;
constexpr auto kCheckInterval = std::chrono::hours(24);
// How long the desktop's opener may take to hand the page on.
constexpr auto kOpenerTime = 10s;
// The system whose items the feed offers this program.
constexpr std::string_view kOwnSystem = "linux";

constexpr QuestionOptionSet kYesNo = 2;
constexpr QuestionOptionSet kOkOnly = 4;
constexpr QuestionMessageType kNoIcon = 0;
constexpr QuestionMessageType kErrorIcon = 1;
constexpr QuestionMessageType kQuestionIcon = 4;

cString applicationName() {
    const auto* application = zemCore::cApplication::instance();
    return application != nullptr ? application->name() : cString();
}

zemCore::cVersion applicationVersion() {
    auto* application = zemCore::cApplication::instance();
    return application != nullptr ? application->version() : zemCore::cVersion();
}

bool isHttpsAddress(const cString& address) {
    return address.startsWithIgnoreCase(cString("https://"));
}

cString failureOf(const zemNetworking::cFileDownloader& downloader) {
    const auto response = downloader.getResponse();
    // A write error is taken to mean that the body limit was hit, and it is looked at first, ahead
    // of the status and the general error text.
    if (downloader.getError() == zemNetworking::DownloadError::WriteError) return cString("the feed is larger than 1 MB");
    if (response && !response->isSuccess())
        return cString("the server answered ") + cString(std::to_string(response->getStatusNumber()).c_str());
    return zemNetworking::downloadErrorText(downloader.getError());
}

}  // namespace

// What passes from the fetch thread to the main thread. With both members empty, the feed was read
// but held no usable item for this system.
struct cUpdater::sOutcome {
    cString failure;
    std::optional<sAppcastItem> newest;
};

cUpdater& cUpdater::instance() {
    static cUpdater updater;
    return updater;
}

cUpdater::~cUpdater() {
    // The thread has to be joined before mCheck is destroyed, since destroying a joinable
    // std::thread ends the process.
    ++mGeneration;
    joinCheck();
}

void cUpdater::setWallClock(WallClock clock) {
    mWallClock = std::move(clock);
}

std::chrono::system_clock::time_point cUpdater::now() const {
    return mWallClock ? mWallClock() : std::chrono::system_clock::now();
}

void cUpdater::init() {
    if (!mAutomaticChecks) return;
    const cString last =
        zemUtilities::readRegistryString(zemUtilities::HKEY_CURRENT_USER, mRegistryPath, cString("LastCheckTime"));
    const auto lastCheck = std::chrono::system_clock::time_point(std::chrono::seconds(last.toInt()));
    // Exactly 24 hours is enough: after a check at 1800000000, a start at 1800086400 checks again
    // and one a second earlier does not.
    if (last.isEmpty() || now() - lastCheck >= kCheckInterval) startCheck(false);
}

void cUpdater::cleanup() {
    ++mGeneration;
    joinCheck();
    mChecking = false;
    mRegistryPath = cString();
    mAppcastURL = cString();
    // Automatic checks go back to their default, which is on. The wall clock and the extra
    // authorities file are kept.
    mAutomaticChecks = true;
}

void cUpdater::checkWithUI() {
    startCheck(true);
}

void cUpdater::checkWithoutUI() {
    startCheck(false);
}

bool cUpdater::isChecking() const {
    return mChecking;
}

void cUpdater::joinCheck() {
    // The abort comes before the join, which would otherwise wait for the transfer to end by
    // itself, up to its time-out. A thread that has already finished is still joinable and is
    // joined here too.
    if (mDownloader) mDownloader->abort();
    if (mCheck.joinable()) mCheck.join();
    mDownloader.reset();
}

void cUpdater::startCheck(bool withUI) {
    // One check at a time; a newer request replaces a running one.
    ++mGeneration;
    // The old thread must be gone before mCheck is assigned below: assigning to a joinable
    // std::thread ends the process.
    joinCheck();
    mChecking = true;
    cString refusal;
    if (mAppcastURL.isEmpty()) {
        refusal = cString("no feed address is set");
    } else if (!isHttpsAddress(mAppcastURL)) {
        refusal = cString("the feed address is not an https: address");
    } else {
        mDownloader = std::make_shared<zemNetworking::cFileDownloader>(zemIO::cURI(mAppcastURL, true), kFeedTimeoutMs);
        mDownloader->setBodyLimit(kFeedLimit);
        mDownloader->setExtraAuthoritiesFile(mExtraAuthoritiesFile);
    }
    // A refused address takes the way through the thread as well, so its outcome also reaches
    // present later and never from inside this call.
    mCheck = std::thread(&cUpdater::fetch, this, mGeneration, withUI, mDownloader, refusal);
}

void cUpdater::fetch(std::uint64_t generation, bool withUI,
                     std::shared_ptr<zemNetworking::cFileDownloader> downloader, cString refusal) {
    sOutcome outcome;
    outcome.failure = refusal;
    if (downloader) {
        downloader->run();
        if (downloader->getError() != zemNetworking::DownloadError::NoError) {
            outcome.failure = failureOf(*downloader);
        } else {
            const auto data = downloader->getData();
            const sAppcastReading reading =
                readAppcast(std::span(reinterpret_cast<const std::uint8_t*>(data->constData()),
                                                  static_cast<std::size_t>(data->size())),
                                        kOwnSystem);
            outcome.failure = reading.failure;
            outcome.newest = newestItem(reading.items);
        }
    }
    // An exception that left the thread's function would end the process.
    try {
        mBoundary.post([this, generation, withUI, outcome] { present(generation, withUI, outcome); });
    } catch (...) {
        // No main thread to show it on: the outcome goes unseen.
    }
}

void cUpdater::present(std::uint64_t generation, bool withUI, const sOutcome& outcome) {
    // This must come before the join: for an abandoned check, mCheck may already hold the thread
    // of its successor.
    if (generation != mGeneration) return;
    // The thread has posted its outcome and has nothing left to do, so the join is short.
    if (mCheck.joinable()) mCheck.join();
    mDownloader.reset();
    mChecking = false;
    // The time is written after failed checks and checks with questions too, so each of them puts
    // off the next check at the start by a day. Without a registry path nothing is kept.
    if (!mRegistryPath.isEmpty() && zemUtilities::createRegistryKeyPath(mRegistryPath)) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now().time_since_epoch()).count();
        zemUtilities::writeRegistryString(mRegistryPath, cString("LastCheckTime"), cString(std::to_string(seconds).c_str()));
    }

    const cString name = applicationName();
    const zemCore::cVersion current = applicationVersion();
    cString failure = outcome.failure;
    // Only a higher version counts: with 6.0.0 running, an item 99.0.1 is offered, while 6.0.0 or
    // 1.2.3 falls through to the message that nothing newer exists.
    if (failure.isEmpty() && outcome.newest && zemCore::cVersion(outcome.newest->version) > current) {
        const sAppcastItem& newest = *outcome.newest;
        if (isHttpsAddress(newest.page)) {
            const cString shown = newest.shortVersion.isEmpty() ? newest.version : newest.shortVersion;
            const UserOption answer =
                showOptionPane(nullptr,
                               cString("A new version of ") + name + cString(" is available (") + shown +
                                   cString("). Open its download page?"),
                               name, kYesNo, kQuestionIcon);
            // The main thread waits here until the opener ends, for ten seconds at most, and then
            // terminates it.
            if (isAffirmativeUserOption(answer))
                if (const auto opener = host::openDocument(newest.page.toStdString(), {}))
                    if (!opener->waitFor(kOpenerTime)) opener->terminate();
            // The offer was the outcome, whatever the answer. Going on would tell a check with
            // questions that the current version is the newest.
            return;
        }
        failure = cString("the new version's page is not an https: address");
    }
    // A background check ends here without a word, even when it failed or the newer version's page
    // was refused.
    if (!withUI) return;
    if (!failure.isEmpty())
        showOptionPane(nullptr, cString("Could not check for updates: ") + failure, name, kOkOnly, kErrorIcon);
    else
        showOptionPane(nullptr, name + cString(" ") + current.toString(3) + cString(" is the newest version."), name,
                       kOkOnly, kNoIcon);
}

}  // namespace zemUI
