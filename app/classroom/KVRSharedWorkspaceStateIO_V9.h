#pragma once

#include "app/classroom/KVRSharedWorkspaceState.h"
#include "app/classroom/SharedWorkspaceMessages.h"
#include "app/classroom/detail/cClassroomEditControl.h"
#include "app/classroom/detail/cClassroomSharedFiles.h"
#include "app/classroom/detail/cClassroomTransport.h"
#include "app/classroom/detail/cClassroomUsers.h"
#include "core/EventBase.h"
#include "core/cErrorProducer.h"
#include "core/math/Color4.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/text/cString.h"
#include "core/threads/cMutex.h"
#include "host/p2p/cPeer.h"
#include "host/p2p/sSystemAddress.h"
#include "host/time/clock.h"
#include "io/cURI.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace zemUtilities {
class cTimer;
}

namespace zemVolumeApp {

// One end of a classroom connection: a server that relays between its
// clients and keeps the classroom's state, or a client of one. It owns the
// peer, runs the exchange in passes every 30 ms on a timer thread of its
// own, keeps the local user's changes (local record) and those that arrive
// or, on a server, the whole classroom's (shared record). Its collaborators
// hold the transport and the participants, edit control, shared files and
// the users' presence; it runs the passes that feed them.
//
// Events fire on the thread of the pass, with no lock of the object held.
// The setters, sendLocalChanges, takeRemoteChanges and the queries are for
// the application's threads.
class KVRSharedWorkspaceStateIO_V9 : public zemCore::cErrorProducer {
public:
    enum class Role : std::uint32_t { None = 0, Client = 1, Server = 2 };
    using NamedSharedFile = detail::cClassroomSharedFiles::NamedSharedFile;
    using SharedFileStatus = detail::cClassroomSharedFiles::SharedFileStatus;
    using SharedFile = detail::cClassroomSharedFiles::SharedFile;
    using EditControlKey = detail::cClassroomEditControl::Key;  // kind, identifier
    using EditControlMap = detail::cClassroomEditControl::Map;

    struct ConnectResult {
        std::unique_ptr<KVRSharedWorkspaceStateIO_V9> object;
        zemCore::cString errorText;
    };

    // The periodic sends' interval and the network timer's, in milliseconds.
    static constexpr std::uint32_t kPeriodicIntervalMs = 30;
    static constexpr std::uint32_t kDefaultMaximumSharedFileSize =
        detail::cClassroomSharedFiles::kDefaultMaximumSharedFileSize;
    static constexpr std::uint32_t kMaximumBlockSize = detail::cClassroomSharedFiles::kMaximumBlockSize;

    // Runs with the made object before its network timer starts: events
    // have no lock, so listeners join here, before any pass can fire one.
    using BeforeStart = std::function<void(KVRSharedWorkspaceStateIO_V9&)>;

    // Throws cExceptionBase "Port must not be 0"; empty when the peer cannot
    // start. Keys that are no pair are reported and the server runs without.
    // The clock is the network clock of versions, pings and attempts (the
    // machine's steady clock unless a test gives another).
    [[nodiscard]] static std::unique_ptr<KVRSharedWorkspaceStateIO_V9>
    startServer(const zemCore::cString& bindAddress, std::uint16_t port, std::span<const unsigned char> publicKey,
                std::span<const unsigned char> privateKey, const zemCore::cString& password,
                const BeforeStart& beforeStart = {}, std::shared_ptr<const host::cClock> clock = nullptr);
    // "self" (any case) starts a local server without keys or password.
    [[nodiscard]] static ConnectResult connectToServer(const zemCore::cString& host, std::uint16_t port,
                                                       std::span<const unsigned char> serverPublicKey,
                                                       const zemCore::cString& password,
                                                       const BeforeStart& beforeStart = {},
                                                       std::shared_ptr<const host::cClock> clock = nullptr);

    explicit KVRSharedWorkspaceStateIO_V9(Role role, std::shared_ptr<const host::cClock> clock = nullptr);
    ~KVRSharedWorkspaceStateIO_V9() override;
    KVRSharedWorkspaceStateIO_V9(const KVRSharedWorkspaceStateIO_V9&) = delete;
    KVRSharedWorkspaceStateIO_V9& operator=(const KVRSharedWorkspaceStateIO_V9&) = delete;

    // Final: closes every connection with notice, runs one last pass.
    void shutdown();

    [[nodiscard]] bool isConnected() const;
    [[nodiscard]] zemCore::cString getErrorText() const;
    [[nodiscard]] std::vector<zemCore::cString> getParticipants() const;
    [[nodiscard]] std::map<zemCore::cString, KVRUserState> getRemoteUsers() const;
    [[nodiscard]] zemCore::cString getIdentity() const;
    [[nodiscard]] Role getRole() const { return mRole; }
    [[nodiscard]] bool isRecordingChanges() const { return mRecording; }
    void setRecordingChanges(bool recording) { mRecording = recording; }
    void setExcludedStateIds(std::vector<std::uint8_t> ids);

    void setDataset(const zemCore::cString& identifier);
    void setSceneValue(float value);
    void setCamera(const zemMath::RigidBodyTransformT<float>& pose, float focal, float nearDistance,
                   float farDistance);
    void setPlaneState(std::uint8_t kind, std::uint8_t clipState, std::uint8_t drawState);
    void setPlaneTransform(const zemMath::RigidBodyTransformT<float>& pose, const zemMath::Vector3<float>& axisValues,
                           float viewWidthMM);
    void setStructureState(std::uint16_t objectId, std::uint8_t flags);
    void setModelTransform(std::uint16_t objectId, const zemMath::RigidBodyTransformT<float>& pose);
    void addPinChange(PinChangeAction action, const std::shared_ptr<cPin>& pin);
    void setViewSettings(std::uint32_t flags, const zemMath::Color3<std::uint8_t>& background,
                         std::uint32_t labelFontSize, std::uint32_t mask);
    void setCustomColor(std::uint16_t objectId, const zemMath::Color4<std::uint8_t>& color);
    void setLessonURL(const zemIO::cURI& address);

    void sendLocalChanges();
    bool takeRemoteChanges(KVRSharedWorkspaceState& destination, std::uint32_t since, std::uint32_t& newest);
    // One pass of the exchange.
    void processPackets();

    // Shared files. getSharedFile copies a downloaded file into a buffer of
    // at least its size; it gives the status and the size in any case.
    SharedFileStatus getSharedFile(NamedSharedFile id, unsigned char* buffer, std::uint32_t& size) const;
    [[nodiscard]] std::optional<SharedFile> findSharedFile(NamedSharedFile id) const;
    // A client offers the bytes as file `id` to the server (announcement now,
    // blocks one per pass); false when the bytes or the block size are out
    // of bounds or no server is connected.
    bool startUpload(NamedSharedFile id, std::vector<unsigned char> bytes, std::uint32_t blockSize);
    // A client asks for the blocks of an announced file, one per pass.
    bool startDownload(NamedSharedFile id);
    // The largest file a server takes; announcements above it are invalid.
    void setMaximumSharedFileSize(std::uint32_t bytes) { mFiles.setMaximumSharedFileSize(bytes); }

    // Edit control: a client's claim and release go with its next periodic
    // update; the server decides and every participant mirrors the holders.
    void requestEditControl(std::uint8_t kind, std::uint32_t identifier);
    void releaseEditControl(std::uint8_t kind, std::uint32_t identifier);
    [[nodiscard]] EditControlMap getEditControlHolders() const;

    // The user-state mode: no presence (the first), the presence withdrawn
    // once, or the presence with every periodic update (so does any value
    // above kUserStateWithdrawsOnce).
    static constexpr std::uint32_t kUserStateSendsNothing = detail::cClassroomUsers::kSendsNothing;
    static constexpr std::uint32_t kUserStateWithdrawsOnce = detail::cClassroomUsers::kWithdrawsOnce;
    static constexpr std::uint32_t kUserStateSendsPresence = detail::cClassroomUsers::kSendsPresence;
    void setUserStateMode(std::uint32_t mode) { mUsers.setMode(mode); }

    zemCore::EventBase<KVRUserState&> userStateRequested;
    zemCore::EventBase<unsigned> connected;
    zemCore::EventBase<> disconnected;
    zemCore::EventBase<const zemCore::cString&, unsigned> participantChanged;
    zemCore::EventBase<const zemCore::cString&, const KVRUserState&> userAdded;
    zemCore::EventBase<const zemCore::cString&> userRemoved;
    zemCore::EventBase<NamedSharedFile, SharedFileStatus, float> sharedFileChanged;

private:
    using PassKind = detail::cClassroomTransport::PassKind;

    // The steps of each pass of the transport: the file step and the
    // periodic sends, which keep to the network timer's ticks, before the
    // messages; each message; a lost server and a requested disconnection
    // after them.
    void beforePass(PassKind kind);
    void receive(const host::sPacket& packet);
    void afterPass();
    void dispatch(const host::sPacket& packet);
    void handleNotice(const host::sPacket& packet, std::uint8_t id);
    void handleNewClient(const host::sSystemAddress& address);
    void handleClientDisconnected(const host::sSystemAddress& address);
    void handleConnectionAcknowledged(host::cBitStream& stream);
    void handleClientPresence(host::cBitStream& stream);
    void handleRemoteChanges(const host::sPacket& packet, host::cBitStream& stream, std::uint32_t timestamp);
    void sendClientUpdate();
    bool updateParticipant(const host::sSystemAddress& address, unsigned kind);
    // Runs a setter's common steps: the store runs with the local record
    // (and, on a server, the shared record) locked and stamps `state`.
    template <typename Store>
    void storeChange(StateIdentifier state, Store&& store);
    void resetSharedRecord();
    [[nodiscard]] ProtocolRole protocolRole() const;

    std::unique_ptr<zemUtilities::cTimer> mNetworkTimer;
    const Role mRole;
    // The peer, the network clock, the passes and the connection's state
    // under the state lock, which no event fires under.
    detail::cClassroomTransport mTransport;
    detail::cClassroomEditControl mEditControl;
    detail::cClassroomSharedFiles mFiles;
    detail::cClassroomUsers mUsers;

    std::atomic<bool> mConnected{false};
    std::atomic<int> mDisconnectRequest{0};
    std::uint32_t mLastPeriodicSend = 0;

    KVRSharedWorkspaceState mLocalRecord;
    KVRSharedWorkspaceState mSharedRecord;
    std::atomic<bool> mRecording{true};
    mutable std::mutex mExcludedLock;
    std::vector<std::uint8_t> mExcludedStateIds;
    bool mServerLost = false;
};

}  // namespace zemVolumeApp
