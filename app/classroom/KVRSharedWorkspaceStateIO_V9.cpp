/*
 * Runs a shared workspace session as server or client on top of mTransport. startServer and
 * connectToServer build the object, attach a started peer, call beforeStart and then start the
 * timer, whose ticks drive the transport. Setters go through storeChange into mLocalRecord, and on
 * a server into mSharedRecord as well; sendLocalChanges writes the local record out and empties
 * it, while takeRemoteChanges hands out what the shared record holds. Where both records are
 * needed, the local one is locked first. Files, edit control and user presence are passed on to
 * helpers that share the transport.
 */
#include "app/classroom/KVRSharedWorkspaceStateIO_V9.h"

#include "core/cError.h"
#include "core/cExceptionBase.h"
#include "system/cTimer.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace zemVolumeApp {

using namespace std::chrono_literals;
using host::cBitStream;
using host::PeerMessage;
using host::Recipients;
using host::sSystemAddress;
using zemCore::cString;

namespace {

constexpr int kConnectPasses = 50;
constexpr auto kConnectPassWait = 100ms;
constexpr auto kTimeout = 30000ms;
// Twelve tries at 500 ms reach past the 5 s that connectToServer waits (50 passes of up to 100
// ms), so with a silent server that wait runs out first.
constexpr unsigned kAttempts = 12;
constexpr auto kAttemptInterval = 500ms;
constexpr std::uint32_t kMaximumConnections = 100;

void reportGloballyAs(std::int32_t severity, const cString& message) {
    zemCore::cErrorProducer::reportGlobally(std::make_shared<zemCore::cError>(severity, message));
}

std::vector<unsigned char> utf8Bytes(const cString& text) {
    const std::string bytes = text.utf8();
    return {bytes.begin(), bytes.end()};
}

}  // namespace

std::unique_ptr<KVRSharedWorkspaceStateIO_V9>
KVRSharedWorkspaceStateIO_V9::startServer(const cString& bindAddress, std::uint16_t port,
                                          std::span<const unsigned char> publicKey,
                                          std::span<const unsigned char> privateKey, const cString& password,
                                          const BeforeStart& beforeStart, std::shared_ptr<const host::cClock> clock) {
    // Port 0 throws, while a startup that fails below yields nullptr; callers have to expect both.
    if (port == 0)
        throw zemCore::cExceptionBase(cString("Port must not be 0"));
    auto object = std::make_unique<KVRSharedWorkspaceStateIO_V9>(Role::Server, std::move(clock));
    auto peer = std::make_shared<host::cPeer>(object->mTransport.clock());
    if (publicKey.size() == host::cPeer::kPublicKeySize && privateKey.size() == host::cPeer::kPrivateKeySize) {
        if (!peer->initializeSecurity(publicKey, privateKey))
            reportGloballyAs(2, "Invalid Classroom Keys");
    } else {
        reportGloballyAs(2, "Invalid Classroom Keys - Incorrect Size");
    }
    std::string bind = bindAddress.utf8();
    // Cuts the address to 31 UTF-8 bytes, not characters. The min matters because resize alone
    // would pad a shorter text with zero bytes: 40 bytes become 31, but 9 stay 9.
    bind.resize(std::min<std::size_t>(bind.size(), 31));
    // The peer is not attached yet, so when this return destroys the object, its shutdown() finds
    // no peer and leaves at once.
    if (!peer->startup(kMaximumConnections, port, bind))
        return nullptr;
    peer->setTimeout(kTimeout);
    if (!peer->setMaximumIncomingConnections(kMaximumConnections))
        return nullptr;
    if (!password.isEmpty())
        peer->setIncomingPassword(utf8Bytes(password));

    object->mTransport.setPeer(peer);
    // The identity is made from the bound address, so this has to come after startup.
    object->mTransport.setIdentity(participantName(peer->getBoundAddress()));
    object->mConnected = true;
    // Called before the timer starts, so what the callback sets up is in place at the first tick.
    if (beforeStart)
        beforeStart(*object);
    object->mNetworkTimer->start();
    reportGloballyAs(0, cString::format("Server identity: %s, messaging version %d", object->getIdentity().utf8(),
                                      kMessagingVersion));
    return object;
}

KVRSharedWorkspaceStateIO_V9::ConnectResult
KVRSharedWorkspaceStateIO_V9::connectToServer(const cString& host, std::uint16_t port,
                                              std::span<const unsigned char> serverPublicKey,
                                              const cString& password, const BeforeStart& beforeStart,
                                              std::shared_ptr<const host::cClock> clock) {
    // The host name "self", in any letter case, starts a server in this process and returns that
    // instead of a client. Only result.object is filled in, so a failed startup shows as an empty
    // object; port 0 throws as in startServer.
    if (host.toLower() == "self") {
        ConnectResult result;
        result.object = startServer(cString(), port, serverPublicKey, {}, cString(), beforeStart, std::move(clock));
        return result;
    }
    auto object = std::make_unique<KVRSharedWorkspaceStateIO_V9>(Role::Client, std::move(clock));
    auto peer = std::make_shared<host::cPeer>(object->mTransport.clock());
    // This value stands if the local startup fails, so that case too is answered with "Invalid
    // parameter."
    host::ConnectResult answer = host::ConnectResult::InvalidParameter;
    if (peer->startup(1, 0)) {
        peer->setTimeout(kTimeout);
        const auto pin = serverPublicKey.size() == host::cPeer::kPublicKeySize ? serverPublicKey
                                                                             : std::span<const unsigned char>();
        answer = peer->connect(host.utf8(), port, utf8Bytes(password), pin, kAttempts, kAttemptInterval);
    }
    if (answer != host::ConnectResult::Started) {
        // The peer was never handed to the transport, so the object's own shutdown() would not
        // reach it and it is closed here.
        peer->closeConnection(host::kUnassignedSystemAddress, host::CloseNotice::None);
        peer->shutdown(100ms);
        cString text;
        switch (answer) {
        case host::ConnectResult::InvalidParameter:
            text = "Invalid parameter.";
            break;
        case host::ConnectResult::CannotResolveHost:
            text = "Cannot resolve server domain name.";
            break;
        case host::ConnectResult::AlreadyConnected:
            text = "Already connected to server.";
            break;
        case host::ConnectResult::AttemptInProgress:
            text = "Connection attempt already in progress.";
            break;
        case host::ConnectResult::SecurityInitializationFailed:
            text = "Security initialization failed.";
            break;
        default:
            text = cString::format("Error code %d", static_cast<int>(answer));
            break;
        }
        reportGloballyAs(2, text);
        return {nullptr, text};
    }

    object->mTransport.setPeer(peer);
    // Each wait ends early when something arrives, so a quick server is
    // joined at once; the count of waits bounds the whole at about 5 s.
    for (int pass = 0; pass < kConnectPasses && !object->mTransport.firstConnectedAddress() &&
                       object->getErrorText().isEmpty();
         ++pass) {
        // The calling thread drives the transport itself, since the timer starts only once the
        // server has been reached.
        object->mTransport.runPass(PassKind::Connecting, peer->waitForPacket(kConnectPassWait));
    }
    if (object->mTransport.firstConnectedAddress()) {
        if (beforeStart)
            beforeStart(*object);
        object->mNetworkTimer->start();
        return {std::move(object), cString()};
    }
    // Read before shutdown() runs its last pass, so this is the text that ended the wait. An empty
    // one means that the passes ran out.
    cString text = object->getErrorText();
    object->shutdown();
    if (text.isEmpty()) {
        text = "Connection timeout.";
        reportGloballyAs(2, text);
    }
    return {nullptr, text};
}

// The helpers take mTransport and a role worked out from mRole, so both members have to be
// declared ahead of them in the class. The callbacks hold `this`, so the object must stay at one
// address; the factories keep it behind a unique_ptr, which can be moved without moving the
// object.
KVRSharedWorkspaceStateIO_V9::KVRSharedWorkspaceStateIO_V9(Role role, std::shared_ptr<const host::cClock> clock)
    : mRole(role),
      mTransport(std::move(clock), {[this](PassKind kind) { beforePass(kind); },
                                    [this](const host::sPacket& packet) { receive(packet); },
                                    [this] { afterPass(); }}),
      mEditControl(mTransport, protocolRole()),
      mFiles(mTransport, protocolRole(), sharedFileChanged),
      mUsers(mTransport, protocolRole(), *this, {userStateRequested, userAdded, userRemoved}) {
    if (role == Role::None)
        return;
    mNetworkTimer = std::make_unique<zemUtilities::cTimer>(zemUtilities::TimerMode::Repeating, kPeriodicIntervalMs,
                                                           true, cString("NetworkUpdateTimer"));
    mNetworkTimer->tickEvent.addListener(1, [this](zemUtilities::cTimer&) {
        mTransport.runTick(std::chrono::milliseconds(kPeriodicIntervalMs));
    });
}

KVRSharedWorkspaceStateIO_V9::~KVRSharedWorkspaceStateIO_V9() {
    shutdown();
    // The timer goes before the other members because its tick uses mTransport. shutdown() returns
    // early when there is no peer and has not stopped the timer then.
    mNetworkTimer.reset();
}

ProtocolRole KVRSharedWorkspaceStateIO_V9::protocolRole() const {
    switch (mRole) {
    case Role::Client:
        return ProtocolRole::Client;
    case Role::Server:
        return ProtocolRole::Server;
    default:
        return ProtocolRole::None;
    }
}

void KVRSharedWorkspaceStateIO_V9::shutdown() {
    // Reads and replaces the request in one atomic step, so a request of 1 is seen by a single
    // call and `disconnected` does not fire twice for it. The event comes last, after the closing
    // pass.
    const int request = mDisconnectRequest.exchange(2);
    std::shared_ptr<host::cPeer> current = mTransport.peer();
    if (!current || mTransport.inShutdown())
        return;
    mConnected = false;
    if (mRole == Role::Server)
        current->closeConnection(host::kUnassignedSystemAddress, host::CloseNotice::Send);
    else if (const auto server = mTransport.firstConnectedAddress())
        current->closeConnection(*server, host::CloseNotice::Send);
    // Stopped ahead of the last pass, so that the timer does not go on asking for passes after it.
    if (mNetworkTimer)
        mNetworkTimer->stop();
    mTransport.runLastPass(current);
    if (request == 1)
        disconnected.fire();
}

// Only a client can be unconnected: a server answers true even with no participants, and so does
// Role::None.
bool KVRSharedWorkspaceStateIO_V9::isConnected() const {
    return mRole != Role::Client || mTransport.firstConnectedAddress().has_value();
}

cString KVRSharedWorkspaceStateIO_V9::getErrorText() const { return mTransport.errorText(); }

std::vector<cString> KVRSharedWorkspaceStateIO_V9::getParticipants() const { return mTransport.participantNames(); }

std::map<cString, KVRUserState> KVRSharedWorkspaceStateIO_V9::getRemoteUsers() const { return mUsers.remoteUsers(); }

cString KVRSharedWorkspaceStateIO_V9::getIdentity() const { return mTransport.identity(); }

void KVRSharedWorkspaceStateIO_V9::setExcludedStateIds(std::vector<std::uint8_t> ids) {
    std::lock_guard lock(mExcludedLock);
    mExcludedStateIds = std::move(ids);
}

// ---- setters ----

template <typename Store>
void KVRSharedWorkspaceStateIO_V9::storeChange(StateIdentifier state, Store&& store) {
    const std::uint32_t now = mTransport.networkTime();
    std::lock_guard local(mLocalRecord.mutex);
    // The local record decides. If it already holds the value, neither record is written and no
    // version moves.
    if (!store(mLocalRecord, now, true))
        return;
    // Declared outside the `if` so that the lock, once taken, lasts through the version marks
    // below.
    std::unique_lock<zemCore::cMutex> shared(mSharedRecord.mutex, std::defer_lock);
    if (mRole == Role::Server) {
        shared.lock();
        // Stored without comparing, because the shared record may hold another value than the
        // local one just checked.
        store(mSharedRecord, now, false);
    }
    // With recording off the values are still stored, but the part is not listed as changed.
    if (mRecording) {
        mLocalRecord.setChangeVersion(static_cast<std::uint8_t>(state), now);
        if (mRole == Role::Server)
            mSharedRecord.setChangeVersion(static_cast<std::uint8_t>(state), now);
    }
}

// Each store compares with the local record first (`check`), then stores.
void KVRSharedWorkspaceStateIO_V9::setDataset(const cString& identifier) {
    storeChange(StateIdentifier::Dataset, [&](KVRSharedWorkspaceState& r, std::uint32_t, bool check) {
        if (check && r.datasetIdentifier == identifier)
            return false;
        r.datasetIdentifier = identifier;
        return true;
    });
}

void KVRSharedWorkspaceStateIO_V9::setSceneValue(float value) {
    storeChange(StateIdentifier::SceneValue, [&](KVRSharedWorkspaceState& r, std::uint32_t, bool check) {
        if (check && r.sceneValue == value)
            return false;
        r.sceneValue = value;
        return true;
    });
}

namespace {

// Allows a thousandth of the new value: 500 accepts a stored 499.6 (0.4 against 0.5) but not
// 499.4. For a new value of 0 only a stored 0 passes.
bool closeTo(float stored, float value) { return std::abs(stored - value) <= 0.001f * std::abs(value); }

}  // namespace

void KVRSharedWorkspaceStateIO_V9::setCamera(const zemMath::RigidBodyTransformT<float>& pose, float focal,
                                             float nearDistance, float farDistance) {
    storeChange(StateIdentifier::Camera, [&](KVRSharedWorkspaceState& r, std::uint32_t, bool check) {
        // A skipped camera is not stored, so slow drift is measured from the last stored one and
        // gets through once the steps add up past the tolerance. All four values have to match for
        // a skip; one real change stores them all.
        if (check && r.cameraPose.isEqual(pose, r.cameraPose.getTolerance()) && closeTo(r.focalDistance, focal) &&
            closeTo(r.nearDistance, nearDistance) && closeTo(r.farDistance, farDistance))
            return false;
        r.cameraPose = pose;
        r.focalDistance = focal;
        r.nearDistance = nearDistance;
        r.farDistance = farDistance;
        return true;
    });
}

void KVRSharedWorkspaceStateIO_V9::setPlaneState(std::uint8_t kind, std::uint8_t clipState, std::uint8_t drawState) {
    storeChange(StateIdentifier::PlaneStates, [&](KVRSharedWorkspaceState& r, std::uint32_t, bool check) {
        const auto entry = r.planeStates.find(kind);
        // The comparison needs an existing entry: a plane not yet in the map is stored even if
        // both states are 0.
        if (check && entry != r.planeStates.end() && entry->second == std::pair{clipState, drawState})
            return false;
        r.planeStates[kind] = {clipState, drawState};
        return true;
    });
}

void KVRSharedWorkspaceStateIO_V9::setPlaneTransform(const zemMath::RigidBodyTransformT<float>& pose,
                                                     const zemMath::Vector3<float>& axisValues, float viewWidthMM) {
    storeChange(StateIdentifier::PlaneTransform, [&](KVRSharedWorkspaceState& r, std::uint32_t, bool check) {
        if (check && r.planeTransform.isEqual(pose, r.planeTransform.getTolerance()) &&
            closeTo(r.viewWidthMM, viewWidthMM) && r.planeAxisValues.equalsWithin(axisValues, 0.001f))
            return false;
        r.planeTransform = pose;
        r.planeAxisValues = axisValues;
        r.viewWidthMM = viewWidthMM;
        return true;
    });
}

void KVRSharedWorkspaceStateIO_V9::setStructureState(std::uint16_t objectId, std::uint8_t flags) {
    storeChange(StateIdentifier::StructureStates, [&](KVRSharedWorkspaceState& r, std::uint32_t now, bool check) {
        const auto entry = r.structureStates.find(objectId);
        if (check && entry != r.structureStates.end() && entry->second.first == flags)
            return false;
        // The entry carries the version too, which lets copyChangesSince pick single structures
        // instead of the whole map.
        r.structureStates[objectId] = {flags, now};
        return true;
    });
}

void KVRSharedWorkspaceStateIO_V9::setModelTransform(std::uint16_t objectId,
                                                     const zemMath::RigidBodyTransformT<float>& pose) {
    storeChange(StateIdentifier::ModelTransforms, [&](KVRSharedWorkspaceState& r, std::uint32_t now, bool check) {
        const auto entry = r.modelTransforms.find(objectId);
        // Tolerance 0, so even a tiny move of a model is stored and versioned, unlike one of the
        // camera.
        if (check && entry != r.modelTransforms.end() && entry->second.first.isEqual(pose, 0))
            return false;
        r.modelTransforms[objectId] = {pose, now};
        return true;
    });
}

void KVRSharedWorkspaceStateIO_V9::addPinChange(PinChangeAction action, const std::shared_ptr<cPin>& pin) {
    // Pin changes form a log, not a state, so nothing is compared: two equal updates make two
    // entries in call order, and the list grows until the record is cleared.
    storeChange(StateIdentifier::PinChanges, [&](KVRSharedWorkspaceState& r, std::uint32_t now, bool) {
        // Each record gets a copy of its own (PinChange copies its pin).
        r.pinChanges.push_back(PinChange(pin, now, action));
        return true;
    });
}

void KVRSharedWorkspaceStateIO_V9::setViewSettings(std::uint32_t flags, const zemMath::Color3<std::uint8_t>& background,
                                                   std::uint32_t labelFontSize, std::uint32_t mask) {
    storeChange(StateIdentifier::ViewSettings, [&](KVRSharedWorkspaceState& r, std::uint32_t, bool check) {
        // One difference is enough to store the four values together, as they share one version.
        if (check && r.viewFlags == flags && r.backgroundColor == background && r.labelFontSize == labelFontSize &&
            r.viewSettingsMask == mask)
            return false;
        r.viewFlags = flags;
        r.backgroundColor = background;
        r.labelFontSize = labelFontSize;
        r.viewSettingsMask = mask;
        return true;
    });
}

void KVRSharedWorkspaceStateIO_V9::setCustomColor(std::uint16_t objectId, const zemMath::Color4<std::uint8_t>& color) {
    storeChange(StateIdentifier::CustomColors, [&](KVRSharedWorkspaceState& r, std::uint32_t now, bool check) {
        // Looked up with find because operator[] would insert a default colour for an object that
        // has none and then compare with that.
        const auto entry = r.customColors.find(objectId);
        if (check && entry != r.customColors.end() && entry->second.first == color)
            return false;
        r.customColors[objectId] = {color, now};
        return true;
    });
}

void KVRSharedWorkspaceStateIO_V9::setLessonURL(const zemIO::cURI& address) {
    // No comparison: setting the address it already has marks the part as changed again.
    storeChange(StateIdentifier::LessonURL, [&](KVRSharedWorkspaceState& r, std::uint32_t, bool) {
        r.lessonURL = address;
        return true;
    });
}

void KVRSharedWorkspaceStateIO_V9::sendLocalChanges() {
    // Without a connection the record is left as it is, so changes collect until there is one.
    const auto server = mTransport.firstConnectedAddress();
    if (mRole == Role::None || !server)
        return;
    std::vector<std::uint8_t> excluded;
    {
        std::lock_guard lock(mExcludedLock);
        excluded = mExcludedStateIds;
    }
    // Held from writing to clearing. A setter running in between would otherwise have its change
    // wiped without being sent.
    std::lock_guard local(mLocalRecord.mutex);
    if (auto message = writeRemoteChanges(mLocalRecord, mTransport.networkTime(), excluded))
        mTransport.send(*message, mRole == Role::Client ? *server : host::kUnassignedSystemAddress, Recipients::Target);
    // Runs even if there was no message. The single values stay, so repeating setSceneValue(2) is
    // still no change, but the maps are empty, so repeating setStructureState(7, 1) is stored and
    // listed again.
    mLocalRecord.clear();
}

bool KVRSharedWorkspaceStateIO_V9::takeRemoteChanges(KVRSharedWorkspaceState& destination, std::uint32_t since,
                                                     std::uint32_t& newest) {
    std::lock_guard shared(mSharedRecord.mutex);
    const bool found = mSharedRecord.copyChangesSince(destination, since, newest);
    // A client empties the record once it has been read. A server does so only for `since` 0 and
    // otherwise keeps the changes, which leaves them for a reader with an older `since`. If
    // nothing is found nothing is cleared, though the single values have been copied to the
    // destination.
    if (found && (mRole == Role::Client || since == 0))
        mSharedRecord.clear();
    return found;
}

// ---- shared files and edit control ----

KVRSharedWorkspaceStateIO_V9::SharedFileStatus
KVRSharedWorkspaceStateIO_V9::getSharedFile(NamedSharedFile id, unsigned char* buffer, std::uint32_t& size) const {
    return mFiles.getSharedFile(id, buffer, size);
}

std::optional<KVRSharedWorkspaceStateIO_V9::SharedFile> KVRSharedWorkspaceStateIO_V9::findSharedFile(
    NamedSharedFile id) const {
    return mFiles.findSharedFile(id);
}

bool KVRSharedWorkspaceStateIO_V9::startUpload(NamedSharedFile id, std::vector<unsigned char> bytes,
                                               std::uint32_t blockSize) {
    return mFiles.startUpload(id, std::move(bytes), blockSize);
}

bool KVRSharedWorkspaceStateIO_V9::startDownload(NamedSharedFile id) { return mFiles.startDownload(id); }

void KVRSharedWorkspaceStateIO_V9::requestEditControl(std::uint8_t kind, std::uint32_t identifier) {
    mEditControl.request(kind, identifier);
}

void KVRSharedWorkspaceStateIO_V9::releaseEditControl(std::uint8_t kind, std::uint32_t identifier) {
    mEditControl.release(kind, identifier);
}

// Returned by value, so the caller's map does not follow later changes of holder.
KVRSharedWorkspaceStateIO_V9::EditControlMap KVRSharedWorkspaceStateIO_V9::getEditControlHolders() const {
    return mEditControl.holders();
}

}  // namespace zemVolumeApp
