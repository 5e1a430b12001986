/*
 * Holds what is needed to enter one server and tells listeners when its participant count or the
 * state of a file transfer changes. Construction parses the host and decodes the key, so a bad key
 * text throws before an object exists. Status changes of the shared file flow into its size and
 * the transfer event, while the desktop class moves the transfer state on.
 */
#include "app/classroom/cClassroomServer.h"

#include "app/classroom/ClassroomManagers.h"
#include "app/classroom/cSynchronizedStateClient.h"

#include "core/cProgress.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Lumivor {

namespace {

zemCore::cBuffer<unsigned char, int> publicKeyOf(const zemCore::cString& text) {
    const std::string base64 = text.toStdString();
    if (base64.size() % 4 != 0) throw std::runtime_error("Invalid base64 length!");
    return zemCore::cBuffer<unsigned char, int>(base64);
}

}  // namespace

cClassroomServer::cClassroomServer(const zemCore::cString& name, const zemCore::cString& hostText, std::uint16_t port,
                                   const zemCore::cString& publicKeyText, const zemCore::cString& password)
    : mName(name), mHost(hostText, true), mPort(port), mPublicKey(publicKeyOf(publicKeyText)), mPassword(password) {}

cClassroomServer::~cClassroomServer() = default;

void cClassroomServer::setParticipantCount(unsigned count) {
    // The lock is still held while the event fires, so a listener must not set the count again
    // from within its call.
    std::lock_guard lock(mCountLock);
    if (mParticipantCount.exchange(count) != count) participantCountChanged.fire(count);
}

void cClassroomServer::sharedFileStatusChanged(SharedFileStatus status, float) {
    // A finished transfer stays in state 2, so a later Available status changes nothing here.
    if (status != SharedFileStatus::Available || mTransferState != kTransferIdle) return;
    const auto client = synchronizedStateClient();
    const auto workspace = client ? client->getSharedWorkspace() : nullptr;
    if (!workspace) return;
    std::uint32_t size = 0;
    workspace->getSharedFile(1, nullptr, size);
    mSharedFileSize = size;
    transferChanged.fire(0);
}

void cClassroomServerDesktop::beginTransfer(std::shared_ptr<zemCore::cProgress> progress) {
    mProgress = std::move(progress);
    mTransferState = kTransferBegun;
    transferChanged.fire(6);
}

void cClassroomServerDesktop::transferFinished() {
    mTransferState = kTransferBegun;
    transferChanged.fire(6);
}

}  // namespace Lumivor
