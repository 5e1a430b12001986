#pragma once

#include "app/classroom/KVRSharedWorkspaceStateIO_V9.h"
#include "core/cError.h"
#include "core/cExceptionBase.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What the protocol object's tests share: free ports, bounded waits, a
// listener that keeps what one object reported and heard, joined clients.
namespace zemVolumeApp::classroom_testing {

using namespace std::chrono_literals;
using IO = KVRSharedWorkspaceStateIO_V9;
using zemCore::cString;

std::uint16_t freePort();

// A guard against hanging, never a delay the test relies on.
inline constexpr auto kPatience = 20s;

// Waits, yielding, for the condition that another thread's pass makes true.
inline bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}


// What one object reported and heard, kept for the test thread.
class cListener {
public:
    explicit cListener(IO& io) {
        io.errorEvent.addListener(1, [this](std::shared_ptr<zemCore::cError> error) {
            std::lock_guard lock(mLock);
            mReports.push_back(error->message().utf8());
        });
        io.connected.addListener(1, [this](unsigned count) {
            std::lock_guard lock(mLock);
            mConnected.push_back(count);
        });
        io.disconnected.addListener(1, [this] { ++mDisconnected; });
        io.participantChanged.addListener(1, [this](const cString& name, unsigned kind) {
            std::lock_guard lock(mLock);
            mParticipantChanges.push_back(std::string(name.utf8()) + (kind == 0 ? " joined" : " left"));
        });
        io.sharedFileChanged.addListener(1, [this](IO::NamedSharedFile, IO::SharedFileStatus status, float) {
            std::lock_guard lock(mLock);
            mFileStatuses.push_back(status);
        });
    }
    bool reported(const std::string& text) const {
        std::lock_guard lock(mLock);
        return std::find(mReports.begin(), mReports.end(), text) != mReports.end();
    }
    std::size_t countReported(const std::string& text) const {
        std::lock_guard lock(mLock);
        return static_cast<std::size_t>(std::count(mReports.begin(), mReports.end(), text));
    }
    std::vector<unsigned> connected() const {
        std::lock_guard lock(mLock);
        return mConnected;
    }
    std::vector<std::string> participantChanges() const {
        std::lock_guard lock(mLock);
        return mParticipantChanges;
    }
    bool sawFileStatus(IO::SharedFileStatus status) const {
        std::lock_guard lock(mLock);
        return std::find(mFileStatuses.begin(), mFileStatuses.end(), status) != mFileStatuses.end();
    }
    std::atomic<int> mDisconnected{0};

private:
    mutable std::mutex mLock;
    std::vector<std::string> mReports;
    std::vector<unsigned> mConnected;
    std::vector<std::string> mParticipantChanges;
    std::vector<IO::SharedFileStatus> mFileStatuses;
};

// The object goes before its listener: its shutdown still reports.
struct sClient {
    std::unique_ptr<cListener> heard;
    std::unique_ptr<IO> io;
};

// Listeners join before the object's timer starts.
inline sClient joinClient(std::uint16_t port, const cString& password = cString(),
                          std::shared_ptr<const host::cClock> clock = nullptr) {
    std::unique_ptr<cListener> heard;
    IO::ConnectResult result = IO::connectToServer(
        "127.0.0.1", port, {}, password, [&](IO& io) { heard = std::make_unique<cListener>(io); }, std::move(clock));
    if (!result.object)
        throw zemCore::cExceptionBase(result.errorText);
    return {std::move(heard), std::move(result.object)};
}

}  // namespace zemVolumeApp::classroom_testing
