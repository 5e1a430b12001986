/*
 * Moves files between clients and the server in numbered blocks and keeps the list of files with
 * their transfer state. An upload is announced first, the server's acknowledgement sets it going,
 * and pump then sends its blocks; once the server has counted them all it announces the file to
 * the others, who fetch it block by block through startDownload and pump. The list is guarded by
 * mFileListMutex, which is held while messages about an entry are sent but released before
 * mChanged fires.
 */
#include "app/classroom/detail/cClassroomSharedFiles.h"

#include "app/classroom/SharedWorkspaceMessages.h"
#include "core/cExceptionBase.h"
#include "core/text/cString.h"
#include "host/system/console.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <span>
#include <utility>

namespace zemVolumeApp::detail {

using host::cBitStream;
using host::Recipients;
using host::sSystemAddress;
using zemCore::cString;

namespace {

constexpr const char* kSharedFileFailure = "Invalid data stream for receiveSharedFileMessage.";

// Rounds up, so a partial last block counts: size 1000 with blocks of 400 gives 1399 / 400 = 3,
// and size 0 gives 0. The sum is made in 64 bits because size + blockSize could wrap in 32.
// blockSize must not be 0; startUpload and receive refuse that before calling.
std::uint32_t blockCountOf(std::uint32_t size, std::uint32_t blockSize) {
    return static_cast<std::uint32_t>((std::uint64_t{size} + blockSize - 1) / blockSize);
}

// A file without blocks counts as complete, which also avoids dividing by zero.
float progressOf(std::uint32_t done, std::uint32_t count) {
    return count == 0 ? 1.0f : static_cast<float>(done) / static_cast<float>(count);
}

void writeConsole(const cString& text) { host::console()->write(host::ConsoleStream::Output, text.utf8()); }

}  // namespace

// On entry size is the room in buffer, on return the size of the file, or 0 if it is not listed.
// Bytes are copied only for a Downloaded file that fits; a null or too small buffer still returns
// Downloaded, so the caller can ask for the size first and must compare sizes before using the
// buffer.
cClassroomSharedFiles::SharedFileStatus cClassroomSharedFiles::getSharedFile(NamedSharedFile id, unsigned char* buffer,
                                                                      std::uint32_t& size) const {
    std::lock_guard lock(mFileListMutex);
    const auto file = std::find_if(mSharedFiles.begin(), mSharedFiles.end(),
                                   [id](const SharedFile& f) { return f.identifier == id; });
    if (file == mSharedFiles.end() || file->status == SharedFileStatus::None) {
        size = 0;
        return SharedFileStatus::None;
    }
    if (file->status == SharedFileStatus::Downloaded && buffer && size >= file->size)
        std::memcpy(buffer, file->data.data(), file->size);
    size = file->size;
    return file->status;
}

// Returns a copy, bytes included, so the result stays valid after the lock is released and the
// list changes.
std::optional<cClassroomSharedFiles::SharedFile> cClassroomSharedFiles::findSharedFile(NamedSharedFile id) const {
    std::lock_guard lock(mFileListMutex);
    for (const SharedFile& file : mSharedFiles)
        if (file.identifier == id)
            return file;
    return std::nullopt;
}

// Announces the file and lists it; no block is sent here. Returns false without side effects on a
// server, without a connection, or when the file or block size is out of bounds. The status is not
// set here: receiveAck moves an entry from None to Uploading, and pump sends blocks only from then
// on.
bool cClassroomSharedFiles::startUpload(NamedSharedFile id, std::vector<unsigned char> bytes,
                                               std::uint32_t blockSize) {
    const auto server = mTransport.firstConnectedAddress();
    if (mRole != ProtocolRole::Client || !server || bytes.size() > mMaximumFileSize || blockSize == 0 ||
        blockSize > kMaximumBlockSize)
        return false;
    SharedFile file;
    file.peerAddress = *server;
    file.identifier = id;
    file.size = static_cast<std::uint32_t>(bytes.size());
    file.blockSize = blockSize;
    file.blockCount = blockCountOf(file.size, blockSize);
    file.data = std::move(bytes);
    // Held over both the send and the listing: receiveAck takes the same lock, so a quick
    // acknowledgement cannot look for the entry before it is there.
    std::lock_guard lock(mFileListMutex);
    mTransport.send(writeSharedFileInfo({id, file.size, blockSize}), *server, Recipients::Target);
    const auto listed = std::find_if(mSharedFiles.begin(), mSharedFiles.end(),
                                     [id](const SharedFile& f) { return f.identifier == id; });
    if (listed != mSharedFiles.end())
        *listed = std::move(file);
    else
        mSharedFiles.push_back(std::move(file));
    return true;
}

// No event here: events fire on the thread of the passes, and the caller
// knows what it started.
bool cClassroomSharedFiles::startDownload(NamedSharedFile id) {
    std::lock_guard lock(mFileListMutex);
    const auto file = std::find_if(mSharedFiles.begin(), mSharedFiles.end(),
                                   [id](const SharedFile& f) { return f.identifier == id; });
    // Only an Available file can start, so a second call during a download returns false and does
    // not reset its counters.
    if (mRole != ProtocolRole::Client || file == mSharedFiles.end() || file->status != SharedFileStatus::Available)
        return false;
    file->status = SharedFileStatus::Downloading;
    // The buffer gets its full size now because receive writes each block at its own offset and
    // refuses blocks for an entry whose buffer is too small.
    file->data.assign(file->size, 0);
    file->blocksDone = 0;
    file->blocksConfirmed = 0;
    return true;
}

void cClassroomSharedFiles::sendBlock(const SharedFile& file, std::uint32_t index,
                                                       const sSystemAddress& target) {
    // With size 1000 and blocks of 400, index 2 starts at 800 and carries min(400, 200) = 200
    // bytes. The index must be below blockCount, or the subtraction would wrap; both callers check
    // that.
    const std::size_t offset = std::size_t{index} * file.blockSize;
    const std::size_t count = std::min<std::size_t>(file.blockSize, file.size - offset);
    mTransport.send(writeSharedFileBlock(file.identifier, index, std::span(file.data).subspan(offset, count)),
                    target, Recipients::Target);
}

// Advances each active transfer by at most one block per call, so several files progress side by
// side. Returns whether anything was sent or requested; false means there is nothing left to send
// or request for now.
bool cClassroomSharedFiles::pump() {
    bool step = false;
    std::lock_guard lock(mFileListMutex);
    for (SharedFile& file : mSharedFiles) {
        if (file.status == SharedFileStatus::Uploading && file.blocksDone < file.blockCount) {
            sendBlock(file, file.blocksDone++, file.peerAddress);
            step = true;
        } else if (file.status == SharedFileStatus::Downloading && file.blocksDone < file.blockCount) {
            const auto server = mTransport.firstConnectedAddress();
            if (!server)
                throw zemCore::cExceptionBase(cString("Index outside of array bounds"));
            // On a downloading client blocksDone counts the blocks requested; those that have
            // arrived are counted in blocksConfirmed.
            mTransport.send(writeSharedFileBlockRequest({file.identifier, file.blocksDone++}), *server,
                            Recipients::Target);
            step = true;
        }
    }
    return step;
}

void cClassroomSharedFiles::receive(const host::sPacket& packet, std::uint8_t id,
                                                           cBitStream& stream) {
    const bool server = mRole == ProtocolRole::Server;
    // What is to be reported is gathered here under the lock and delivered after it, so a handler
    // of mChanged may call methods that lock the list.
    std::optional<std::pair<NamedSharedFile, SharedFileStatus>> changed;
    float progress = 0;
    bool completed = false;
    cString console;
    {
        std::unique_lock lock(mFileListMutex);
        if (id == ID_SHARED_FILE_INFO) {
            const sSharedFileInfo info = readSharedFileInfo(stream);
            // Bounded: the server would otherwise make whatever is announced.
            if (info.blockSize == 0 || info.blockSize > kMaximumBlockSize || info.size > mMaximumFileSize)
                throw zemCore::cExceptionBase(cString(kSharedFileFailure));
            SharedFile file;
            file.peerAddress = packet.systemAddress;
            file.identifier = info.fileId;
            // The same message means an upload beginning when the server gets it, and a file ready
            // to fetch when a client does. Only the server makes the buffer at once; a client
            // waits for startDownload.
            file.status = server ? SharedFileStatus::Uploading : SharedFileStatus::Available;
            file.size = info.size;
            file.blockSize = info.blockSize;
            file.blockCount = blockCountOf(info.size, info.blockSize);
            if (server)
                file.data.assign(info.size, 0);
            const auto listed = std::find_if(mSharedFiles.begin(), mSharedFiles.end(),
                                             [&](const SharedFile& f) { return f.identifier == info.fileId; });
            // A file announced again under a listed identifier replaces the whole entry, counters
            // and bytes included.
            SharedFile& stored = listed != mSharedFiles.end() ? (*listed = std::move(file))
                                                              : mSharedFiles.emplace_back(std::move(file));
            changed = {stored.identifier, stored.status};
            if (server) {
                console = cString::format("New file received: id %d, size %d (%d blocks)\n", int(stored.identifier),
                                          int(stored.size), int(stored.blockCount));
                // This first acknowledgement, sent before any block has come in, is what lets the
                // uploader's entry leave None.
                mTransport.send(writeSharedFileAck({stored.identifier, stored.blocksDone}), stored.peerAddress,
                                Recipients::Target);
            }
        } else {
            const bool isBlock = id == ID_SHARED_FILE_BLOCK;
            sSharedFileBlock block;
            sSharedFileBlockRequest request;
            if (isBlock)
                block = readSharedFileBlock(stream);
            else
                request = readSharedFileBlockRequest(stream);
            const NamedSharedFile fileId = isBlock ? block.fileId : request.fileId;
            const auto file = std::find_if(mSharedFiles.begin(), mSharedFiles.end(),
                                           [&](const SharedFile& f) { return f.identifier == fileId; });
            if (file == mSharedFiles.end())
                return;
            if (!isBlock) {
                // Blocks go to participants only, and only blocks there are.
                if (server && mTransport.isParticipant(packet.systemAddress) && request.blockIndex < file->blockCount)
                    sendBlock(*file, request.blockIndex, packet.systemAddress);
                return;
            }
            // Only the file's uploader (at the server) or the server (at a
            // client) writes into it.
            if (!(packet.systemAddress == file->peerAddress))
                return;
            // Computed in 64 bits so that a large index cannot wrap past the check. For size 1000
            // and blocks of 400, index 2 gives offset 800: 200 bytes fit, 201 are refused. The
            // buffer test refuses blocks for a file whose download was not started.
            const std::uint64_t offset = std::uint64_t{block.blockIndex} * file->blockSize;
            if (block.blockIndex >= file->blockCount || offset + block.bytes.size() > file->size ||
                file->data.size() < file->size)
                throw zemCore::cExceptionBase(cString(kSharedFileFailure));
            std::copy(block.bytes.begin(), block.bytes.end(), file->data.begin() + static_cast<std::ptrdiff_t>(offset));
            if (server) {
                // On the server blocksDone counts blocks received, and the acknowledgement below
                // carries this running total.
                ++file->blocksDone;
                progress = progressOf(file->blocksDone, file->blockCount);
                if (file->blocksDone == file->blockCount) {
                    file->status = SharedFileStatus::Available;
                    completed = true;
                    console = cString::format("New file available: id %d, size %d (%d blocks)\n",
                                              int(file->identifier), int(file->size), int(file->blockCount));
                }
                mTransport.send(writeSharedFileAck({file->identifier, file->blocksDone}), file->peerAddress,
                                Recipients::Target);
                // The uploader is left out: the announcement would replace its entry, which holds
                // the bytes, with an Available one that has none.
                if (completed)
                    mTransport.send(writeSharedFileInfo({file->identifier, file->size, file->blockSize}),
                                    file->peerAddress, Recipients::AllButTarget);
            } else {
                ++file->blocksConfirmed;
                progress = progressOf(file->blocksConfirmed, file->blockCount);
                if (file->blocksConfirmed == file->blockCount)
                    file->status = SharedFileStatus::Downloaded;
            }
            changed = {file->identifier, file->status};
        }
    }
    if (!console.isEmpty())
        writeConsole(console);
    if (changed)
        mChanged.fire(changed->first, changed->second, progress);
}

// Runs on the uploader's side. The acknowledgement that finds the entry in None only opens the
// upload and confirms no block; later ones each confirm one.
void cClassroomSharedFiles::receiveAck(cBitStream& stream) {
    const sSharedFileAck ack = readSharedFileAck(stream);
    std::optional<std::pair<NamedSharedFile, SharedFileStatus>> changed;
    float progress = 0;
    {
        std::lock_guard lock(mFileListMutex);
        const auto file = std::find_if(mSharedFiles.begin(), mSharedFiles.end(),
                                       [&](const SharedFile& f) { return f.identifier == ack.fileId; });
        if (file == mSharedFiles.end())
            return;
        if (file->status == SharedFileStatus::None)
            file->status = SharedFileStatus::Uploading;
        else
            ++file->blocksConfirmed;
        // Completion and progress follow the server's total, not the local counter. With 3 blocks,
        // a total of 0 reports progress 0 and a total of 3 gives Uploaded and 1.0. An empty file
        // has 0 blocks and so is Uploaded at the first acknowledgement.
        if (ack.receivedBlocks == file->blockCount)
            file->status = SharedFileStatus::Uploaded;
        changed = {file->identifier, file->status};
        progress = progressOf(ack.receivedBlocks, file->blockCount);
    }
    mChanged.fire(changed->first, changed->second, progress);
}

// Tells one address about the files it can fetch already. Files still uploading are skipped, since
// receive announces them when their last block is in.
void cClassroomSharedFiles::announceAvailable(const sSystemAddress& address) {
    std::lock_guard files(mFileListMutex);
    for (const SharedFile& file : mSharedFiles)
        if (file.status == SharedFileStatus::Available)
            mTransport.send(writeSharedFileInfo({file.identifier, file.size, file.blockSize}), address,
                            Recipients::Target);
}

// Removes the entry from the local list only and sends nothing. Blocks, requests and
// acknowledgements that still arrive for it find no entry and are dropped; an unknown identifier
// changes nothing.
void cClassroomSharedFiles::remove(NamedSharedFile id) {
    std::lock_guard files(mFileListMutex);
    std::erase_if(mSharedFiles, [id](const SharedFile& file) { return file.identifier == id; });
}

}  // namespace zemVolumeApp::detail
