/*
 * Obtains the list of classroom servers from a web registry and moves the application between
 * them, one connect or disconnect at a time on a worker thread. A chosen server is pending until
 * the client reports a connection, and only then becomes current. Connection changes come back as
 * client events, which are turned into server state events, user messages and participant counts.
 * The pending server, the current server and the worker are shared between threads under
 * mStateLock, which is released before listeners are called. Lambdas that may outlive the manager
 * hold weak references to it or none, while the client's listeners hold a plain pointer and must
 * be removed first.
 */
#include "app/classroom/cClassroomManager.h"

#include "app/bookmarks/SharedStateLinks.h"
#include "app/classroom/ClassroomManagers.h"
#include "app/classroom/cClassroomServer.h"

#include "system/PreferenceLocations.h"
#include "system/cPreferences.h"
#include "system/cUtilityApplication.h"
#include "core/cApplication.h"
#include "core/cExceptionBase.h"
#include "core/text/JsonText.h"
#include "core/threads/cRunnable.h"
#include "core/threads/cThread.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <utility>

namespace Lumivor {

namespace {

using zemCore::cString;
using Status = cSynchronizedStateClient::ConnectionStatus;
using IO = zemVolumeApp::KVRSharedWorkspaceStateIO_V9;

const cString kIdentifierSetting(u"classrooms/installationIdentifier");
const cString kAccessKeyPreference(u"classrooms/accessKey");

cString serverTitle(const cClassroomServer& server) {
    return server.getName() + u" (" + server.getHostText() + u")";
}

cString stringOf(const json11::Json& value) { return cString(value.string_value()); }

}  // namespace

cClassroomManager::cClassroomManager() = default;

// The worker's operation holds the client and the server, never this
// object; its completion finds this object gone.
cClassroomManager::~cClassroomManager() { leaveClient(); }

// Yields empty options when the running application is not a cUtilityApplication; parseServerList
// then falls back to the values in the registry's reply.
cClassroomManager::sAdhocClassroom cClassroomManager::adhocOptionsOfApplication() {
    const auto* options = dynamic_cast<const zemUtilities::cUtilityApplication*>(zemCore::cApplication::instance());
    if (!options) return {};
    return {options->option(cString(u"adhocClassroom")), options->option(cString(u"adhocPublicKey")),
            options->option(cString(u"adhocPassword"))};
}

// The application's preferences are asked before the user's, and the first non-empty identifier
// wins. A missing store is skipped, and an empty string results when neither has one.
cString cClassroomManager::installationIdentifier() {
    for (const auto& store : {zemUtilities::getPreferences(zemIO::SpecialFolder::Application),
                              zemUtilities::getUserPreferences()}) {
        if (!store) continue;
        const cString identifier = store->getString(kIdentifierSetting, cString());
        if (!identifier.isEmpty()) return identifier;
    }
    return {};
}

// --- The list ---

cClassroomManager::sListRequest cClassroomManager::listRequest() {
    cString base = getShareSettings().webServiceAddress.toString();
    while (base.endsWith(cString(u"/"))) base = base.substring(0, base.length() - 2);
    return makeListRequest(zemIO::cURI(base + u"/classrooms/", true), installationIdentifier());
}

// Runs the request on the calling thread and returns once the answer has been handled. The
// client's listeners are off meanwhile, so its status changes do not reach this object during the
// request. They are attached again on both ways out, including when the request throws.
void cClassroomManager::requestServerList() {
    leaveClient();
    try {
        takeAnswer(listRequest().run());
    } catch (...) {
        joinClient();
        throw;
    }
    joinClient();
}

// Retries in the background, and only after a failed attempt, with no retry already running and
// with an access key in the user's preferences. In any other case it does nothing.
void cClassroomManager::askForListAgain() {
    if (mListWorker || mListState.load() != ListState::Failed) return;
    const auto user = zemUtilities::getUserPreferences();
    if (!user || user->getString(kAccessKeyPreference, cString()).isEmpty()) return;

    // Built here on the calling thread, so that the worker merely runs it. The answer is shared by
    // the worker, which writes it, and the completion handler, which reads it after the run has
    // ended.
    const sListRequest request = listRequest();
    auto answer = std::make_shared<sRegistryAnswer>();
    auto runnable = std::make_shared<zemCore::cConcreteRunnable>(
        [run = request.run, answer](const std::shared_ptr<zemCore::cRunnable>&) { *answer = run(); });
    // The thread's end cancels the runnable when the manager goes first:
    // the request ends then instead of at its deadline.
    runnable->cancelledEvent.addHandler([abort = request.abort](bool cancelled) {
        if (cancelled) abort();
    });
    auto worker = std::make_shared<zemCore::cThread>(runnable, true, cString(u"ClassroomListThread"));
    worker->completionEvent.addListener(
        listenerId(), [self = weak_from_this(), answer](zemCore::ExitStatus, zemCore::cExceptionBase&) {
            const auto manager = self.lock();
            if (!manager) return;
            // Cleared before the answer is handled, because a set mListWorker makes
            // askForListAgain return at once.
            manager->mListWorker.reset();
            manager->takeAnswer(*answer);
        });
    // Stored before the start, so that the completion finds the worker it has to clear.
    mListWorker = worker;
    worker->start();
}

void cClassroomManager::takeAnswer(const sRegistryAnswer& answer) {
    // Failed until proven otherwise: the early return and the exception path both leave this
    // value, which is what allows askForListAgain to try again.
    mListState = ListState::Failed;
    if (!answer.received) {
        reportRegistryError(answer.text);
        return;
    }
    try {
        parseServerList(answer.text);
        mListState = ListState::Received;
    } catch (const std::exception& failure) {
        // A malformed entry (a key that is not Base64) fails the list, not
        // the caller's start-up.
        reportRegistryError(cString(u"Classroom registry load failure: \n") + cString(failure.what()));
    }
}

void cClassroomManager::parseServerList(const cString& replyText) {
    parseServerList(replyText, adhocOptionsOfApplication());
}

void cClassroomManager::parseServerList(const cString& replyText, const sAdhocClassroom& options) {
    // Built apart, so that a server that fails to be made leaves the list
    // as it was.
    ServerList servers;
    // A reply that is not an object gives no servers, and the lookups below then yield empty
    // strings, so an ad hoc classroom from the application's options is still added.
    const json11::Json reply = zemCore::parseJson(replyText);
    if (reply.is_object())
        for (const json11::Json& element : reply["servers"].array_items()) servers.push_back(createServer(element));

    sAdhocClassroom adhoc = options;
    // The three values are replaced together, decided by the classroom alone: a key or password
    // given in the options without a classroom is not combined with the reply's.
    if (adhoc.classroom.isEmpty())
        adhoc = {stringOf(reply["adhocClassroom"]), stringOf(reply["adhocPublicKey"]), stringOf(reply["adhocPassword"])};
    const std::int32_t colon = adhoc.classroom.indexOf(u':');
    // Without a colon no ad hoc server is added. For "host:7000" the colon is at 4: the port is
    // read from index 5 on, and the name is indices 0 to 3.
    if (colon >= 0) {
        const auto port = static_cast<std::uint16_t>(adhoc.classroom.substring(colon + 1).toInt());
        servers.push_back(createServer(adhoc.classroom.substring(0, colon - 1), port, adhoc.publicKey, adhoc.password));
    }
    mServers = std::move(servers);
    // An empty result still replaces the stored list, but listeners are not told of it.
    if (!mServers.empty()) fireServersChanged(mServers);
}

void cClassroomManager::reportRegistryError(const cString& message) {
    reportError(message, true);
    {
        std::lock_guard lock(mStateLock);
        mLastErrorText = message;
    }
    fireServersChanged({});
}

void cClassroomManager::fireServersChanged(const ServerList& list) {
    // A lock of its own, held while listeners run, keeps notifications from overlapping. Since it
    // is not mStateLock, a listener can still call the getters that take that one.
    std::lock_guard lock(mServersChangedLock);
    serversChanged.fire(list);
}

std::shared_ptr<cClassroomServer> cClassroomManager::getCurrentServer() const {
    // The returned copy shares ownership, so the server stays alive for the caller even if a
    // status change drops it from mCurrent right after.
    std::lock_guard lock(mStateLock);
    return mCurrent;
}

std::shared_ptr<cClassroomServer> cClassroomManager::getPendingServer() const {
    std::lock_guard lock(mStateLock);
    return mPending;
}

cString cClassroomManager::getLastErrorText() const {
    std::lock_guard lock(mStateLock);
    return mLastErrorText;
}

bool cClassroomManager::isOperationRunning() const {
    std::lock_guard lock(mStateLock);
    return mWorker != nullptr;
}

// --- Connecting ---

void cClassroomManager::selectServer(std::shared_ptr<cClassroomServer> server) {
    if (!server) return;
    const auto client = synchronizedStateClient();
    {
        std::lock_guard lock(mStateLock);
        // Choosing the server already connected is no error, even while an operation runs, so this
        // test comes before the one for a worker.
        if (server == mCurrent) return;
        // Refused before anything changes: the pending server stays the
        // one whose operation runs.
        if (mWorker) throw zemCore::cExceptionBase(cString(u"Previous operation still in progress."));
        mPending = server;
    }
    // Fired before the worker starts, so listeners see Connecting ahead of the outcome of this
    // attempt.
    serverStateChanged.fire(server, ServerState::Connecting, cString());
    // The operation owns both the client and the server, which keeps the key bytes behind the span
    // valid for the whole connect call, even if the manager is destroyed meanwhile.
    startOperation([client, server] {
        if (!client) return;
        const auto& key = server->getPublicKey();
        client->connect(server->getHostText(), server->getPort(),
                        std::span<const unsigned char>(key.constData(), static_cast<std::size_t>(key.length())),
                        server->getPassword());
    });
}

void cClassroomManager::disconnect() {
    const auto client = synchronizedStateClient();
    // Needs a current server, so a first connection that is still pending is not ended by this
    // call. A running operation makes startOperation throw.
    if (!getCurrentServer() || !client || !client->isConnected()) return;
    startOperation([client] { client->disconnect(); });
}

void cClassroomManager::startOperation(std::function<void()> operation) {
    auto runnable = std::make_shared<zemCore::cConcreteRunnable>(
        [operation = std::move(operation)](const std::shared_ptr<zemCore::cRunnable>&) { operation(); });
    auto worker = std::make_shared<zemCore::cThread>(runnable, true, cString());
    worker->completionEvent.addListener(
        listenerId(), [self = weak_from_this()](zemCore::ExitStatus status, zemCore::cExceptionBase& failure) {
            if (const auto manager = self.lock()) manager->onOperationFinished(status, failure.message);
        });
    {
        // The test and the assignment share one lock, so two callers cannot both install a worker.
        // selectServer's earlier test protects mPending, whereas this one also covers disconnect.
        std::lock_guard lock(mStateLock);
        if (mWorker) throw zemCore::cExceptionBase(cString(u"Previous operation still in progress."));
        mWorker = worker;
    }
    // Started after mWorker is set: a completion that came first would find nothing to clear, and
    // the finished worker would then block later operations.
    worker->start();
}

void cClassroomManager::onOperationFinished(std::int32_t, const cString& failure) {
    std::shared_ptr<zemCore::cThread> finished;
    {
        std::lock_guard lock(mStateLock);
        // The move leaves mWorker null, which lets the next operation start. The thread object is
        // released after the lock, so its destruction does not run under mStateLock.
        finished = std::move(mWorker);
    }
    finished.reset();
    // Thrown last, when the worker is already cleared, so a failed operation does not block the
    // next one.
    if (!failure.isEmpty()) throw zemCore::cExceptionBase(failure);
}

// --- Following the client ---

void cClassroomManager::joinClient() {
    const auto client = synchronizedStateClient();
    // Remembered so that leaveClient removes the listeners from this same client, even if
    // synchronizedStateClient returns another by then. The reference is weak and does not prolong
    // the client's life.
    mClient = client;
    if (!client) return;
    // These listeners capture the bare pointer, so the destructor has to call leaveClient before
    // the object goes.
    client->statusChanged.addListener(listenerId(), [this](Status status, unsigned short participants,
                                                           const cString& text) {
        onConnectionStatus(status, participants, text);
    });
    client->workspaceStarting.addListener(listenerId(), [this](IO& workspace) { followWorkspace(workspace); });
}

void cClassroomManager::leaveClient() {
    const auto client = mClient.lock();
    mClient.reset();
    if (!client) return;
    client->statusChanged.removeListener(listenerId());
    client->workspaceStarting.removeListener(listenerId());
}

void cClassroomManager::onConnectionStatus(Status status, unsigned short participants, const cString& text) {
    std::shared_ptr<cClassroomServer> server;
    switch (status) {
    case Status::Connected: {
        std::shared_ptr<std::atomic<int>> connectionCount;
        {
            std::lock_guard lock(mStateLock);
            connectionCount = mConnectionCount;
            // The pending server becomes current here. With none pending the current one stays, so
            // a repeated Connected status refreshes its count and fires the event again.
            if (mPending) {
                mCurrent = std::move(mPending);
                mPending.reset();
            }
            server = mCurrent;
        }
        if (!server) return;
        reportInformation(u"Connected to classroom: " + serverTitle(*server));
        // Unless the connection has counted since: it is newer.
        const int counted = connectionCount ? connectionCount->load() : -1;
        server->setParticipantCount(counted >= 0 ? static_cast<unsigned>(counted) : participants);
        serverStateChanged.fire(server, ServerState::Connected, cString());
        return;
    }
    case Status::Disconnected: {
        std::shared_ptr<cClassroomServer> former;
        {
            std::lock_guard lock(mStateLock);
            // A connection to another server ends the current one first:
            // the server being connected stays pending.
            former = std::move(mCurrent);
            mCurrent.reset();
            // With A current and B pending, A is reported as disconnected and B stays pending.
            // With B pending alone, B itself is dropped and reported.
            server = former ? former : std::move(mPending);
            if (!former) mPending.reset();
        }
        if (former) {
            reportInformation(u"Disconnected from classroom: " + serverTitle(*former));
            former->setParticipantCount(0);
        }
        if (server) serverStateChanged.fire(server, ServerState::Disconnected, cString());
        return;
    }
    case Status::Error: {
        {
            std::lock_guard lock(mStateLock);
            // A connection that ends with an error takes the current
            // server down when none is pending.
            if (mPending) {
                server = std::move(mPending);
                mPending.reset();
            } else {
                server = std::move(mCurrent);
                mCurrent.reset();
            }
        }
        if (!server) return;
        reportError(u"Error connecting to classroom: " + serverTitle(*server), true);
        server->setParticipantCount(0);
        serverStateChanged.fire(server, ServerState::Failed, text);
        return;
    }
    }
}

void cClassroomManager::followWorkspace(IO& workspace) {
    // The server this connection is for: the one pending while it starts.
    const auto server = getPendingServer();
    // Without a pending server there is no one to credit the counts to, so the workspace gets no
    // listeners and the previous connection's count object stays in place.
    if (!server) return;
    // The acknowledgement's count includes the server and everyone there
    // before; the object lists only those who come and go later. So the
    // count is the acknowledgement's, moved by each arrival and departure,
    // all on the network thread in the order they happen.
    auto count = std::make_shared<std::atomic<int>>(-1);
    {
        std::lock_guard lock(mStateLock);
        mConnectionCount = count;
    }
    // This and the next listener own the server and the counter and do not touch the manager, so
    // they need no check that it still exists.
    workspace.connected.addListener(listenerId(), [server, count](unsigned participants) {
        count->store(static_cast<int>(participants));
        server->setParticipantCount(participants);
    });
    workspace.participantChanged.addListener(listenerId(), [server, count](const cString&, unsigned kind) {
        // Arrivals and departures before the acknowledgement are ignored, as there is no base to
        // move yet.
        if (count->load() < 0) return;
        // Kind 0 is an arrival, any other a departure. From an acknowledged 3, an arrival gives 4
        // and a departure 3 again; the reported number does not fall below 0.
        const int now = kind == 0 ? ++*count : std::max(--*count, 0);
        server->setParticipantCount(static_cast<unsigned>(now));
    });
    // Network thread: the status reaches the current server on the main
    // thread. A post, not a send: the main thread may be waiting for this
    // connection's passes to end.
    workspace.sharedFileChanged.addListener(
        listenerId(), [self = weak_from_this()](IO::NamedSharedFile, IO::SharedFileStatus status, float progress) {
            const auto manager = self.lock();
            if (!manager) return;
            // The posted call holds the weak reference and locks it again, since the manager may
            // go before it runs. The server is looked up at that time too, so the status is
            // dropped if none is current by then.
            manager->mBoundary.post([self, status, progress] {
                const auto alive = self.lock();
                if (const auto current = alive ? alive->getCurrentServer() : nullptr)
                    current->sharedFileStatusChanged(status, progress);
            });
        });
}

}  // namespace Lumivor
