#pragma once

#include "app/classroom/KVRSharedWorkspaceState.h"
#include "app/classroom/SharedWorkspaceMessages.h"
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
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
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
// or, on a server, the whole classroom's (shared record), the participants,
// the other users' presence, shared files and edit control.
//
// Events fire on the thread of the pass, with no lock of the object held.
// The setters, sendLocalChanges, takeRemoteChanges and the queries are for
// the application's threads.
class KVRSharedWorkspaceStateIO_V9 : public zemCore::cErrorProducer {
public:
    enum class Role : std::uint32_t { None = 0, Client = 1, Server = 2 };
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
    using EditControlKey = std::pair<std::uint8_t, std::uint32_t>;  // kind, identifier
    using EditControlMap = std::map<EditControlKey, zemCore::cString>;

    struct ConnectResult {
        std::unique_ptr<KVRSharedWorkspaceStateIO_V9> object;
        zemCore::cString errorText;
    };

    // The periodic sends' interval and the network timer's, in milliseconds.
    static constexpr std::uint32_t kPeriodicIntervalMs = 30;
    static constexpr std::uint32_t kDefaultMaximumSharedFileSize = 256u << 20;
    static constexpr std::uint32_t kMaximumBlockSize = 4u << 20;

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
    void setMaximumSharedFileSize(std::uint32_t bytes) { mMaximumFileSize = bytes; }

    // Edit control: a client's claim and release go with its next periodic
    // update; the server decides and every participant mirrors the holders.
    void requestEditControl(std::uint8_t kind, std::uint32_t identifier);
    void releaseEditControl(std::uint8_t kind, std::uint32_t identifier);
    [[nodiscard]] EditControlMap getEditControlHolders() const;

    // The user-state mode: 0 no presence, 1 withdraw once, other values send
    // the presence with every periodic update.
    void setUserStateMode(std::uint32_t mode) { mUserStateMode = mode; }

    zemCore::EventBase<KVRUserState&> userStateRequested;
    zemCore::EventBase<unsigned> connected;
    zemCore::EventBase<> disconnected;
    zemCore::EventBase<const zemCore::cString&, unsigned> participantChanged;
    zemCore::EventBase<const zemCore::cString&, const KVRUserState&> userAdded;
    zemCore::EventBase<const zemCore::cString&> userRemoved;
    zemCore::EventBase<NamedSharedFile, SharedFileStatus, float> sharedFileChanged;

private:
    // Orders addresses by the port field, then the address field, each read
    // as a number from its network-order storage on a little-endian machine.
    struct sParticipantOrder {
        bool operator()(const host::sSystemAddress& a, const host::sSystemAddress& b) const;
    };
    struct sDropOrder {
        bool operator()(const std::pair<host::sSystemAddress, std::uint8_t>& a,
                        const std::pair<host::sSystemAddress, std::uint8_t>& b) const;
    };
    // Full: the timer's; Connecting: connectToServer's, which holds the
    // messages back; Arrivals: only what arrived, between the timer's.
    enum class PassKind { Full, Connecting, Arrivals };

    // The network timer's tick: a full pass, then a pass for each arrival
    // until the next tick is close, so that what arrives is dispatched (a
    // server relays it, a client takes it) at once instead of waiting for
    // a tick; the periodic sends and file steps keep to the ticks.
    void runTick();
    void runPass(PassKind kind);
    void dispatch(const host::sPacket& packet);
    // The identifier byte, after a timestamp header when there is one.
    [[nodiscard]] static std::uint8_t messageIdOf(const host::sPacket& packet);
    // True the first time a message of this identifier from this sender is
    // dropped: each kind is reported once a sender.
    [[nodiscard]] bool firstDropOf(const host::sSystemAddress& sender, std::uint8_t id);
    void handleNotice(const host::sPacket& packet, std::uint8_t id);
    void handleNewClient(const host::sSystemAddress& address);
    void handleClientDisconnected(const host::sSystemAddress& address);
    void handleConnectionAcknowledged(host::cBitStream& stream);
    void handleClientPresence(host::cBitStream& stream);
    void handleRemoteChanges(const host::sPacket& packet, host::cBitStream& stream, std::uint32_t timestamp);
    void handleUserStates(const host::sPacket& packet, host::cBitStream& stream);
    void handleRemoveUserState(const host::sPacket& packet, host::cBitStream& stream);
    void handleEditControl(const host::sPacket& packet, host::cBitStream& stream);
    void handleSharedFileMessage(const host::sPacket& packet, std::uint8_t id, host::cBitStream& stream);
    void handleSharedFileAck(host::cBitStream& stream);
    void sendClientUpdate();
    void broadcastUserStates();
    bool pumpSharedFiles();
    void sendSharedFileBlock(const SharedFile& file, std::uint32_t index, const host::sSystemAddress& target);
    void removeUser(const zemCore::cString& name);
    bool updateParticipant(const host::sSystemAddress& address, unsigned kind);
    void send(const host::cBitStream& message, const host::sSystemAddress& target, host::Recipients recipients);
    void setErrorText(const zemCore::cString& text);
    [[nodiscard]] std::optional<host::sSystemAddress> firstConnectedAddress() const;
    [[nodiscard]] bool isParticipant(const host::sSystemAddress& address) const;
    // Runs a setter's common steps: the store runs with the local record
    // (and, on a server, the shared record) locked and stamps `state`.
    template <typename Store>
    void storeChange(StateIdentifier state, Store&& store);
    void resetSharedRecord();
    [[nodiscard]] std::uint32_t networkTime() const;

    std::unique_ptr<zemUtilities::cTimer> mNetworkTimer;
    // Shared with the calls of the application's threads, so that a send
    // racing the shutdown finds the peer alive or gone, never half gone.
    [[nodiscard]] std::shared_ptr<host::cPeer> peer() const;
    mutable std::mutex mPeerLock;
    std::shared_ptr<host::cPeer> mPeer;
    // One pass at a time: the timer's, connectToServer's or shutdown's.
    std::recursive_mutex mPassLock;
    const Role mRole;
    const std::shared_ptr<const host::cClock> mClock;

    // Guards the connected addresses, the participants, the error text, the
    // identity and edit control; never held while an event fires.
    mutable std::mutex mStateLock;
    std::vector<host::sSystemAddress> mConnectedAddresses;
    zemCore::cString mErrorText;
    std::map<host::sSystemAddress, int, sParticipantOrder> mParticipants;  // the value is unused
    zemCore::cString mIdentity;
    EditControlMap mGrantedEditControl;
    EditControlMap mPendingEditControl;
    // The (sender, identifier) pairs dropped and reported; a server forgets
    // a sender's when it leaves, so there are at most 256 a connection.
    std::set<std::pair<host::sSystemAddress, std::uint8_t>, sDropOrder> mReportedDrops;

    std::atomic<bool> mConnected{false};
    std::atomic<int> mDisconnectRequest{0};
    std::uint32_t mLastPeriodicSend = 0;
    std::atomic<std::uint32_t> mUserStateMode{0};
    KVRUserState mOwnUserState;

    mutable zemCore::cMutex mUsersMutex;
    std::map<zemCore::cString, KVRUserState> mUsers;

    mutable zemCore::cMutex mFileListMutex;
    std::vector<SharedFile> mSharedFiles;
    std::atomic<std::uint32_t> mMaximumFileSize{kDefaultMaximumSharedFileSize};

    KVRSharedWorkspaceState mLocalRecord;
    KVRSharedWorkspaceState mSharedRecord;
    std::atomic<bool> mRecording{true};
    mutable std::mutex mExcludedLock;
    std::vector<std::uint8_t> mExcludedStateIds;

    // Protocol messages that arrived while connectToServer waits: kept for
    // the timer's passes, so that `connected` reaches listeners that join
    // when connectToServer returns.
    std::deque<std::unique_ptr<host::sPacket>> mHeldPackets;
    std::deque<std::unique_ptr<host::sPacket>> mWaitedPackets;  // taken while connectToServer waited
    bool mServerLost = false;
    std::atomic<bool> mInShutdown{false};
};

}  // namespace zemVolumeApp
