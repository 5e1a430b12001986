#pragma once

#include "app/classroom/KVRSharedWorkspaceStateIO_V9.h"

#include "core/EventBase.h"
#include "core/cBuffer.h"
#include "core/text/cString.h"
#include "io/cURI.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace zemCore {
class cProgress;
}

namespace Lumivor {

// One classroom server the user may enter: its name, where it listens, the
// public key its connection pins and the classroom's password, with the
// number of participants while it is the current server and the state of a
// shared-file transfer.
//
// The participant count changes on the thread that learns of it (the main
// or the network thread); its event fires there. The rest is main thread.
class cClassroomServer {
public:
    using SharedFileStatus = zemVolumeApp::KVRSharedWorkspaceStateIO_V9::SharedFileStatus;

    // Transfer states: 0 idle; 2 once a transfer of the classroom's file
    // has begun, which is also where a finished one stays.
    static constexpr std::int32_t kTransferIdle = 0;
    static constexpr std::int32_t kTransferBegun = 2;

    // The host text is parsed with its %-escapes decoded. Throws
    // std::runtime_error "Invalid base64 length!" for a key text whose
    // length is no multiple of 4, and std::runtime_error for any other text
    // that is not Base64.
    cClassroomServer(const zemCore::cString& name, const zemCore::cString& hostText, std::uint16_t port,
                     const zemCore::cString& publicKeyText, const zemCore::cString& password);
    cClassroomServer(const cClassroomServer&) = delete;
    cClassroomServer& operator=(const cClassroomServer&) = delete;
    virtual ~cClassroomServer();

    // How a transfer is driven is the derived class's.
    virtual void beginTransfer(std::shared_ptr<zemCore::cProgress> progress) = 0;
    virtual void transferFinished() = 0;
    // While no transfer runs, an available file 1 of the synchronised-state
    // client's connection gives its size; the transfer event fires with 0.
    virtual void sharedFileStatusChanged(SharedFileStatus status, float progress);

    [[nodiscard]] const zemCore::cString& getName() const { return mName; }
    [[nodiscard]] const zemIO::cURI& getHost() const { return mHost; }
    // The host as the connection is given it.
    [[nodiscard]] zemCore::cString getHostText() const { return mHost.toString(); }
    [[nodiscard]] std::uint16_t getPort() const { return mPort; }
    [[nodiscard]] const zemCore::cBuffer<unsigned char, int>& getPublicKey() const { return mPublicKey; }
    [[nodiscard]] const zemCore::cString& getPassword() const { return mPassword; }

    [[nodiscard]] unsigned getParticipantCount() const { return mParticipantCount; }
    // Fires participantCountChanged only when the count changes.
    void setParticipantCount(unsigned count);
    [[nodiscard]] std::uint32_t getSharedFileSize() const { return mSharedFileSize; }
    [[nodiscard]] std::int32_t getTransferState() const { return mTransferState; }
    [[nodiscard]] std::shared_ptr<zemCore::cProgress> getTransferProgress() const { return mProgress; }

    zemCore::EventBase<unsigned> participantCountChanged;
    // 0: a shared file became available; 6: a transfer began or finished.
    zemCore::EventBase<unsigned> transferChanged;

protected:
    std::int32_t mTransferState = kTransferIdle;
    std::shared_ptr<zemCore::cProgress> mProgress;

private:
    const zemCore::cString mName;
    const zemIO::cURI mHost;
    const std::uint16_t mPort;
    const zemCore::cBuffer<unsigned char, int> mPublicKey;
    const zemCore::cString mPassword;
    std::atomic<unsigned> mParticipantCount{0};
    // One change of the count at a time, so that its events keep the order.
    std::mutex mCountLock;
    std::uint32_t mSharedFileSize = 0;
};

// The desktop's server: it drives the transfer state itself.
class cClassroomServerDesktop : public cClassroomServer {
public:
    using cClassroomServer::cClassroomServer;

    // Each keeps the progress (beginTransfer's), sets state 2 and fires the
    // transfer event with 6.
    void beginTransfer(std::shared_ptr<zemCore::cProgress> progress) override;
    void transferFinished() override;
};

}  // namespace Lumivor
