/*
 * Gathers the packets of a pass into one queue and hands them one by one to the dispatch step,
 * between the before and after steps. A tick runs a full pass and then a pass for each packet it
 * waits for; the last pass runs with the shutdown flag set and then clears the peer. Passes run
 * under mPassLock, the peer pointer has mPeerLock, and addresses, participants, texts and drops
 * share mStateLock. Getters return copies, so callers hold no lock while using them.
 */
#include "app/classroom/detail/cClassroomTransport.h"

#include "app/classroom/SharedWorkspaceMessages.h"

#include <algorithm>
#include <chrono>
#include <tuple>

namespace zemVolumeApp::detail {

using host::sSystemAddress;
using zemCore::cString;

// The address only breaks ties between equal ports, so two participants behind one address remain
// separate keys. participantNames lists in this order.
bool cClassroomTransport::sParticipantOrder::operator()(const sSystemAddress& a, const sSystemAddress& b) const {
    return a.port != b.port ? a.port < b.port : a.binaryAddress < b.binaryAddress;
}

bool cClassroomTransport::sDropOrder::operator()(const std::pair<sSystemAddress, std::uint8_t>& a,
                                                 const std::pair<sSystemAddress, std::uint8_t>& b) const {
    return std::tuple(a.first.binaryAddress, a.first.port, a.second) <
           std::tuple(b.first.binaryAddress, b.first.port, b.second);
}

// A null clock is replaced here, which lets networkTime use mClock without a check.
cClassroomTransport::cClassroomTransport(std::shared_ptr<const host::cClock> clock, sPassSteps steps)
    : mClock(clock ? std::move(clock) : std::make_shared<host::cSteadyClock>()), mSteps(std::move(steps)) {}

void cClassroomTransport::runTick(std::chrono::milliseconds interval) {
    // The wait for arrivals ends this much before the next tick is due, so
    // that the ticks keep their interval.
    constexpr std::chrono::milliseconds kTickMargin{2};
    // Taken before the full pass, so the time that pass needs comes off the waiting: with an
    // interval of 50 ms and a pass of 10 ms, 38 ms are left.
    const auto until = std::chrono::steady_clock::now() + interval - kTickMargin;
    runPass(PassKind::Full);
    for (;;) {
        // Fetched anew each round because runLastPass may have cleared it; the copy keeps the peer
        // alive during the wait.
        const std::shared_ptr<host::cPeer> current = peer();
        // Rounded up so that a remainder of 0.3 ms still waits 1 ms, and zero means the deadline
        // has been reached.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (!current || mInShutdown || left.count() <= 0)
            return;
        auto packet = current->waitForPacket(left);
        if (!packet)
            return;
        runPass(PassKind::Arrivals, std::move(packet));
    }
}

void cClassroomTransport::runPass(PassKind kind, std::unique_ptr<host::sPacket> arrived) {
    // Recursive, since runLastPass already holds it when it calls this method.
    std::lock_guard pass(mPassLock);
    // Queued before the peer is checked, so without a peer the packet stays for a later pass.
    if (arrived)
        mWaitedPackets.push_back(std::move(arrived));
    const std::shared_ptr<host::cPeer> current = peer();
    if (!current)
        return;
    mSteps.before(kind);
    std::deque<std::unique_ptr<host::sPacket>> packets;
    // The swap leaves mHeldPackets empty; other kinds of pass leave the held messages where they
    // are.
    if (kind == PassKind::Full)
        packets.swap(mHeldPackets);
    while (!mWaitedPackets.empty()) {
        packets.push_back(std::move(mWaitedPackets.front()));
        mWaitedPackets.pop_front();
    }
    // The peer is drained before the first dispatch, so what arrives during dispatching is left
    // for a later pass.
    while (auto packet = current->receive())
        packets.push_back(std::move(packet));
    for (auto& packet : packets) {
        // Dispatch may rely on a first byte, which messageIdOf reads unchecked.
        if (packet->data.empty())
            continue;
        // Notices still go through while connecting; messages are appended in order of arrival for
        // the next full pass.
        if (kind == PassKind::Connecting && !packet->notice) {
            mHeldPackets.push_back(std::move(packet));
            continue;
        }
        mSteps.dispatch(*packet);
    }
    mSteps.after();
}

// Needs a non-null `current`. The flag is set before the pass so that its steps can already see
// the shutdown, and the peer is cleared last because runPass does nothing without one.
void cClassroomTransport::runLastPass(const std::shared_ptr<host::cPeer>& current) {
    std::lock_guard pass(mPassLock);
    mInShutdown = true;
    runPass(PassKind::Full);
    // Waits for the goodbyes to leave.
    current->shutdown(std::chrono::milliseconds(100));
    setPeer(nullptr);
}

std::uint8_t cClassroomTransport::messageIdOf(const host::sPacket& packet) {
    // A timestamp header takes five bytes, the marker and four more, so the identifier is at index
    // 5. A marked packet of five bytes or fewer gives the marker itself.
    return packet.data[0] == kTimestampMarker && packet.data.size() > 5 ? packet.data[5] : packet.data[0];
}

std::uint32_t cClassroomTransport::networkTime() const {
    // The cut wraps about every 49.7 days: a count of 4294967301 ms gives 5.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(mClock->now().time_since_epoch()).count());
}

std::shared_ptr<host::cPeer> cClassroomTransport::peer() const {
    std::lock_guard lock(mPeerLock);
    return mPeer;
}

void cClassroomTransport::setPeer(std::shared_ptr<host::cPeer> peer) {
    std::lock_guard lock(mPeerLock);
    mPeer = std::move(peer);
}

void cClassroomTransport::send(const host::cBitStream& message, const sSystemAddress& target,
                               host::Recipients recipients) {
    // Without a peer the message is dropped silently. The send itself runs outside mPeerLock, on
    // the copied pointer.
    if (auto current = peer())
        current->send(message.getData(), target, recipients);
}

std::optional<sSystemAddress> cClassroomTransport::firstConnectedAddress() const {
    std::lock_guard lock(mStateLock);
    if (mConnectedAddresses.empty())
        return std::nullopt;
    return mConnectedAddresses.front();
}

bool cClassroomTransport::isParticipant(const sSystemAddress& address) const {
    std::lock_guard lock(mStateLock);
    return mParticipants.contains(address);
}

std::vector<cString> cClassroomTransport::participantNames() const {
    std::lock_guard lock(mStateLock);
    std::vector<cString> names;
    for (const auto& [address, unused] : mParticipants)
        names.push_back(participantName(address));
    return names;
}

cString cClassroomTransport::errorText() const {
    std::lock_guard lock(mStateLock);
    return mErrorText;
}

void cClassroomTransport::setErrorText(const cString& text) {
    std::lock_guard lock(mStateLock);
    mErrorText = text;
}

cString cClassroomTransport::identity() const {
    std::lock_guard lock(mStateLock);
    return mIdentity;
}

void cClassroomTransport::setIdentity(const cString& identity) {
    std::lock_guard lock(mStateLock);
    mIdentity = identity;
}

// The client enters its own address as a participant, while the server counts only as a
// connection.
void cClassroomTransport::acceptServer(const sSystemAddress& server, const sSystemAddress& own) {
    std::lock_guard lock(mStateLock);
    mIdentity = participantName(own);
    mParticipants.emplace(own, 0);
    mConnectedAddresses.push_back(server);
}

std::pair<std::size_t, std::size_t> cClassroomTransport::addClient(const sSystemAddress& address) {
    std::lock_guard lock(mStateLock);
    mConnectedAddresses.push_back(address);
    mParticipants.emplace(address, 0);
    // The counts can differ, since setParticipant may drop an address that stays connected: one
    // such client and a new one give 2 and 1.
    return {mConnectedAddresses.size(), mParticipants.size()};
}

cClassroomTransport::sRemoval cClassroomTransport::removeClient(const sSystemAddress& address) {
    std::lock_guard lock(mStateLock);
    std::erase(mConnectedAddresses, address);
    sRemoval removal;
    removal.wasParticipant = mParticipants.erase(address) > 0;
    // Read after the erase, so the leaving client does not count itself.
    removal.othersRemain = !mParticipants.empty();
    std::erase_if(mReportedDrops, [&](const auto& drop) { return drop.first == address; });
    return removal;
}

void cClassroomTransport::removeConnectedAddress(const sSystemAddress& address) {
    std::lock_guard lock(mStateLock);
    std::erase(mConnectedAddresses, address);
}

bool cClassroomTransport::setParticipant(const sSystemAddress& address, bool present) {
    std::lock_guard lock(mStateLock);
    // Nothing changes when the address is already as asked, for example absent with `present`
    // false.
    if (mParticipants.contains(address) == present)
        return false;
    if (present)
        mParticipants.emplace(address, 0);
    else
        mParticipants.erase(address);
    return true;
}

bool cClassroomTransport::firstDropOf(const sSystemAddress& sender, std::uint8_t id) {
    std::lock_guard lock(mStateLock);
    // Testing and recording are one step under the lock, so two callers cannot both get true for
    // the same pair.
    return mReportedDrops.emplace(sender, id).second;
}

}  // namespace zemVolumeApp::detail
