#pragma once

#include "app/classroom/SharedWorkspaceMessages.h"
#include "app/classroom/detail/cClassroomTransport.h"
#include "core/EventBase.h"
#include "core/threads/cMutex.h"
#include "host/p2p/cBitStream.h"
#include "host/p2p/cPeer.h"
#include "host/p2p/sSystemAddress.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

namespace zemVolumeApp::detail {

// Shared files, moved in blocks one per pass with the server acknowledging
// each: a client uploads a file to the server, which offers it to the
// others once whole, and a client downloads an offered one. The file list
// has a mutex of its own.
class cClassroomSharedFiles {
public:
    using NamedSharedFile = std::uint32_t;
    enum class SharedFileStatus : std::uint8_t {
        None = 0,
        Uploading = 1,
        Uploaded = 2,
        Available = 3,
        Downloading = 4,
        Downloaded = 5,
    };
    struct SharedFile {
        host::sSystemAddress peerAddress;
        NamedSharedFile identifier = 0;
        SharedFileStatus status = SharedFileStatus::None;
        std::uint32_t size = 0;
        std::uint32_t blockSize = 0;
        std::uint32_t blockCount = 0;
        std::uint32_t blocksDone = 0;
        std::uint32_t blocksConfirmed = 0;
        std::vector<unsigned char> data;
    };
    using Changed = zemCore::EventBase<NamedSharedFile, SharedFileStatus, float>;

    static constexpr std::uint32_t kDefaultMaximumSharedFileSize = 256u << 20;
    static constexpr std::uint32_t kMaximumBlockSize = 4u << 20;

    // `changed` fires on the thread of the passes, with no lock held.
    cClassroomSharedFiles(cClassroomTransport& transport, ProtocolRole role, Changed& changed)
        : mTransport(transport), mRole(role), mChanged(changed) {}

    SharedFileStatus getSharedFile(NamedSharedFile id, unsigned char* buffer, std::uint32_t& size) const;
    [[nodiscard]] std::optional<SharedFile> findSharedFile(NamedSharedFile id) const;
    bool startUpload(NamedSharedFile id, std::vector<unsigned char> bytes, std::uint32_t blockSize);
    bool startDownload(NamedSharedFile id);
    void setMaximumSharedFileSize(std::uint32_t bytes) { mMaximumFileSize = bytes; }

    // A client's file step: the next block of each upload, the next
    // request of each download. True when there was one.
    bool pump();
    // Announcements, blocks and block requests; throws cExceptionBase on
    // one that does not read or does not fit its file.
    void receive(const host::sPacket& packet, std::uint8_t id, host::cBitStream& stream);
    void receiveAck(host::cBitStream& stream);
    // A server announces the files it has whole to a client that joins.
    void announceAvailable(const host::sSystemAddress& address);
    void remove(NamedSharedFile id);

private:
    void sendBlock(const SharedFile& file, std::uint32_t index, const host::sSystemAddress& target);

    cClassroomTransport& mTransport;
    const ProtocolRole mRole;
    Changed& mChanged;
    mutable zemCore::cMutex mFileListMutex;
    std::vector<SharedFile> mSharedFiles;
    std::atomic<std::uint32_t> mMaximumFileSize{kDefaultMaximumSharedFileSize};
};

}  // namespace zemVolumeApp::detail
